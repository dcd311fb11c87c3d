// One key figure of a screen: an icon, what it counts and its value; tone "warn" or "bad" colours it.
import { Icon } from './icon.jsx';

export function Kpi({ icon, label, value, tone = '' }) {
  return (
    <div class={`kpi${tone ? ` kpi-${tone}` : ''}`}>
      <span class="kpi-label">
        <Icon name={icon} />
        {label}
      </span>
      <span class="kpi-value">{value}</span>
    </div>
  );
}
