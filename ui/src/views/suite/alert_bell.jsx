// The bell in the header: the suite's alert list (updates, backups, test notifications), newest first, with
// the number of alerts that came in since the list was last opened at this desk. The list is the info
// document's, loaded on a modest interval and whenever something here may have added to it.
import { useEffect, useRef, useState } from 'preact/hooks';
import { Icon } from '../../components/icon.jsx';
import { useSuiteInfo, useSuiteInfoRefresh } from '../../lib/suite_info.js';

const SEEN_KEY = 'zevaro.alertsSeen';
const KIND_ICONS = { update: 'fa-download', backup: 'fa-box-archive', restore: 'fa-clock-rotate-left' };

const alertKey = (alert) => `${alert.createdAt}|${alert.title}|${alert.body}`;

// Which alert was newest when the list was last opened belongs to this desk, so it lives in the browser.
function readSeen() {
  try {
    return window.localStorage.getItem(SEEN_KEY) || '';
  } catch {
    return '';
  }
}

function storeSeen(key) {
  try {
    window.localStorage.setItem(SEEN_KEY, key);
  } catch {
    // storage switched off (a locked-down kiosk profile): the count resets for this page only
  }
}

function unseenCount(alerts, seen) {
  const at = alerts.findIndex((alert) => alertKey(alert) === seen);
  return at < 0 ? alerts.length : at;
}

function AlertList({ alerts }) {
  if (alerts.length === 0) return <p class="empty">No alerts yet.</p>;
  return (
    <ol class="alert-items">
      {alerts.map((alert, index) => (
        <li key={`${index}-${alertKey(alert)}`}>
          <Icon name={KIND_ICONS[alert.kind] ?? 'fa-circle-info'} />
          <div>
            <strong>{alert.title}</strong>
            <p>{alert.body}</p>
            <span class="small muted">{alert.createdAt}</span>
          </div>
        </li>
      ))}
    </ol>
  );
}

export function AlertBell() {
  useSuiteInfoRefresh();
  const { info } = useSuiteInfo();
  const alerts = Array.isArray(info?.notifications) ? info.notifications : [];
  const [open, setOpen] = useState(false);
  const [seen, setSeen] = useState(readSeen);
  const box = useRef(null);
  const bell = useRef(null);
  const newest = alerts.length ? alertKey(alerts[0]) : '';
  const unseen = unseenCount(alerts, seen);

  // What the open list shows counts as seen, alerts that arrive while it is open included.
  useEffect(() => {
    if (open && newest && newest !== seen) {
      storeSeen(newest);
      setSeen(newest);
    }
  }, [open, newest]);

  useEffect(() => {
    if (!open) return undefined;
    const onPointer = (event) => box.current?.contains(event.target) || setOpen(false);
    const onKey = (event) => {
      if (event.key !== 'Escape') return;
      setOpen(false);
      bell.current?.focus();
    };
    document.addEventListener('pointerdown', onPointer);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('pointerdown', onPointer);
      document.removeEventListener('keydown', onKey);
    };
  }, [open]);

  return (
    <div class="alert-bell" ref={box}>
      <button
        type="button"
        class="btn btn-ghost btn-sm"
        ref={bell}
        aria-expanded={open ? 'true' : 'false'}
        aria-controls="alert-panel"
        aria-label={unseen ? `Alerts, ${unseen} new` : 'Alerts'}
        onClick={() => setOpen(!open)}
      >
        <Icon name="fa-bell" />
        {unseen ? <span class="alert-count">{unseen}</span> : null}
      </button>
      {open ? (
        <div class="alert-panel" id="alert-panel" role="region" aria-label="Alert list">
          <h2>Alerts</h2>
          <AlertList alerts={alerts} />
        </div>
      ) : null}
    </div>
  );
}
