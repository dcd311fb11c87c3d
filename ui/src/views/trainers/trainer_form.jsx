// Adds a trainer or edits one (name, phone, specialty, commission, active), in a dialog.
import { useState } from 'preact/hooks';
import { saveTrainer } from '../../api/club.js';
import { CheckField, SelectField, TextField, formSetter } from '../../components/field.jsx';
import { Modal } from '../../components/modal.jsx';
import { useAction, useClub } from '../../lib/club_context.js';
import { SPECIALTIES } from '../../lib/vocabulary.js';
import { hasChanges, useUnsavedGuard } from '../../lib/use_unsaved_guard.js';
import { FormFooter } from '../../components/form_footer.jsx';

const BLANK = { full_name: '', phone: '', specialty: SPECIALTIES[0], commission_pct: '40', active: true };

function valuesOf(trainer) {
  if (!trainer) return BLANK;
  const { full_name, phone, specialty, commission_pct, active } = trainer;
  return { full_name, phone, specialty, commission_pct: String(commission_pct), active };
}

export function TrainerForm({ trainer, onDone }) {
  const { notify } = useClub();
  const [values, setValues] = useState(() => valuesOf(trainer));
  const set = formSetter(setValues);
  useUnsavedGuard(hasChanges(values, valuesOf(trainer)));
  const save = useAction(() =>
    saveTrainer({
      ...values,
      id: trainer?.id ?? 0,
      commission_pct: values.commission_pct === '' ? 40 : Number(values.commission_pct),
    }),
  );

  const submit = async (event) => {
    event.preventDefault();
    if (await save.run()) {
      notify(`${values.full_name} saved.`);
      onDone();
    }
  };

  return (
    <Modal title={trainer ? `Edit ${trainer.full_name}` : 'New trainer'} onClose={onDone}>
      <form class="form" onSubmit={submit} aria-label={trainer ? 'Edit trainer' : 'New trainer'}>
        <div class="form-grid">
          <TextField label="Trainer name" value={values.full_name} onValue={set('full_name')} autocomplete="off" />
          <TextField label="Trainer phone" value={values.phone} onValue={set('phone')} type="tel" autocomplete="off" />
          <SelectField label="Specialty" value={values.specialty} onValue={set('specialty')} options={SPECIALTIES} />
          <TextField
            label="Commission %"
            value={values.commission_pct}
            onValue={set('commission_pct')}
            type="number"
            min="0"
            max="100"
            step="0.01"
            hint="Share of each session fee"
          />
        </div>
        <CheckField label="Active (takes bookings)" checked={values.active} onValue={set('active')} />
        <FormFooter action={save} label={trainer ? 'Save trainer' : 'Add trainer'} icon="fa-floppy-disk">
          <button type="button" class="btn btn-secondary" onClick={onDone}>
            Cancel
          </button>
        </FormFooter>
      </form>
    </Modal>
  );
}
