// A small button in a table row: icon and word on a wide screen, the icon alone on a phone (the aria-label
// names the row's record either way).
import { Icon } from './icon.jsx';

export function RowButton({ icon, spin = false, label, className = 'btn-secondary', ...rest }) {
  return (
    <button type="button" class={`btn btn-sm ${className}`.trim()} {...rest}>
      <Icon name={spin ? 'fa-spinner' : icon} spin={spin} />
      <span class="hide-sm">{label}</span>
    </button>
  );
}

// The header cell over a column of row buttons: named for screen readers, blank on screen.
export function ActionsHeader() {
  return (
    <th>
      <span class="visually-hidden">Actions</span>
    </th>
  );
}
