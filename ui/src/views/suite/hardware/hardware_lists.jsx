// What the last scan found: the printers with their default and offline marks, and the GSM modems with
// their port and IMEI.
import { EmptyRow } from '../../../components/empty_row.jsx';

export function PrintersTable({ printers, receiptPrinter, emptyText }) {
  return (
    <div class="table-wrap">
      <h3 class="hardware-list-title">Printers</h3>
      <table class="data stack" aria-label="Printers">
        <thead>
          <tr>
            <th>Printer</th>
            <th>Port</th>
            <th>Status</th>
          </tr>
        </thead>
        <tbody>
          {printers.length === 0 ? <EmptyRow columns={3}>{emptyText}</EmptyRow> : null}
          {printers.map((printer) => (
            <tr key={printer.name}>
              <td>
                <strong>{printer.name}</strong>
                <div class="hardware-marks">
                  {printer.isDefault ? <span class="badge badge-info">System default</span> : null}
                  {printer.name === receiptPrinter ? <span class="badge badge-ok">Receipt printer</span> : null}
                </div>
              </td>
              <td class="break-anywhere">{printer.port}</td>
              <td>
                <span class={`badge badge-${printer.status === 'Offline' ? 'bad' : 'ok'}`}>{printer.status}</span>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

export function ModemsTable({ modems, modemPort, emptyText }) {
  return (
    <div class="table-wrap">
      <h3 class="hardware-list-title">GSM modems</h3>
      <table class="data stack" aria-label="GSM modems">
        <thead>
          <tr>
            <th>Modem</th>
            <th>Port</th>
            <th>IMEI</th>
            <th>Status</th>
          </tr>
        </thead>
        <tbody>
          {modems.length === 0 ? <EmptyRow columns={4}>{emptyText}</EmptyRow> : null}
          {modems.map((modem, index) => (
            <tr key={`${modem.port}-${index}`}>
              <td>
                <strong>{modem.model}</strong>
                {modem.port === modemPort ? (
                  <div class="hardware-marks">
                    <span class="badge badge-ok">SMS modem</span>
                  </div>
                ) : null}
              </td>
              <td class="break-anywhere">{modem.port}</td>
              <td data-label="IMEI">{modem.imei || '—'}</td>
              <td>
                <span class="badge badge-ok">{modem.status}</span>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
