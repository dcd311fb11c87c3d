// The submit button of a form, with its saving state.
import { Icon } from './icon.jsx';

// A button that shows its work: a spinner and the busy text while the request runs, and no second press.
// A caller's own disabled flag adds to the busy state; it never switches the busy state off.
export function BusyButton({ busy, disabled, icon, busyText = 'Saving…', children, className = '', type = 'submit', ...rest }) {
  return (
    <button
      type={type}
      class={`btn ${className}`.trim()}
      disabled={Boolean(busy || disabled)}
      aria-busy={busy ? 'true' : 'false'}
      {...rest}
    >
      <Icon name={busy ? 'fa-spinner' : icon} spin={busy} />
      <span>{busy ? busyText : children}</span>
    </button>
  );
}
