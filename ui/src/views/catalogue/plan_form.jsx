// Adds a catalogue item or edits one. Stock only matters for supplements; days only for time-based items.
import { useState } from 'preact/hooks';
import { savePlan } from '../../api/club.js';
import { CheckField, SelectField, TextField, formSetter } from '../../components/field.jsx';
import { Icon } from '../../components/icon.jsx';
import { useAction, useClub } from '../../lib/club_context.js';
import { PLAN_CATEGORIES } from '../../lib/vocabulary.js';
import { hasChanges, useUnsavedGuard } from '../../lib/use_unsaved_guard.js';
import { FormFooter } from '../../components/form_footer.jsx';

const BLANK = { name: '', category: 'Membership', duration_days: '30', price: '', stock_qty: '0', active: true };

function valuesOf(plan) {
  if (!plan) return BLANK;
  return {
    name: plan.name,
    category: plan.category,
    duration_days: String(plan.duration_days),
    price: String(plan.price),
    stock_qty: String(plan.stock_qty),
    active: plan.active,
  };
}

export function PlanForm({ plan, onDone }) {
  const { notify } = useClub();
  const [values, setValues] = useState(() => valuesOf(plan));
  const set = formSetter(setValues);
  useUnsavedGuard(hasChanges(values, valuesOf(plan)));
  const save = useAction(() =>
    savePlan({
      id: plan?.id ?? 0,
      name: values.name,
      category: values.category,
      duration_days: Number(values.duration_days) || 0,
      price: Number(values.price) || 0,
      stock_qty: Number(values.stock_qty) || 0,
      active: values.active,
    }),
  );

  const submit = async (event) => {
    event.preventDefault();
    if (await save.run()) {
      notify(plan ? `${values.name} saved.` : `${values.name} added to the catalogue.`);
      if (plan) onDone();
      else setValues(BLANK);
    }
  };

  return (
    <section class="card" aria-labelledby="plan-form-title">
      <div class="card-head">
        <h2 id="plan-form-title">
          <Icon name={plan ? 'fa-pen' : 'fa-plus'} />
          {plan ? `Edit ${plan.name}` : 'New plan or item'}
        </h2>
      </div>
      <form class="form" onSubmit={submit} aria-label={plan ? 'Edit plan' : 'New plan'}>
        <TextField
          label="Name"
          value={values.name}
          onValue={set('name')}
          autocomplete="off"
          placeholder="Monthly Gold, Whey Protein 2kg…"
        />
        <div class="form-grid">
          <SelectField label="Category" value={values.category} onValue={set('category')} options={PLAN_CATEGORIES} />
          <TextField
            label="Price"
            value={values.price}
            onValue={set('price')}
            type="number"
            min="0"
            step="0.01"
            inputMode="decimal"
          />
          <TextField
            label="Duration (days)"
            value={values.duration_days}
            onValue={set('duration_days')}
            type="number"
            min="0"
            step="1"
            hint="Memberships and packages"
          />
          <TextField
            label="Stock on hand"
            value={values.stock_qty}
            onValue={set('stock_qty')}
            type="number"
            min="0"
            step="1"
            hint="Supplements"
          />
        </div>
        <CheckField label="Active (offered at the desk)" checked={values.active} onValue={set('active')} />
        <FormFooter action={save} label={plan ? 'Save changes' : 'Add to catalogue'} icon="fa-floppy-disk">
          {plan ? (
            <button type="button" class="btn btn-secondary" onClick={onDone}>
              Cancel
            </button>
          ) : null}
        </FormFooter>
      </form>
    </section>
  );
}
