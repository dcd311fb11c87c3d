// The title rows of screens and cards: an icon in the brand colour before the words.
import { Icon } from './icon.jsx';

export function ScreenHead({ icon, title, children }) {
  return (
    <div class="screen-head">
      <h1>
        <Icon name={icon} />
        {title}
      </h1>
      {children}
    </div>
  );
}

export function CardTitle({ icon, id, children }) {
  return (
    <h2 id={id}>
      <Icon name={icon} />
      {children}
    </h2>
  );
}
