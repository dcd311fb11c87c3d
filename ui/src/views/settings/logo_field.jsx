// The club logo, read from a picture file into a data URI: the settings store it as text and the receipts
// embed it, so nothing but the text ever leaves this page.
import { useState } from 'preact/hooks';
import { Icon } from '../../components/icon.jsx';
import { Notice } from '../../components/notice.jsx';
import { readAsDataUri } from '../../lib/read_file.js';

// Receipts show the logo at most 160 × 52 pixels; a small file keeps every receipt and state reload light.
const MAX_BYTES = 512 * 1024;

export function LogoField({ value, onValue }) {
  const [problem, setProblem] = useState('');

  const choose = async (event) => {
    const file = event.currentTarget.files?.[0];
    event.currentTarget.value = '';
    if (!file) return;
    setProblem('');
    if (!file.type.startsWith('image/')) return setProblem('Choose a picture file (PNG, JPEG, SVG or WebP).');
    if (file.size > MAX_BYTES) return setProblem('That picture is larger than 512 KB. Choose a smaller logo.');
    try {
      onValue(await readAsDataUri(file));
    } catch {
      setProblem('That file could not be read.');
    }
  };

  return (
    <div class="field span-all">
      <span class="field-label">Logo</span>
      <div class="btn-row">
        {value ? <img class="logo-preview" src={value} alt="Current logo" /> : <span class="muted small">No logo</span>}
        <label class="btn btn-secondary btn-sm">
          <Icon name="fa-upload" />
          <span>{value ? 'Replace logo' : 'Upload logo'}</span>
          <input type="file" accept="image/*" class="visually-hidden" onChange={choose} aria-label="Logo file" />
        </label>
        {value ? (
          <button type="button" class="btn btn-ghost btn-sm" onClick={() => onValue('')}>
            <Icon name="fa-trash" />
            <span>Remove logo</span>
          </button>
        ) : null}
      </div>
      <span class="field-hint">Stored with the settings when you save; shown on receipts and in the header.</span>
      <Notice kind="error">{problem}</Notice>
    </div>
  );
}
