// One page of the audit trail: when, who, what was done to whom, and the details (a correction lists each
// field as it was and as it became). On a phone each entry is a small card.
import { EmptyRow } from '../../components/empty_row.jsx';

export function AuditTable({ entries, emptyText, busy }) {
  return (
    <div class="table-wrap">
      <table class="data stack audit-table" aria-label="Audit trail" aria-busy={busy ? 'true' : 'false'}>
        <thead>
          <tr>
            <th>Time</th>
            <th>Who</th>
            <th>What</th>
            <th>About</th>
            <th>Details</th>
          </tr>
        </thead>
        <tbody>
          {entries.length === 0 ? <EmptyRow columns={5}>{emptyText}</EmptyRow> : null}
          {entries.map((entry) => (
            <tr key={entry.id}>
              <td class="nowrap audit-at">{entry.at}</td>
              <td class="audit-actor">
                <strong>{entry.actor}</strong>
              </td>
              <td class="audit-action">{entry.action}</td>
              <td class="audit-subject">{entry.subject}</td>
              <td class="audit-details">{entry.details}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
