// Labelled form controls: the label wraps its control, so every input has a label and a click on the label
// focuses the control.
export function Field({ label, hint, className = '', children }) {
  return (
    <label class={`field ${className}`.trim()}>
      <span class="field-label">{label}</span>
      {children}
      {hint ? <span class="field-hint">{hint}</span> : null}
    </label>
  );
}

export function TextField({ label, hint, value, onValue, className, ...rest }) {
  return (
    <Field label={label} hint={hint} className={className}>
      <input value={value} onInput={(event) => onValue(event.currentTarget.value)} {...rest} />
    </Field>
  );
}

export function SelectField({ label, hint, value, onValue, options, className, ...rest }) {
  return (
    <Field label={label} hint={hint} className={className}>
      <select value={value} onChange={(event) => onValue(event.currentTarget.value)} {...rest}>
        {options.map((option) =>
          typeof option === 'string' ? (
            <option value={option}>{option}</option>
          ) : (
            <option value={option.value}>{option.label}</option>
          ),
        )}
      </select>
    </Field>
  );
}

export function CheckField({ label, checked, onValue, className = '' }) {
  return (
    <label class={`check ${className}`.trim()}>
      <input type="checkbox" checked={checked} onChange={(event) => onValue(event.currentTarget.checked)} />
      <span>{label}</span>
    </label>
  );
}

// Keeps a form's values in one object; set('name') gives the change handler for one field.
export function formSetter(setValues) {
  return (key) => (value) => setValues((current) => ({ ...current, [key]: value }));
}
