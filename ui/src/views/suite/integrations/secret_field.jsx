// A credential in the integrations form. A stored one shows only that it is set and its last characters,
// with Replace (type a new one, sent once with the next save) and Clear (emptied by the next save). The
// typed text sits in a password box and leaves the page with the save.
import { useEffect, useRef } from 'preact/hooks';
import { Icon } from '../../../components/icon.jsx';

export function SecretField({ label, hint, status, value, onValue, canClear = true }) {
  const box = useRef(null);
  const choose = (mode) => onValue({ mode, text: '' });
  // Replace puts the cursor where the new value goes.
  useEffect(() => {
    if (value.mode === 'replace' && status.configured) box.current?.focus();
  }, [value.mode]);
  const typing = value.mode === 'replace' || (!status.configured && value.mode !== 'clear');

  return (
    <div class="field secret-field" role="group" aria-label={label}>
      <span class="field-label">{label}</span>
      {typing ? (
        <div class="secret-row">
          <input
            ref={box}
            type="password"
            autocomplete="new-password"
            spellcheck={false}
            aria-label={label}
            placeholder={status.configured ? 'New value' : 'Not set'}
            value={value.text}
            onInput={(event) => onValue({ mode: 'replace', text: event.currentTarget.value })}
          />
          {status.configured ? (
            <button type="button" class="btn btn-sm btn-secondary" onClick={() => choose('keep')}>
              Keep current
            </button>
          ) : null}
        </div>
      ) : value.mode === 'clear' ? (
        <div class="secret-row">
          <span class="secret-state secret-clearing">
            <Icon name="fa-eraser" />
            Cleared when you save
          </span>
          <button type="button" class="btn btn-sm btn-secondary" onClick={() => choose('keep')}>
            Undo
          </button>
        </div>
      ) : (
        <div class="secret-row">
          <span class="secret-state">
            <Icon name="fa-lock" />
            Configured <span class="mono">{status.tail}</span>
          </span>
          <button
            type="button"
            class="btn btn-sm btn-secondary"
            onClick={() => choose('replace')}
            aria-label={`Replace ${label}`}
          >
            Replace
          </button>
          {canClear ? (
            <button
              type="button"
              class="btn btn-sm btn-secondary"
              onClick={() => choose('clear')}
              aria-label={`Clear ${label}`}
            >
              Clear
            </button>
          ) : null}
        </div>
      )}
      {hint ? <span class="field-hint">{hint}</span> : null}
    </div>
  );
}
