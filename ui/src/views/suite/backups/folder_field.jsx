// A backup folder: typed, or chosen with the folder chooser on the desk PC ("Choose folder…"). A closed
// chooser, or a PC without one, leaves the folder as it was.
import { useState } from 'preact/hooks';
import { pickBackupFolder } from '../../../api/backups.js';
import { BusyButton } from '../../../components/busy_button.jsx';
import { Notice } from '../../../components/notice.jsx';

export function FolderField({ label, hint, value, onValue, canPick, placeholder, children }) {
  const [picking, setPicking] = useState(false);
  const [error, setError] = useState('');

  const choose = async () => {
    setPicking(true);
    setError('');
    try {
      const folder = await pickBackupFolder(value.trim());
      if (folder) onValue(folder);
    } catch (failure) {
      setError(failure.message);
    } finally {
      setPicking(false);
    }
  };

  return (
    <div class="field folder-field span-all" role="group" aria-label={label}>
      <span class="field-label">{label}</span>
      <div class="folder-row">
        <input
          aria-label={label}
          value={value}
          placeholder={placeholder}
          spellcheck={false}
          autocomplete="off"
          onInput={(event) => onValue(event.currentTarget.value)}
        />
        {canPick ? (
          <BusyButton
            type="button"
            className="btn-secondary"
            icon="fa-folder-open"
            busy={picking}
            busyText="Choosing…"
            onClick={choose}
            aria-label={`Choose ${label.toLowerCase()}`}
          >
            Choose folder…
          </BusyButton>
        ) : null}
      </div>
      {hint ? <span class="field-hint">{hint}</span> : null}
      {children}
      <Notice kind="error">{error}</Notice>
    </div>
  );
}
