// The banner across the top of every screen once a verified update is staged: its version, its release
// notes on request, and the restart that installs it. The restart stops the program, so the banner waits
// for the server to go and come back, then loads the page again (now served by the new version).
import { useState } from 'preact/hooks';
import { restartToUpdate, serverAnswers } from '../../api/updates.js';
import { BusyButton } from '../../components/busy_button.jsx';
import { Icon } from '../../components/icon.jsx';
import { Notice } from '../../components/notice.jsx';
import { useSuiteInfo } from '../../lib/suite_info.js';

const POLL_MS = 1000;
// Long enough for the old program to stop and the new one to start; after it the page reloads regardless.
const GIVE_UP_MS = 90_000;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function reloadWhenBack() {
  const until = Date.now() + GIVE_UP_MS;
  let wentAway = false;
  while (Date.now() < until) {
    await pause(POLL_MS);
    const up = await serverAnswers();
    if (!up) wentAway = true;
    else if (wentAway) break;
  }
  window.location.reload();
}

export function UpdateBanner() {
  const { info } = useSuiteInfo();
  const update = info?.update;
  const [restarting, setRestarting] = useState(false);
  const [error, setError] = useState('');
  if (!update?.readyToRestart && !restarting) return null;

  const restart = async () => {
    setError('');
    setRestarting(true);
    try {
      await restartToUpdate();
    } catch (failure) {
      // The program may stop before its answer arrives; only a refusal with a message is an error.
      if (failure?.status) {
        setRestarting(false);
        setError(failure.message);
        return;
      }
    }
    reloadWhenBack();
  };

  const notes = String(update?.releaseNotes ?? '').trim();
  return (
    <section class="update-banner" role="status" aria-label="Update ready">
      <Icon name="fa-circle-up" />
      <div class="update-banner-text">
        <strong>Update v{update?.latestVersion} ready</strong>
        {notes ? (
          <details class="update-notes">
            <summary>Release notes</summary>
            <p>{notes}</p>
          </details>
        ) : null}
        <Notice kind="error">{error}</Notice>
      </div>
      <BusyButton
        type="button"
        busy={restarting}
        busyText="Restarting…"
        icon="fa-rotate"
        className="btn-sm"
        onClick={restart}
      >
        Restart to update
      </BusyButton>
    </section>
  );
}
