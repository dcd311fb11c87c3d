// The saved customers, most recently saved first, with their row actions.
import { EmptyRow } from '../../../components/empty_row.jsx';
import { ActionsHeader, RowButton } from '../../../components/row_button.jsx';

// On a phone a row's cells carry their column's name; an empty cell carries none.
const labelIf = (value, label) => (value ? label : undefined);

export function CustomersTable({ customers, emptyText, busy, canSave, canDelete, deleting, onEdit, onDelete }) {
  const withActions = canSave || canDelete;
  const columns = withActions ? 6 : 5;
  return (
    <div class="table-wrap">
      <table class="data stack customers-table" aria-label="Customers" aria-busy={busy ? 'true' : 'false'}>
        <thead>
          <tr>
            <th>Customer</th>
            <th>Phone</th>
            <th class="hide-sm">E-mail</th>
            <th>Tax PIN</th>
            <th class="hide-sm">Saved</th>
            {withActions ? <ActionsHeader /> : null}
          </tr>
        </thead>
        <tbody>
          {customers.length === 0 ? <EmptyRow columns={columns}>{emptyText}</EmptyRow> : null}
          {customers.map((customer) => (
            <tr key={customer.id}>
              <td>
                <strong>{customer.name}</strong>
                {customer.nfcTag ? <span class="muted small"> · NFC {customer.nfcTag}</span> : null}
                {customer.address || customer.notes ? (
                  <div class="small muted">{[customer.address, customer.notes].filter(Boolean).join(' · ')}</div>
                ) : null}
              </td>
              <td data-label={labelIf(customer.phone, 'Phone')}>{customer.phone}</td>
              <td class="hide-sm">{customer.email}</td>
              <td data-label={labelIf(customer.kraPin, 'Tax PIN')}>{customer.kraPin}</td>
              <td class="hide-sm nowrap">{customer.updatedAt}</td>
              {withActions ? (
                <td class="actions">
                  {canSave ? (
                    <RowButton icon="fa-pen" label="Edit" onClick={() => onEdit(customer)} aria-label={`Edit ${customer.name}`} />
                  ) : null}
                  {canDelete ? (
                    <RowButton
                      icon="fa-trash"
                      label="Delete"
                      className="btn-danger"
                      spin={deleting === customer.id}
                      disabled={Boolean(deleting)}
                      onClick={() => onDelete(customer)}
                      aria-label={`Delete ${customer.name}`}
                    />
                  ) : null}
                </td>
              ) : null}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
