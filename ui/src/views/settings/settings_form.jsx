// The club details form. The server reads every field but the preset, so one save writes them all.
import { useState } from 'preact/hooks';
import { saveSettings } from '../../api/club.js';
import { CheckField, Field, TextField, formSetter } from '../../components/field.jsx';
import { Icon } from '../../components/icon.jsx';
import { useAction, useClub } from '../../lib/club_context.js';
import { LogoField } from './logo_field.jsx';
import { CardTitle } from '../../components/headings.jsx';
import { FormFooter } from '../../components/form_footer.jsx';
import { hasChanges, useUnsavedGuard } from '../../lib/use_unsaved_guard.js';

const TEXT_KEYS = [
  'club_name',
  'branch_name',
  'currency',
  'paybill_no',
  'till_no',
  'tax_pin',
  'phone',
  'receipt_footer',
  'brand_color',
  'address_line',
  'tagline',
];

function valuesOf(settings) {
  const values = Object.fromEntries(TEXT_KEYS.map((key) => [key, settings[key] ?? '']));
  return {
    ...values,
    expiry_alert_days: String(settings.expiry_alert_days),
    freeze_allowed: settings.freeze_allowed,
    logo_data_uri: settings.logo_data_uri || '',
  };
}

const HEX_COLOUR = /^#[0-9a-f]{6}$/i;

export function SettingsForm() {
  const { state, notify } = useClub();
  // The form starts from the stored settings and then keeps what is typed until it is saved; a preset or
  // another desk's change shows after "Reload stored settings".
  // stored: what the form last loaded or saved, so a change is judged against that and not against a
  // reload that brought another desk's edit.
  const [stored, setStored] = useState(() => valuesOf(state.settings));
  const [values, setValues] = useState(stored);
  const set = formSetter(setValues);
  const save = useAction(() => saveSettings({ ...values, expiry_alert_days: Number(values.expiry_alert_days) || 0 }));
  useUnsavedGuard(hasChanges(values, stored));

  const startFrom = (settings) => {
    setStored(valuesOf(settings));
    setValues(valuesOf(settings));
  };

  const submit = async (event) => {
    event.preventDefault();
    const reply = await save.run();
    if (reply) {
      startFrom(reply.settings);
      notify('Club settings saved.');
    }
  };

  return (
    <section class="card" aria-labelledby="settings-title">
      <div class="card-head">
        <CardTitle icon="fa-building" id="settings-title">
          Club details
        </CardTitle>
        <button type="button" class="btn btn-sm btn-secondary" onClick={() => startFrom(state.settings)}>
          <Icon name="fa-rotate-left" />
          <span>Reload stored settings</span>
        </button>
      </div>
      <form class="form" onSubmit={submit} aria-label="Club settings">
        <div class="form-grid">
          <TextField label="Club name" value={values.club_name} onValue={set('club_name')} />
          <TextField label="Branch" value={values.branch_name} onValue={set('branch_name')} />
          <TextField label="Tagline" value={values.tagline} onValue={set('tagline')} className="span-all" />
          <TextField label="Address" value={values.address_line} onValue={set('address_line')} />
          <TextField label="Club phone" value={values.phone} onValue={set('phone')} type="tel" />
          <TextField
            label="Currency code"
            value={values.currency}
            onValue={set('currency')}
            maxLength={8}
            hint="KES, USD…"
          />
          <TextField label="Tax PIN" value={values.tax_pin} onValue={set('tax_pin')} />
          <TextField label="M-Pesa paybill" value={values.paybill_no} onValue={set('paybill_no')} />
          <TextField label="M-Pesa till" value={values.till_no} onValue={set('till_no')} />
          <TextField
            label="Receipt footer"
            value={values.receipt_footer}
            onValue={set('receipt_footer')}
            className="span-all"
          />
          <TextField
            label="Expiry alert (days)"
            value={values.expiry_alert_days}
            onValue={set('expiry_alert_days')}
            type="number"
            min="1"
            max="60"
            hint="Members show as expiring this many days before expiry (1 to 60)"
          />
          <Field label="Brand colour" hint="Used on receipts, reports and this screen">
            <div class="inline-fields">
              <input
                type="color"
                value={HEX_COLOUR.test(values.brand_color) ? values.brand_color : '#16a34a'}
                onInput={(event) => set('brand_color')(event.currentTarget.value)}
                aria-label="Pick brand colour"
              />
              <input
                value={values.brand_color}
                onInput={(event) => set('brand_color')(event.currentTarget.value)}
                aria-label="Brand colour code"
                style="flex:1"
              />
            </div>
          </Field>
          <CheckField
            label="Allow freezing memberships"
            checked={values.freeze_allowed}
            onValue={set('freeze_allowed')}
            className="span-all"
          />
          <LogoField value={values.logo_data_uri} onValue={set('logo_data_uri')} />
        </div>
        <FormFooter action={save} label="Save settings" icon="fa-floppy-disk" />
      </form>
    </section>
  );
}
