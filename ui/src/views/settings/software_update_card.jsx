// The program's version and the "Check for updates" button. The check runs in the background on the
// server, so the card shows the server's answer at once and then follows the update state in the info
// document for a little while, until the check has settled.
import { useState } from 'preact/hooks';
import { checkForUpdates } from '../../api/updates.js';
import { BusyButton } from '../../components/busy_button.jsx';
import { CardTitle } from '../../components/headings.jsx';
import { Notice } from '../../components/notice.jsx';
import { currentSuiteInfo, reloadSuiteInfo, useSuiteInfo, useSuiteInfoRefresh } from '../../lib/suite_info.js';

const FOLLOW_MS = 2000;
const FOLLOW_TIMES = 30;
const SETTLED = new Set(['up_to_date', 'offline', 'ready_to_restart']);

const STATUS_TEXT = {
  up_to_date: 'This is the latest version.',
  checking: 'Checking for updates…',
  offline: 'The update service could not be reached.',
  downloading: 'Downloading the update…',
  ready_to_restart: 'An update is ready: restart to install it.',
};

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function SoftwareUpdateCard() {
  useSuiteInfoRefresh();
  const { info } = useSuiteInfo();
  const update = info?.update;
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState('');
  const [error, setError] = useState('');

  const check = async () => {
    setBusy(true);
    setError('');
    try {
      const reply = await checkForUpdates();
      setMessage(reply.message || '');
      // The cycle starts a moment after the request; follow it until it lands on a settled state.
      for (let i = 0; i < FOLLOW_TIMES; i += 1) {
        await pause(FOLLOW_MS);
        await reloadSuiteInfo();
        if (i > 0 && SETTLED.has(currentSuiteInfo()?.update?.status)) break;
      }
    } catch (failure) {
      setError(failure.message);
    } finally {
      setBusy(false);
    }
  };

  return (
    <section class="card software-update" aria-labelledby="software-update-title">
      <div class="card-head">
        <CardTitle icon="fa-circle-up" id="software-update-title">
          Software version
        </CardTitle>
      </div>
      <p>
        Zevaro Fit <strong class="current-version">v{update?.currentVersion ?? ''}</strong>
        {update?.status ? (
          <span class="small muted update-status"> · {STATUS_TEXT[update.status] ?? update.status}</span>
        ) : null}
      </p>
      <Notice kind="info">{message}</Notice>
      <Notice kind="error">{error}</Notice>
      <div class="btn-row">
        <BusyButton type="button" busy={busy} busyText="Checking…" icon="fa-magnifying-glass" onClick={check}>
          Check for updates
        </BusyButton>
      </div>
    </section>
  );
}

