// The cloud-drive folders found on the desk PC (Google Drive, OneDrive, Dropbox…), offered as the second
// folder: a press puts the drive's suggested backup folder in the field.
import { Icon } from '../../../components/icon.jsx';

export function CloudDrives({ drives, chosen, onChoose }) {
  if (drives.length === 0) {
    return <span class="field-hint">No cloud-drive folder was found on this PC.</span>;
  }
  return (
    <div class="cloud-drives">
      <span class="field-hint">Cloud drives on this PC:</span>
      <div class="chips" role="group" aria-label="Cloud drives on this PC">
        {drives.map((drive) => (
          <button
            type="button"
            class="chip"
            key={drive.path}
            title={drive.path}
            aria-pressed={chosen === drive.path ? 'true' : 'false'}
            onClick={() => onChoose(drive.path)}
          >
            <Icon name="fa-cloud" />
            <span>{drive.name}</span>
          </button>
        ))}
      </div>
    </div>
  );
}
