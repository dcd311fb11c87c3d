// A message box: errors, confirmations, warnings.
import { Icon } from './icon.jsx';

const ICONS = {
  error: 'fa-circle-exclamation',
  ok: 'fa-circle-check',
  info: 'fa-circle-info',
  warn: 'fa-triangle-exclamation',
};

// A message box. Errors are announced at once; the text is shown exactly as given.
export function Notice({ kind = 'info', children, className = '' }) {
  if (!children) return null;
  return (
    <div class={`notice notice-${kind} ${className}`.trim()} role={kind === 'error' ? 'alert' : 'status'}>
      <Icon name={ICONS[kind]} />
      <div>{children}</div>
    </div>
  );
}
