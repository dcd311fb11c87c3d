// Whether the signed-in account may do an action ("canEdit", …); with staff access off everyone may. The
// server checks again: this only keeps buttons that would be refused off the screen.
import { useStaff } from './staff_context.js';
import { hasPermission } from './staff_views.js';

export function usePermission(flag) {
  const config = useStaff()?.config;
  if (!config?.enabled) return true;
  return hasPermission(config, config.currentUser, flag);
}
