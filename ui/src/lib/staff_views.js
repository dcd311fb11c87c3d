// Which screens and actions the signed-in account has: the role's grants, or the user's own when the user
// carries custom permissions. The two named screen sets are the interface's own.
export const SCREEN_SETS = {
  '__preset_frontdesk__': ['dashboard', 'checkin', 'members', 'pos', 'payments'],
  '__preset_finance__': ['dashboard', 'payments', 'reports', 'audit', 'dayend'],
};

export const PERMISSION_FLAGS = [
  ['canCreate', 'Create'],
  ['canEdit', 'Edit'],
  ['canDelete', 'Delete'],
  ['canExport', 'Export'],
  ['canPrint', 'Print'],
  ['canViewFinancials', 'Financials'],
  ['canManageSettings', 'Settings'],
  ['canManageUsers', 'Users'],
  ['canCorrect', 'Void/refund'],
];

// A view grant is "*" (every screen), a named set, "0" (the dashboard alone, so a viewer still lands
// somewhere) or screen ids listed one by one.
export function expandViews(views, allIds) {
  const list = Array.isArray(views) ? views : [];
  if (list.includes('*')) return allIds;
  const ids = new Set();
  for (const view of list) {
    if (SCREEN_SETS[view]) SCREEN_SETS[view].forEach((id) => ids.add(id));
    else if (view === '0') ids.add('dashboard');
    else ids.add(view);
  }
  if (ids.size === 0) ids.add('dashboard');
  return allIds.filter((id) => ids.has(id));
}

const findRole = (config, roleId) =>
  (config?.roles ?? []).find((role) => String(role.id).toLowerCase() === String(roleId ?? '').toLowerCase());

const isAdministrator = (config, user) =>
  String(user?.roleId ?? '').toLowerCase() === 'admin' || findRole(config, user?.roleId)?.fullAccess === true;

export function hasPermission(config, user, flag) {
  if (!user || user.active === false) return false;
  if (isAdministrator(config, user)) return true;
  if (user.useCustomPermissions && user.actions) return user.actions[flag] === true;
  return findRole(config, user.roleId)?.actions?.[flag] === true;
}

// Whether the desk's signed-in account may do what the flag names; with staff access off everyone may.
export function mayDo(config, flag) {
  if (!config?.enabled) return true;
  return hasPermission(config, config.currentUser, flag);
}

// The account the save route accepts as one that keeps the whole club open: active, in the owner role.
export const isActiveAdministratorAccount = (user) =>
  user?.active !== false && String(user?.roleId ?? '').toLowerCase() === 'admin';

// The screens this account may open. A screen that shows what only one action flag may see (the day-end's
// money) needs that flag besides the view grant; a screen granted by a flag needs that flag alone.
export function allowedScreens(config, screens) {
  const ids = allowedScreenIds(config, screens.map((screen) => screen.id));
  const granted = (screen) => {
    if (screen.grantedBy) return mayDo(config, screen.grantedBy);
    return screen.suiteTabs ? allowedSuiteTabIds(config, screen.suiteTabs()).length > 0 : ids.includes(screen.id);
  };
  return screens.filter((screen) => granted(screen) && (!screen.needs || mayDo(config, screen.needs)));
}

// The suite tabs this account's suite grant opens: "*" for all, else the tab ids listed; with staff access off
// every tab is open.
export function allowedSuiteTabIds(config, allIds) {
  const user = config?.currentUser;
  if (!config?.enabled) return allIds;
  if (!user) return [];
  if (isAdministrator(config, user)) return allIds;
  const tabs = user.useCustomPermissions ? user.allowedSuiteTabs : findRole(config, user.roleId)?.allowedSuiteTabs;
  const list = Array.isArray(tabs) ? tabs : [];
  return list.includes('*') ? allIds : allIds.filter((id) => list.includes(id));
}

// The screen ids this account's view grant opens; with staff access off every screen is open.
export function allowedScreenIds(config, allIds) {
  const user = config?.currentUser;
  if (!config?.enabled) return allIds;
  if (!user) return [];
  if (isAdministrator(config, user)) return allIds;
  const views = user.useCustomPermissions ? user.allowedViews : findRole(config, user.roleId)?.allowedViews;
  const ids = expandViews(views, allIds);
  return hasPermission(config, user, 'canManageUsers') ? ids : ids.filter((id) => id !== 'staff');
}
