// The check-in desk. Its scan field keeps the focus, so a USB barcode or NFC reader (which types like a
// keyboard and ends with Enter) works without anyone touching the mouse; the verdict shows in a large banner.
// A check-in refreshes only what it changes (the banner, the latest check-ins, today's figures), never the
// whole state document.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { Icon } from '../../components/icon.jsx';
import { ReceiptModal } from '../../components/receipt_modal.jsx';
import { useClub } from '../../lib/club_context.js';
import { openMemberProfile } from '../members/profile/profile_address.js';
import { RenewModal } from '../members/renew_member.jsx';
import { CameraScanner } from './camera_scanner.jsx';
import { MemberChooser } from './member_chooser.jsx';
import { MemberSuggestions } from './member_suggestions.jsx';
import { RecentCheckins } from './recent_checkins.jsx';
import { useCheckinFlow } from './use_checkin_flow.js';
import { useDeskFigures } from './use_desk_figures.js';
import { VerdictBanner } from './verdict_banner.jsx';
import { WalkInForm } from './walk_in_form.jsx';
import { ScreenHead } from '../../components/headings.jsx';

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
  const changed = useRef(false);
  const desk = useDeskFigures();
  const flow = useCheckinFlow({ refreshDesk: desk.refresh, changed });
  const [query, setQuery] = useState('');
  const [walkIn, setWalkIn] = useState({ busy: false, error: '' });
  const [camera, setCamera] = useState(false);
  const [receipt, setReceipt] = useState('');
  const [renewing, setRenewing] = useState(null);
  const [dayPassFor, setDayPassFor] = useState(null);
  const focusScanField = useCallback(() => input.current?.focus(), []);
  useKeptFocus(input);
  useReloadWhenLeft(changed);

  const onEnter = (event) => {
    event.preventDefault();
    const code = query.trim();
    if (!code) return;
    setQuery('');
    flow.admitTyped(code);
    focusScanField();
  };

  const pickMember = (member) => {
    setQuery('');
    flow.admitPicked(member);
    focusScanField();
  };

  const closeChooser = useCallback(() => {
    flow.closeChoice();
    focusScanField();
  }, [flow.closeChoice, focusScanField]);

  // A key typed while the chooser is open (a card scanned meanwhile) goes on in the scan field.
  const typeIntoScanField = useCallback(
    (key) => {
      flow.closeChoice();
      setQuery((current) => current + key);
      focusScanField();
    },
    [flow.closeChoice, focusScanField],
  );

  const onCameraCode = useCallback(
    (code) => {
      setCamera(false);
      flow.admitTyped(code).then(focusScanField);
    },
    [flow.admitTyped, focusScanField],
  );

  const closeRenewal = useCallback(() => {
    setRenewing(null);
    focusScanField();
  }, [focusScanField]);

  const sellDayPass = async (values) => {
    setWalkIn({ busy: true, error: '' });
    try {
      await flow.sellDayPass(values);
      setWalkIn({ busy: false, error: '' });
      focusScanField();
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
                <Icon name={flow.pending ? 'fa-spinner' : 'fa-barcode'} spin={flow.pending > 0} />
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
            verdict={flow.verdict}
            onShowReceipt={setReceipt}
            onRenew={setRenewing}
            onDayPass={(member) => setDayPassFor({ name: member.full_name })}
            onProfile={(member) => {
              // The dialog gives the focus back to where it was when it opened: the scan field, ready.
              focusScanField();
              openMemberProfile(member.id);
            }}
          />
          <RecentCheckins figures={desk.figures} error={desk.error} />
        </div>
        <WalkInForm onSell={sellDayPass} busy={walkIn.busy} error={walkIn.error} prefill={dayPassFor} />
      </div>
      {flow.choice ? (
        <MemberChooser
          query={flow.choice.query}
          members={flow.choice.members}
          total={flow.choice.total}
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
