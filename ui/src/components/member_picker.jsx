// A name field that offers the club's members as the name is typed, asked from the server a moment after
// typing pauses, and still takes any name (a PT client need not be a member). Down and Up move through the
// offers, Enter takes the marked one, Escape closes them; a click or tap takes one too. onPick, when given,
// hears of the member record taken, for forms that link the member and not only the name.
import { useState } from 'preact/hooks';
import { fetchMembers } from '../api/club.js';
import { useDebounced } from '../lib/use_debounced.js';
import { useLatestReply } from '../lib/use_latest_reply.js';
import { StatusBadge } from './badge.jsx';
import { Field } from './field.jsx';

const OFFERED = 8;
const TYPING_PAUSE_MS = 120;
let pickers = 0;

const noOffers = () => Promise.resolve(null);

export function MemberPicker({ label, value, onValue, onPick, className = '', hint }) {
  const [id] = useState(() => `member-picker-${(pickers += 1)}`);
  const [open, setOpen] = useState(false);
  const [active, setActive] = useState(-1);
  const typed = useDebounced(value.trim(), TYPING_PAUSE_MS);
  const wanted = open ? typed : '';
  const { reply } = useLatestReply(
    wanted ? () => fetchMembers({ q: wanted, sort: 'name', limit: OFFERED }) : noOffers,
    wanted,
  );
  const offers = (wanted && reply?.members) || [];
  const marked = offers[active];

  const choose = (member) => {
    onValue(member.full_name);
    onPick?.(member);
    setOpen(false);
    setActive(-1);
  };

  const onKeyDown = (event) => {
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      setOpen(true);
      setActive((index) => Math.min(offers.length - 1, index + 1));
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      setActive((index) => Math.max(-1, index - 1));
    } else if (event.key === 'Enter' && marked) {
      event.preventDefault();
      choose(marked);
    } else if (event.key === 'Escape' && offers.length > 0) {
      // Only the offers close: a dialog around the field stays open.
      event.preventDefault();
      event.stopPropagation();
      setOpen(false);
      setActive(-1);
    }
  };

  return (
    <div class={`picker ${className}`.trim()}>
      <Field label={label} hint={hint}>
        <input
          role="combobox"
          aria-autocomplete="list"
          aria-expanded={offers.length > 0 ? 'true' : 'false'}
          aria-controls={`${id}-list`}
          aria-activedescendant={marked ? `${id}-${marked.id}` : undefined}
          value={value}
          onInput={(event) => {
            onValue(event.currentTarget.value);
            setOpen(true);
            setActive(-1);
          }}
          onKeyDown={onKeyDown}
          onBlur={() => setOpen(false)}
          autocomplete="off"
        />
      </Field>
      <ul id={`${id}-list`} role="listbox" aria-label="Members found" class="picker-list" hidden={!offers.length}>
        {offers.map((member, index) => (
          <li
            id={`${id}-${member.id}`}
            role="option"
            aria-selected={index === active ? 'true' : 'false'}
            key={member.id}
            // The field keeps the focus, so its offers stay open until the click lands.
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => choose(member)}
          >
            <span>
              <strong>{member.full_name}</strong>{' '}
              <span class="muted small">
                {member.member_no} · {member.phone}
              </span>
            </span>
            <StatusBadge value={member.status} />
          </li>
        ))}
      </ul>
    </div>
  );
}
