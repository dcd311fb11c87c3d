// The check-in desk. Its scan field keeps the focus, so a USB barcode or NFC reader (which types like a
// keyboard and ends with Enter) works without anyone touching the mouse; the verdict shows in a large banner.
// A check-in refreshes only what it changes (the banner, the latest check-ins, today's figures), never the
// whole state document.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { checkIn, fetchCheckinCandidates } from '../../api/club.js';
import { Icon } from '../../components/icon.jsx';
import { ReceiptModal } from '../../components/receipt_modal.jsx';
import { useClub } from '../../lib/club_context.js';
import { RenewModal } from '../members/renew_member.jsx';
import { CameraScanner } from './camera_scanner.jsx';
import { MemberChooser } from './member_chooser.jsx';
import { MemberSuggestions } from './member_suggestions.jsx';
import { RecentCheckins } from './recent_checkins.jsx';
import { earlierAdmission } from './repeat_visit.js';
import { useDeskFigures } from './use_desk_figures.js';
import { VerdictBanner } from './verdict_banner.jsx';
import { WalkInForm } from './walk_in_form.jsx';
import { ScreenHead } from '../../components/headings.jsx';

function verdictFrom(reply) {
  return {
    status: reply.banner_status,
    message: reply.message,
    member: reply.member,
    checkin: reply.checkin,
    receiptNo: reply.receipt_no,
  };
}

// Gives the focus back to the scan field whenever it would otherwise fall on nothing (a click on the page,
// a closed dialog, a finished request), but never takes it from another field the user chose.
function useKeptFocus(input) {
  useEffect(() => {
    input.current?.focus();
    const reclaim = () =>
      setTimeout(() => {
        const active = document.activeElement;
        if ((!active || active === document.body) && !document.querySelector('dialog[open]')) input.current?.focus();
      }, 0);
    document.addEventListener('focusout', reclaim);
    document.addEventListener('click', reclaim);
    return () => {
      document.removeEventListener('focusout', reclaim);
      document.removeEventListener('click', reclaim);
    };
  }, [input]);
}

// The desk does not reload the state document after each check-in; once it is left, the other screens get
// the day's new figures with one reload.
function useReloadWhenLeft(changed) {
  const { reload } = useClub();
  useEffect(
    () => () => {
      if (changed.current) reload();
    },
    [reload, changed],
  );
}

export function CheckinDesk() {
  const input = useRef(null);
  const queue = useRef(Promise.resolve());
  const changed = useRef(false);
  const desk = useDeskFigures();
  const [query, setQuery] = useState('');
  const [verdict, setVerdict] = useState(null);
  const [pending, setPending] = useState(0);
  const [walkIn, setWalkIn] = useState({ busy: false, error: '' });
  const [camera, setCamera] = useState(false);
  const [receipt, setReceipt] = useState('');
  const [choice, setChoice] = useState(null);
  const [renewing, setRenewing] = useState(null);
  const [dayPassFor, setDayPassFor] = useState(null);
  useKeptFocus(input);
  useReloadWhenLeft(changed);

  // Scans are queued: a reader can send the next code while the last one is still on its way, and the
  // banner always ends on the latest member.
  const enqueue = useCallback((task) => {
    setPending((count) => count + 1);
    queue.current = queue.current
      .then(task)
      .catch((failure) => setVerdict({ status: 'NOT_FOUND', message: failure.message }))
      .finally(() => setPending((count) => count - 1));
    return queue.current;
  }, []);

  // The verdict shows at once; the desk's figures follow, and with them the warning when the same member
  // was let in minutes ago.
  const showAndRefresh = useCallback(
    (reply) => {
      const shown = verdictFrom(reply);
      setVerdict(shown);
      changed.current = true;
      const memberId = reply.member?.id || 0;
      desk.refresh(memberId).then((figures) => {
        const repeat = memberId ? earlierAdmission(figures?.member_checkins_today, reply.checkin) : null;
        if (repeat) setVerdict((current) => (current === shown ? { ...shown, repeat } : current));
      });
    },
    [desk.refresh],
  );

  const admit = useCallback(
    async (body) => {
      try {
        showAndRefresh(await checkIn(body));
      } catch (failure) {
        setVerdict({ status: 'NOT_FOUND', message: failure.message });
      }
    },
    [showAndRefresh],
  );

  // What was typed or scanned is looked up first: one member (or an exact code) is checked in at once, several
  // open the chooser, none goes to the check-in as typed for the server's own not-found message.
  const admitTyped = useCallback(
    async (code) => {
      const found = await fetchCheckinCandidates(code).catch(() => null);
      if (found && !found.exact && found.total > 1) setChoice({ query: code, members: found.members, total: found.total });
      else await admit({ query: code });
    },
    [admit],
  );

  const onEnter = (event) => {
    event.preventDefault();
    const code = query.trim();
    if (!code) return;
    setQuery('');
    enqueue(() => admitTyped(code));
    input.current?.focus();
  };

  const pickMember = (member) => {
    setQuery('');
    setChoice(null);
    enqueue(() => admit({ member_id: member.id, method: 'Search' }));
    input.current?.focus();
  };

  const closeChooser = useCallback(() => {
    setChoice(null);
    input.current?.focus();
  }, []);

  const typeIntoScanField = useCallback((key) => {
    setChoice(null);
    setQuery((current) => current + key);
    input.current?.focus();
  }, []);

  const onCameraCode = useCallback(
    (code) => {
      setCamera(false);
      enqueue(() => admitTyped(code)).then(() => input.current?.focus());
    },
    [enqueue, admitTyped],
  );

  const closeRenewal = useCallback(() => {
    setRenewing(null);
    input.current?.focus();
  }, []);

  const sellDayPass = async (values) => {
    setWalkIn({ busy: true, error: '' });
    try {
      const reply = await checkIn({ ...values, walk_in: true, method: 'Walk-In' });
      showAndRefresh(reply);
      setWalkIn({ busy: false, error: '' });
      input.current?.focus();
      return true;
    } catch (failure) {
      setWalkIn({ busy: false, error: failure.message });
      return false;
    }
  };

  return (
    <div class="grid">
      <ScreenHead icon="fa-id-card" title="Check-in desk" />
      <div class="grid cols-main-side">
        <div class="grid">
          <section class="card" aria-label="Member check-in">
            <form class="scan-form" onSubmit={onEnter} role="search">
              <label class="scan-input-wrap">
                <span class="visually-hidden">Member code, number, phone or name</span>
                <Icon name={pending ? 'fa-spinner' : 'fa-barcode'} spin={pending > 0} />
                <input
                  ref={input}
                  class="scan-input"
                  value={query}
                  onInput={(event) => setQuery(event.currentTarget.value)}
                  placeholder="Scan or type code, phone or name"
                  autocomplete="off"
                  autocapitalize="off"
                  spellcheck={false}
                  enterkeyhint="go"
                  aria-describedby="scan-hint"
                />
              </label>
              <button type="submit" class="btn btn-lg">
                <Icon name="fa-right-to-bracket" />
                <span>Check in</span>
              </button>
              <button type="button" class="btn btn-lg btn-secondary" onClick={() => setCamera(true)}>
                <Icon name="fa-camera" />
                <span>Scan with camera</span>
              </button>
            </form>
            <p id="scan-hint" class="scan-hint">
              Barcode and NFC readers work straight away: the field stays ready for the next scan. F2 brings you here
              from any screen.
            </p>
            <MemberSuggestions query={query} onPick={pickMember} />
          </section>
          <VerdictBanner
            verdict={verdict}
            onShowReceipt={setReceipt}
            onRenew={setRenewing}
            onDayPass={(member) => setDayPassFor({ name: member.full_name })}
          />
          <RecentCheckins figures={desk.figures} error={desk.error} />
        </div>
        <WalkInForm onSell={sellDayPass} busy={walkIn.busy} error={walkIn.error} prefill={dayPassFor} />
      </div>
      {choice ? (
        <MemberChooser
          query={choice.query}
          members={choice.members}
          total={choice.total}
          onPick={pickMember}
          onClose={closeChooser}
          onTypeElsewhere={typeIntoScanField}
        />
      ) : null}
      {camera ? <CameraScanner onCode={onCameraCode} onClose={() => setCamera(false)} /> : null}
      {receipt ? <ReceiptModal receiptKey={receipt} onClose={() => setReceipt('')} /> : null}
      {renewing ? <RenewModal member={renewing} onClose={closeRenewal} /> : null}
    </div>
  );
}
