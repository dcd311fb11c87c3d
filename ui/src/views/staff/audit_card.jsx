// The staff audit trail, newest first, as the server keeps it.
import { CardTitle } from '../../components/headings.jsx';
import { EmptyRow } from '../../components/empty_row.jsx';

export function AuditCard({ entries }) {
  return (
    <section class="card" aria-labelledby="audit-title">
      <div class="card-head">
        <CardTitle icon="fa-clock-rotate-left" id="audit-title">
          Audit log
        </CardTitle>
      </div>
      <div class="table-wrap">
        <table class="data stack" aria-label="Audit log">
          <thead>
            <tr>
              <th>Time</th>
              <th>Who</th>
              <th>What</th>
            </tr>
          </thead>
          <tbody>
            {entries.length === 0 ? <EmptyRow columns={3}>Nothing recorded yet.</EmptyRow> : null}
            {entries.map((entry, index) => (
              <tr key={`${entry.ts}-${index}`}>
                <td>{entry.ts}</td>
                <td>{entry.actor}</td>
                <td>{entry.event}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
