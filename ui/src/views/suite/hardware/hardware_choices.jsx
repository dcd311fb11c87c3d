// Which printer takes the receipts (and opens the cash drawer) and which modem sends SMS, chosen from the
// last scan and saved with the integration settings: only these keys are sent, so nothing else there moves.
import { useState } from 'preact/hooks';
import { saveIntegrations } from '../../../api/suite.js';
import { BusyButton } from '../../../components/busy_button.jsx';
import { SelectField, TextField } from '../../../components/field.jsx';
import { Notice } from '../../../components/notice.jsx';
import { useAction } from '../../../lib/club_context.js';
import { reloadSuiteInfo } from '../../../lib/suite_info.js';

export const choicesOf = (integrations) => ({
  defaultPrinter: String(integrations?.defaultPrinter ?? ''),
  modemPort: String(integrations?.modemPort ?? ''),
  modemImei: String(integrations?.modemImei ?? ''),
  modemModel: String(integrations?.modemModel ?? ''),
  simNetwork: String(integrations?.simNetwork ?? ''),
});

function printerOptions(printers, chosen) {
  const names = printers.map((printer) => printer.name);
  if (chosen && !names.includes(chosen)) names.push(chosen);
  return [
    { value: '', label: "This PC's default printer" },
    ...names.map((name) => ({ value: name, label: name })),
  ];
}

// A modem the scan lists twice on one port (once from the system's list, once answering with its IMEI) is
// offered once, with the IMEI.
function modemsByPort(modems) {
  const byPort = new Map();
  for (const modem of modems) {
    const known = byPort.get(modem.port);
    if (!known || (!known.imei && modem.imei)) byPort.set(modem.port, modem);
  }
  return byPort;
}

function modemOptions(byPort, choices) {
  const options = [{ value: '', label: 'No GSM modem' }];
  for (const modem of byPort.values()) {
    options.push({ value: modem.port, label: `${modem.model} on ${modem.port}${modem.imei ? ` (IMEI ${modem.imei})` : ''}` });
  }
  if (choices.modemPort && !byPort.has(choices.modemPort)) {
    options.push({ value: choices.modemPort, label: `${choices.modemModel || 'Saved modem'} on ${choices.modemPort}` });
  }
  return options;
}

export function HardwareChoices({ integrations, printers, modems, choices, onChoices, canChange }) {
  const [saved, setSaved] = useState('');
  const save = useAction(async () => {
    const reply = await saveIntegrations(choices);
    await reloadSuiteInfo();
    return reply;
  });
  const byPort = modemsByPort(modems);
  const stored = choicesOf(integrations);
  const changed = JSON.stringify(stored) !== JSON.stringify(choices);
  const set = (key) => (value) => {
    setSaved('');
    onChoices({ ...choices, [key]: value });
  };
  const chooseModem = (port) => {
    setSaved('');
    const modem = byPort.get(port);
    onChoices({
      ...choices,
      modemPort: port,
      modemImei: port ? (modem?.imei ?? choices.modemImei) : '',
      modemModel: port ? (modem?.model ?? choices.modemModel) : '',
    });
  };

  const submit = async (event) => {
    event.preventDefault();
    setSaved('');
    const reply = await save.run();
    if (reply) setSaved(reply.message || 'Saved.');
  };

  return (
    <form class="form" onSubmit={submit} aria-label="Printer and modem">
      <fieldset class="plain-fieldset form-grid" disabled={!canChange}>
        <SelectField
          label="Receipt printer"
          hint="Receipts and the cash drawer go to this printer"
          value={choices.defaultPrinter}
          onValue={set('defaultPrinter')}
          options={printerOptions(printers, choices.defaultPrinter)}
        />
        <SelectField
          label="GSM modem"
          hint="SMS by GSM modem goes out through this modem"
          value={choices.modemPort}
          onValue={chooseModem}
          options={modemOptions(byPort, choices)}
        />
        <TextField
          label="SIM network"
          value={choices.simNetwork}
          onValue={set('simNetwork')}
          autocomplete="off"
          placeholder="Safaricom"
        />
      </fieldset>
      <Notice kind="error">{save.error}</Notice>
      <Notice kind="ok">{saved}</Notice>
      {canChange ? (
        <div class="btn-row">
          <BusyButton busy={save.busy} disabled={!changed} icon="fa-floppy-disk">
            Save printer and modem
          </BusyButton>
        </div>
      ) : null}
    </form>
  );
}
