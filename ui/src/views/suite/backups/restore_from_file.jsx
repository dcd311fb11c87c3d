// A restore from a backup file brought on a USB stick or downloaded earlier: the file is read in the browser
// and sent whole; the password and the confirmation come in the restore dialog.
import { useState } from 'preact/hooks';
import { BusyButton } from '../../../components/busy_button.jsx';
import { Field } from '../../../components/field.jsx';
import { CardTitle } from '../../../components/headings.jsx';
import { Notice } from '../../../components/notice.jsx';
import { readAsBase64 } from '../../../lib/read_file.js';

export function RestoreFromFile({ onRestore }) {
  const [file, setFile] = useState(null);
  const [reading, setReading] = useState(false);
  const [error, setError] = useState('');

  const submit = async (event) => {
    event.preventDefault();
    setReading(true);
    setError('');
    try {
      onRestore({ name: file.name, request: { dataBase64: await readAsBase64(file) } });
    } catch {
      setError('The file could not be read. Choose it again.');
    } finally {
      setReading(false);
    }
  };

  return (
    <form class="card" onSubmit={submit} aria-labelledby="restore-file-title">
      <div class="card-head">
        <CardTitle icon="fa-file-arrow-up" id="restore-file-title">
          Restore from a file
        </CardTitle>
      </div>
      <div class="grid">
        <Field label="Backup file" hint="A .zvrbkp file made by this program, on this PC or another.">
          <input type="file" accept=".zvrbkp" onChange={(event) => setFile(event.currentTarget.files?.[0] ?? null)} />
        </Field>
        <Notice kind="error">{error}</Notice>
        <div class="btn-row">
          <BusyButton busy={reading} disabled={!file} icon="fa-clock-rotate-left" busyText="Reading…" className="btn-warn">
            Restore from this file…
          </BusyButton>
        </div>
      </div>
    </form>
  );
}
