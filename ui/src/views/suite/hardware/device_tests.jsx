// Trying the chosen printer and the cash drawer from the page, before or after saving the choice, and this
// PC's own choice of opening the drawer after every cash sale.
import { useState } from 'preact/hooks';
import { openCashDrawer, printOnPrinter } from '../../../api/hardware.js';
import { BusyButton } from '../../../components/busy_button.jsx';
import { CheckField } from '../../../components/field.jsx';
import { Notice } from '../../../components/notice.jsx';
import { useCashDrawerChoice } from '../../../lib/cash_drawer.js';

function useDeviceCall() {
  const [busy, setBusy] = useState('');
  const [outcome, setOutcome] = useState({ kind: '', text: '' });
  const run = async (name, call) => {
    if (busy) return;
    setBusy(name);
    setOutcome({ kind: '', text: '' });
    try {
      const reply = await call();
      setOutcome({ kind: 'ok', text: reply.message || 'Done.' });
    } catch (failure) {
      setOutcome({ kind: 'error', text: failure.message });
    } finally {
      setBusy('');
    }
  };
  return { busy, outcome, run };
}

export function DeviceTests({ printerName, canUse }) {
  const device = useDeviceCall();
  const [drawerAfterCash, setDrawerAfterCash] = useCashDrawerChoice();
  return (
    <div class="grid">
      <div class="btn-row">
        <BusyButton
          type="button"
          className="btn-secondary"
          icon="fa-print"
          busy={device.busy === 'print'}
          busyText="Printing…"
          disabled={!canUse || Boolean(device.busy)}
          onClick={() => device.run('print', () => printOnPrinter({ printerName }))}
        >
          Print test page
        </BusyButton>
        <BusyButton
          type="button"
          className="btn-secondary"
          icon="fa-cash-register"
          busy={device.busy === 'drawer'}
          busyText="Opening…"
          disabled={!canUse || Boolean(device.busy)}
          onClick={() => device.run('drawer', () => openCashDrawer(printerName))}
        >
          Open cash drawer
        </BusyButton>
      </div>
      <Notice kind={device.outcome.kind}>{device.outcome.text}</Notice>
      <CheckField
        label="Open the cash drawer after a cash sale (this PC only)"
        checked={drawerAfterCash}
        onValue={setDrawerAfterCash}
      />
    </div>
  );
}
