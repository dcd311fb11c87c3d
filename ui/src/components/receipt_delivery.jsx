// A receipt to the member's phone or inbox, or onto this desk's receipt printer: the same 42-column text the
// thermal printer prints, so what the member gets reads like the paper slip. The recipient starts as the
// member's phone where the receipt's member has one.
import { useState } from 'preact/hooks';
import { printOnPrinter } from '../api/hardware.js';
import { useClub } from '../lib/club_context.js';
import { startingChannel } from '../lib/send_message.js';
import { usePermission } from '../lib/staff_context.js';
import { useSuiteInfo } from '../lib/suite_info.js';
import { BusyButton } from './busy_button.jsx';
import { Icon } from './icon.jsx';
import { MessageForm } from './message_form.jsx';
import { Notice } from './notice.jsx';

function usePrinterJob(number, text) {
  const [busy, setBusy] = useState(false);
  const [outcome, setOutcome] = useState({ kind: '', text: '' });
  const print = async () => {
    if (busy) return;
    setBusy(true);
    setOutcome({ kind: '', text: '' });
    try {
      const reply = await printOnPrinter({ title: `Receipt ${number}`, content: text });
      setOutcome({ kind: 'ok', text: reply.message || 'Printed.' });
    } catch (failure) {
      setOutcome({ kind: 'error', text: failure.message });
    } finally {
      setBusy(false);
    }
  };
  return { busy, outcome, print };
}

export function ReceiptDelivery({ number, text, phone }) {
  const { state } = useClub();
  const { info } = useSuiteInfo();
  const canUse = usePermission('canCreate') || usePermission('canEdit');
  const [sending, setSending] = useState(false);
  const printer = usePrinterJob(number, text);
  if (!canUse || !text) return null;
  const club = String(state?.settings?.club_name ?? '').trim();

  return (
    <div class="grid receipt-delivery">
      <div class="btn-row">
        <BusyButton
          type="button"
          className="btn-secondary"
          icon="fa-print"
          busy={printer.busy}
          busyText="Printing…"
          onClick={printer.print}
        >
          Print to receipt printer
        </BusyButton>
        <button
          type="button"
          class="btn btn-secondary"
          aria-expanded={sending ? 'true' : 'false'}
          onClick={() => setSending((open) => !open)}
        >
          <Icon name="fa-paper-plane" />
          <span>Send receipt</span>
        </button>
      </div>
      <Notice kind={printer.outcome.kind}>{printer.outcome.text}</Notice>
      {sending ? (
        <MessageForm
          label="Send receipt"
          startChannel={startingChannel(info?.integrations)}
          phone={phone}
          subject={club ? `Receipt ${number} from ${club}` : `Receipt ${number}`}
          fixedMessage={text}
          sendLabel="Send receipt"
        />
      ) : null}
    </div>
  );
}
