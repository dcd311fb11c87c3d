// The copies the remote vault keeps for this account and password, newest first, with Restore and Delete.
import { EmptyRow } from '../../../components/empty_row.jsx';
import { ActionsHeader, RowButton } from '../../../components/row_button.jsx';
import { fileSize } from '../../../lib/format.js';

export function CloudVaultTable({ copies, canChange, deleting, onRestore, onDelete }) {
  return (
    <div class="table-wrap">
      <table class="data stack vault-copies" aria-label="Remote Cloud copies">
        <thead>
          <tr>
            <th>Backup</th>
            <th>Device</th>
            <th>Size</th>
            <th>Uploaded (UTC)</th>
            {canChange ? <ActionsHeader /> : null}
          </tr>
        </thead>
        <tbody>
          {copies.length === 0 ? (
            <EmptyRow columns={canChange ? 5 : 4}>
              The vault holds no copies for this e-mail and password.
            </EmptyRow>
          ) : null}
          {copies.map((copy) => (
            <tr key={copy.id}>
              <td>
                <span class="mono backup-name">{copy.filename}</span>
              </td>
              <td data-label="Device">{copy.device_name}</td>
              <td data-label="Size" class="nowrap">
                {fileSize(Number(copy.size_bytes) || 0)}
              </td>
              <td data-label="Uploaded" class="nowrap">
                {copy.created_at}
              </td>
              {canChange ? (
                <td class="actions">
                  <RowButton
                    icon="fa-clock-rotate-left"
                    label="Restore"
                    className="btn-warn"
                    disabled={Boolean(deleting)}
                    onClick={() => onRestore(copy)}
                    aria-label={`Restore ${copy.filename} from Remote Cloud`}
                  />
                  <RowButton
                    icon="fa-trash"
                    label="Delete"
                    className="btn-danger"
                    spin={deleting === copy.id}
                    disabled={Boolean(deleting)}
                    onClick={() => onDelete(copy)}
                    aria-label={`Delete ${copy.filename} from Remote Cloud`}
                  />
                </td>
              ) : null}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
