// Adds a customer or changes one, in a dialog. The server trims every field and upper-cases the tax PIN and
// the NFC tag; a blank name is refused in its own words.
import { useState } from 'preact/hooks';
import { saveCustomer } from '../../../api/suite.js';
import { Field, TextField, formSetter } from '../../../components/field.jsx';
import { FormFooter } from '../../../components/form_footer.jsx';
import { Modal } from '../../../components/modal.jsx';
import { useAction, useClub } from '../../../lib/club_context.js';
import { hasChanges, useUnsavedGuard } from '../../../lib/use_unsaved_guard.js';

const KEYS = ['name', 'phone', 'email', 'kraPin', 'address', 'nfcTag', 'notes'];

const valuesOf = (customer) => Object.fromEntries(KEYS.map((key) => [key, String(customer?.[key] ?? '')]));

export function CustomerForm({ customer, onSaved, onClose }) {
  const { notify } = useClub();
  const [start] = useState(() => valuesOf(customer));
  const [values, setValues] = useState(start);
  const set = formSetter(setValues);
  useUnsavedGuard(hasChanges(values, start));
  const save = useAction(() => saveCustomer(customer ? { ...values, id: customer.id } : values));
  const title = customer ? `Edit ${customer.name}` : 'New customer';

  const submit = async (event) => {
    event.preventDefault();
    const reply = await save.run();
    if (reply) {
      notify(`${reply.customer.name} saved.`);
      onSaved();
    }
  };

  return (
    <Modal title={title} onClose={onClose}>
      <form class="form" onSubmit={submit} aria-label={customer ? 'Edit customer' : 'New customer'}>
        <div class="form-grid">
          <TextField label="Customer name" value={values.name} onValue={set('name')} autocomplete="off" className="span-all" />
          <TextField label="Phone" value={values.phone} onValue={set('phone')} type="tel" autocomplete="off" />
          <TextField label="E-mail" value={values.email} onValue={set('email')} inputMode="email" autocomplete="off" />
          <TextField label="Tax PIN" value={values.kraPin} onValue={set('kraPin')} autocomplete="off" />
          <TextField label="NFC tag" value={values.nfcTag} onValue={set('nfcTag')} autocomplete="off" />
          <TextField label="Address" value={values.address} onValue={set('address')} autocomplete="off" className="span-all" />
          <Field label="Notes" className="span-all">
            <textarea value={values.notes} onInput={(event) => set('notes')(event.currentTarget.value)} rows={3} />
          </Field>
        </div>
        <FormFooter action={save} label={customer ? 'Save customer' : 'Add customer'} icon="fa-floppy-disk">
          <button type="button" class="btn btn-secondary" onClick={onClose}>
            Cancel
          </button>
        </FormFooter>
      </form>
    </Modal>
  );
}
