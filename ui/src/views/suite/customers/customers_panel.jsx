// The customer list for quick recall at the counter: search it, add, change and delete customers. Saving
// needs the Create or Edit permission and deleting the Delete permission; without them the list is
// read-only.
import { useState } from 'preact/hooks';
import { deleteCustomer } from '../../../api/suite.js';
import { useConfirmation } from '../../../components/confirm_dialog.jsx';
import { CardTitle } from '../../../components/headings.jsx';
import { Icon } from '../../../components/icon.jsx';
import { Notice } from '../../../components/notice.jsx';
import { useAction, useClub } from '../../../lib/club_context.js';
import { usePermission } from '../../../lib/staff_context.js';
import { CustomerForm } from './customer_form.jsx';
import { CustomersTable } from './customers_table.jsx';
import { useCustomerList } from './use_customer_list.js';

function emptyText(list) {
  if (!list.reply) return list.loading ? 'Loading customers…' : 'The customers could not be loaded.';
  return list.searched ? 'No customer matches this search.' : 'No customers yet: add the first one.';
}

export function CustomersPanel() {
  const { notify } = useClub();
  const list = useCustomerList();
  const canCreate = usePermission('canCreate');
  const canEdit = usePermission('canEdit');
  const canSave = canCreate || canEdit;
  const canDelete = usePermission('canDelete');
  const [editing, setEditing] = useState(null);
  const [deleting, setDeleting] = useState('');
  const removal = useAction((id) => deleteCustomer(id));
  const { dialog, ask } = useConfirmation();

  const remove = async (customer) => {
    const sure = await ask({
      title: 'Delete customer',
      body: <p>Delete {customer.name} from the customer list? This cannot be undone.</p>,
      confirmLabel: 'Delete customer',
      danger: true,
    });
    if (!sure) return;
    setDeleting(customer.id);
    const reply = await removal.run(customer.id);
    setDeleting('');
    if (reply) {
      notify(`${customer.name} deleted.`);
      list.changed();
    }
  };

  return (
    <section class="card" aria-labelledby="customers-title">
      <div class="card-head">
        <CardTitle icon="fa-address-book" id="customers-title">
          Customers
        </CardTitle>
        {canSave ? (
          <button type="button" class="btn btn-sm" onClick={() => setEditing({})}>
            <Icon name="fa-user-plus" />
            <span>Add customer</span>
          </button>
        ) : null}
      </div>
      <div class="grid">
        <label class="field">
          <span class="field-label">Search customers</span>
          <input
            type="search"
            value={list.search}
            onInput={(event) => list.setSearch(event.currentTarget.value)}
            placeholder="Name, phone, e-mail, tax PIN or NFC tag"
            autocomplete="off"
          />
        </label>
        <Notice kind="error">{removal.error || list.error}</Notice>
        <CustomersTable
          customers={list.customers}
          emptyText={emptyText(list)}
          busy={list.loading}
          canSave={canSave}
          canDelete={canDelete}
          deleting={deleting}
          onEdit={setEditing}
          onDelete={remove}
        />
      </div>
      {editing ? (
        <CustomerForm
          customer={editing.id ? editing : null}
          onSaved={() => {
            setEditing(null);
            list.changed();
          }}
          onClose={() => setEditing(null)}
        />
      ) : null}
      {dialog}
    </section>
  );
}
