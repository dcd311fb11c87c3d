// The check-in desk. Its scan field keeps the focus, so a USB barcode or NFC reader (which types like a
// keyboard and ends with Enter) works without anyone touching the mouse; the verdict shows in a large banner.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { checkIn } from '../../api/club.js';
import { Icon } from '../../components/icon.jsx';
import { ReceiptModal } from '../../components/receipt_modal.jsx';
import { useClub } from '../../lib/club_context.js';
import { CameraScanner } from './camera_scanner.jsx';
import { MemberSuggestions } from './member_suggestions.jsx';
import { RecentCheckins } from './recent_checkins.jsx';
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

export function CheckinDesk() {
  const { reload } = useClub();
  const input = useRef(null);
  const queue = useRef(Promise.resolve());
  const [query, setQuery] = useState('');
  const [verdict, setVerdict] = useState(null);
  const [pending, setPending] = useState(0);
  const [walkIn, setWalkIn] = useState({ busy: false, error: '' });
  const [camera, setCamera] = useState(false);
  const [receipt, setReceipt] = useState('');
  useKeptFocus(input);

  // Scans are queued: a reader can send the next code while the last one is still on its way, and the
  // banner always ends on the latest member.
  const submit = useCallback(
    (body) => {
      setPending((count) => count + 1);
      queue.current = queue.current.then(async () => {
        try {
          setVerdict(verdictFrom(await checkIn(body)));
        } catch (failure) {
          setVerdict({ status: 'NOT_FOUND', message: failure.message });
        } finally {
          setPending((count) => count - 1);
          reload();
        }
      });
      return queue.current;
    },
    [reload],
  );

  const onEnter = (event) => {
    event.preventDefault();
    const code = query.trim();
    if (!code) return;
    setQuery('');
    submit({ query: code });
    input.current?.focus();
  };

  const pickMember = (member) => {
    setQuery('');
    submit({ member_id: member.id, method: 'search' });
    input.current?.focus();
  };

  const onCameraCode = useCallback(
    (code) => {
      setCamera(false);
      submit({ query: code }).then(() => input.current?.focus());
    },
    [submit],
  );

  const sellDayPass = async (values) => {
    setWalkIn({ busy: true, error: '' });
    try {
      const reply = await checkIn({ ...values, walk_in: true, method: 'Walk-In' });
      setVerdict(verdictFrom(reply));
      setWalkIn({ busy: false, error: '' });
      reload();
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
          <VerdictBanner verdict={verdict} onShowReceipt={setReceipt} />
          <RecentCheckins />
        </div>
        <WalkInForm onSell={sellDayPass} busy={walkIn.busy} error={walkIn.error} />
      </div>
      {camera ? <CameraScanner onCode={onCameraCode} onClose={() => setCamera(false)} /> : null}
      {receipt ? <ReceiptModal receiptKey={receipt} onClose={() => setReceipt('')} /> : null}
    </div>
  );
}
