// More than one member matches what was typed at the desk: the list to pick from, by keyboard (Up and Down,
// Enter, digits 1-9 for the numbered rows, Escape to close) or by click or tap. Any other key typed here
// goes back to the scan field, so a card scanned while the list is open is not lost.
import { useEffect, useRef, useState } from 'preact/hooks';
import { StatusBadge } from '../../components/badge.jsx';
import { Modal } from '../../components/modal.jsx';

const isTypedCharacter = (event) => event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey;

export function MemberChooser({ query, members, total, onPick, onClose, onTypeElsewhere }) {
  const [active, setActive] = useState(0);
  const list = useRef(null);
  useEffect(() => list.current?.focus(), []);

  // The dialog is closed first, so the focus goes back to the scan field before anything else happens.
  const closeThen = (next) => {
    list.current?.closest('dialog')?.close();
    next();
  };
  const pick = (member) => member && closeThen(() => onPick(member));

  const move = (step) => setActive((index) => Math.min(members.length - 1, Math.max(0, index + step)));
  const onKeyDown = (event) => {
    const digit = /^[1-9]$/.test(event.key) ? Number(event.key) : 0;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      move(event.key === 'ArrowDown' ? 1 : -1);
    } else if (event.key === 'Home' || event.key === 'End') {
      setActive(event.key === 'Home' ? 0 : members.length - 1);
    } else if (event.key === 'Enter' || event.key === ' ') {
      pick(members[active]);
    } else if (digit) {
      pick(members[digit - 1]);
    } else if (isTypedCharacter(event)) {
      const key = event.key;
      closeThen(() => onTypeElsewhere(key));
    } else {
      return;
    }
    event.preventDefault();
  };

  return (
    <Modal title="Choose member" onClose={onClose}>
      <p class="muted">
        {total} members match “{query}”.
        {total > members.length ? ` The first ${members.length} are listed: type more of the name to narrow it.` : ''}
      </p>
      <ul
        ref={list}
        class="chooser"
        role="listbox"
        aria-label="Choose member"
        tabIndex={0}
        autofocus
        aria-activedescendant={members[active] ? `choice-${members[active].id}` : undefined}
        onKeyDown={onKeyDown}
      >
        {members.map((member, index) => (
          <li
            id={`choice-${member.id}`}
            role="option"
            aria-selected={index === active ? 'true' : 'false'}
            key={member.id}
            // A press leaves no text selection in the list: Chromium kept it there once the dialog was gone,
            // and the scan field, though focused, then took no typing.
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => pick(member)}
          >
            <kbd class="chooser-key" aria-hidden="true">
              {index < 9 ? index + 1 : ''}
            </kbd>
            <span class="chooser-who">
              <strong>{member.full_name}</strong>
              <span class="mono small">{member.member_no}</span>
            </span>
            <span class="chooser-phone small">{member.phone}</span>
            <span class="chooser-plan small muted">{member.plan_name}</span>
            <StatusBadge value={member.status} />
          </li>
        ))}
      </ul>
      <p class="small muted">Up and Down move, Enter or a number picks, Escape closes.</p>
    </Modal>
  );
}
