// One top-level integration setting drawn from its description: a choice, a switch, a credential or text.
import { CheckField, SelectField, TextField } from '../../../components/field.jsx';
import { SecretField } from './secret_field.jsx';

// A stored value outside the known choices stays selectable, so opening the form never changes it.
const withCurrent = (options, value) =>
  options.some((option) => option.value === value) || !value ? options : [...options, { value, label: value }];

export function SettingField({ field, value, onValue, secretStatus }) {
  if (field.check) return <CheckField label={field.label} checked={value} onValue={onValue} className="span-all" />;
  if (field.secret) {
    return (
      <SecretField
        label={field.label}
        hint={field.hint}
        status={secretStatus}
        value={value}
        onValue={onValue}
        canClear={Boolean(field.secret.clear)}
      />
    );
  }
  if (field.options) {
    return (
      <SelectField label={field.label} hint={field.hint} value={value} onValue={onValue} options={withCurrent(field.options, value)} />
    );
  }
  return (
    <TextField
      label={field.label}
      hint={field.hint}
      value={value}
      onValue={onValue}
      maxLength={field.maxLength}
      inputMode={field.inputMode}
      className={field.wide ? 'span-all' : ''}
      autocomplete="off"
      spellcheck={false}
    />
  );
}
