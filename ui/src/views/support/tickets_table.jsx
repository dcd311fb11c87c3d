// The tickets sent from this PC, newest first, and whether the vendor has each one yet.
import { EmptyRow } from '../../components/empty_row.jsx';

export function TicketsTable({ tickets, loading }) {
  const list = Array.isArray(tickets) ? tickets : [];
  return (
    <div class="table-wrap">
      <table class="data stack" aria-label="Support tickets" aria-busy={loading ? 'true' : 'false'}>
        <thead>
          <tr>
            <th>Sent</th>
            <th>Subject</th>
            <th>Reference</th>
            <th>State</th>
          </tr>
        </thead>
        <tbody>
          {list.length === 0 ? (
            <EmptyRow columns={4}>{loading ? 'Loading the tickets…' : 'No tickets sent yet.'}</EmptyRow>
          ) : null}
          {list.map((ticket, index) => (
            <tr key={`${ticket.ticketRef}-${ticket.createdAt}-${index}`}>
              <td class="nowrap">{ticket.createdAt}</td>
              <td data-label="Subject">{ticket.subject}</td>
              <td data-label="Reference">
                <code>{ticket.ticketRef}</code>
              </td>
              <td data-label="State">
                {ticket.synced === true ? <span class="badge badge-ok">Sent</span> : <span class="badge badge-warn">Queued</span>}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
