// The Hardware page of the Suite screen: a scan of the printers and GSM modems this PC has, the choice of
// the receipt printer and the SMS modem from what it found, a test page, the cash drawer, and this PC's
// choice of opening the drawer after cash sales. The scan is slow (the modems are asked one by one), so it
// runs only when asked; the page shows the last one the program made meanwhile.
import { useState } from 'preact/hooks';
import { scanHardware } from '../../../api/hardware.js';
import { BusyButton } from '../../../components/busy_button.jsx';
import { CardTitle } from '../../../components/headings.jsx';
import { Notice } from '../../../components/notice.jsx';
import { usePermission } from '../../../lib/staff_context.js';
import { reloadSuiteInfo, useSuiteInfo } from '../../../lib/suite_info.js';
import { DeviceTests } from './device_tests.jsx';
import { HardwareChoices, choicesOf } from './hardware_choices.jsx';
import { ModemsTable, PrintersTable } from './hardware_lists.jsx';

const listOf = (value) => (Array.isArray(value) ? value : []);

function useScan() {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const [result, setResult] = useState(null);
  const run = async () => {
    if (busy) return;
    setBusy(true);
    setError('');
    try {
      setResult(await scanHardware());
      reloadSuiteInfo();
    } catch (failure) {
      setError(failure.message);
    } finally {
      setBusy(false);
    }
  };
  return { busy, error, result, run };
}

export function HardwarePanel() {
  const { info, error } = useSuiteInfo();
  const scan = useScan();
  const canChange = usePermission('canManageSettings');
  const canUse = usePermission('canCreate') || usePermission('canEdit');
  const [draft, setDraft] = useState(null);
  if (!info) return error ? <Notice kind="error">{error}</Notice> : <p class="muted">Loading the hardware settings…</p>;

  const found = scan.result ?? info.hardware ?? {};
  const printers = listOf(found.printers);
  const modems = listOf(found.modems);
  const choices = draft ?? choicesOf(info.integrations);
  const notFound = found.scannedAt ? 'None found.' : 'Not scanned yet.';

  return (
    <div class="grid hardware">
      <section class="card" aria-labelledby="hardware-scan-title">
        <div class="card-head">
          <CardTitle icon="fa-plug-circle-check" id="hardware-scan-title">
            Connected hardware
          </CardTitle>
          <BusyButton type="button" busy={scan.busy} busyText="Scanning…" icon="fa-magnifying-glass" onClick={scan.run}>
            Scan connected hardware
          </BusyButton>
        </div>
        <p class="small muted" role="status">
          {found.scannedAt ? `Last scan ${found.scannedAt}.` : 'Scan to list the printers and GSM modems of this PC.'}
        </p>
        <Notice kind="error">{scan.error}</Notice>
        <div class="grid cols-2">
          <PrintersTable printers={printers} receiptPrinter={choices.defaultPrinter} emptyText={notFound} />
          <ModemsTable modems={modems} modemPort={choices.modemPort} emptyText={notFound} />
        </div>
      </section>
      <section class="card" aria-labelledby="hardware-choice-title">
        <div class="card-head">
          <CardTitle icon="fa-print" id="hardware-choice-title">
            Receipt printer, cash drawer and modem
          </CardTitle>
        </div>
        {canChange ? null : (
          <Notice kind="info">Choosing the printer and the modem needs the Settings permission.</Notice>
        )}
        <div class="grid">
          <HardwareChoices
            integrations={info.integrations}
            printers={printers}
            modems={modems}
            choices={choices}
            onChoices={setDraft}
            canChange={canChange}
          />
          <DeviceTests printerName={choices.defaultPrinter} canUse={canUse} />
        </div>
      </section>
    </div>
  );
}
