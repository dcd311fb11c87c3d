// Where the page sits in a long list ("Showing 51–100 of 1,234 members") and the buttons to move through it.
import { Icon } from './icon.jsx';

const number = new Intl.NumberFormat('en-US');

function PageButton({ icon, label, target, onGo }) {
  return (
    <button
      type="button"
      class="btn btn-secondary pager-button"
      disabled={target === null}
      onClick={() => onGo(target)}
      aria-label={label}
    >
      <Icon name={icon} />
      <span class="hide-sm">{label.replace(' page', '')}</span>
    </button>
  );
}

// noun: what the list holds, in the plural ("members", "entries").
export function ListPager({ noun, offset, shown, total, pageSize, busy, onGo }) {
  const last = Math.max(0, Math.ceil(total / pageSize) - 1) * pageSize;
  return (
    <div class="pager">
      <p class="small muted" role="status" aria-busy={busy ? 'true' : 'false'}>
        {total === 0
          ? `Showing 0 of 0 ${noun}.`
          : `Showing ${number.format(offset + 1)}–${number.format(offset + shown)} of ${number.format(total)} ${noun}.`}
      </p>
      <div class="btn-row" role="group" aria-label="Pages">
        <PageButton icon="fa-angles-left" label="First page" target={offset > 0 ? 0 : null} onGo={onGo} />
        <PageButton
          icon="fa-angle-left"
          label="Previous page"
          target={offset > 0 ? Math.max(0, offset - pageSize) : null}
          onGo={onGo}
        />
        <PageButton
          icon="fa-angle-right"
          label="Next page"
          target={offset + pageSize < total ? offset + pageSize : null}
          onGo={onGo}
        />
        <PageButton icon="fa-angles-right" label="Last page" target={offset < last ? last : null} onGo={onGo} />
      </div>
    </div>
  );
}
