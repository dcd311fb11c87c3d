// The Team sync screen: the room this desk shares with the staff's phones, automatic sync on or off, and a
// sync on demand that reports how many actions queued on the phones were merged. The stored passkey is
// never shown; the box is for a new one, and left blank the stored one is used.
import { useEffect, useState } from 'preact/hooks';
import { saveIntegrations } from '../../api/suite.js';
import { syncWithTeamNow } from '../../api/sync.js';
import { BusyButton } from '../../components/busy_button.jsx';
import { TextField } from '../../components/field.jsx';
import { CardTitle, ScreenHead } from '../../components/headings.jsx';
import { Notice } from '../../components/notice.jsx';
import { useAction } from '../../lib/club_context.js';
import { usePermission } from '../../lib/staff_context.js';
import { reloadSuiteInfo, useSuiteInfo } from '../../lib/suite_info.js';

// Shows the new choice at once and puts the stored one back when the save is refused.
function AutomaticSync({ view }) {
  const canChange = usePermission('canManageSettings');
  const stored = view.cloudSyncEnabled === true;
  const [enabled, setEnabled] = useState(stored);
  useEffect(() => setEnabled(stored), [stored]);
  const toggle = useAction(async (next) => {
    await saveIntegrations({ cloudSyncEnabled: next });
    await reloadSuiteInfo();
    return true;
  });
  const change = async (next) => {
    setEnabled(next);
    if (!(await toggle.run(next))) setEnabled(stored);
  };
  return (
    <div>
      <label class="check">
        <input
          type="checkbox"
          checked={enabled}
          disabled={!canChange || toggle.busy}
          onChange={(event) => change(event.currentTarget.checked)}
        />
        <span>Sync automatically every minute</span>
      </label>
      {canChange ? null : <p class="small muted">Turning automatic sync on or off needs the Settings permission.</p>}
      {toggle.error ? <Notice kind="error">{toggle.error}</Notice> : null}
    </div>
  );
}

function SyncCard({ view }) {
  const [room, setRoom] = useState(() => view.syncRoomCode ?? '');
  const [passkey, setPasskey] = useState('');
  const [done, setDone] = useState('');
  const sync = useAction(async () => {
    const reply = await syncWithTeamNow(room, passkey);
    await reloadSuiteInfo();
    return reply;
  });

  const submit = async (event) => {
    event.preventDefault();
    setDone('');
    const reply = await sync.run();
    if (reply) {
      setDone(reply.message);
      setRoom(reply.roomCode ?? room);
      setPasskey('');
    }
  };

  return (
    <section class="card" aria-labelledby="team-sync-title">
      <div class="card-head">
        <CardTitle icon="fa-people-arrows" id="team-sync-title">
          Team room
        </CardTitle>
      </div>
      <p class="muted">
        Staff away from the desk open Zevaro's team room page on their phones with this room code and passkey.
        They see the club as this desk last sent it and can queue check-ins and other desk actions; this desk merges
        them at each sync, through the same rules as the desk's own screens.
      </p>
      <form class="form-grid" aria-label="Team sync" onSubmit={submit}>
        <TextField
          label="Room code"
          hint="At least 4 characters; the same on every phone of the team"
          value={room}
          onValue={setRoom}
          autocomplete="off"
          spellcheck={false}
        />
        <TextField
          label="Room passkey"
          hint={
            view.syncPasskeyConfigured
              ? 'A passkey is saved; leave this blank to use it, or type a new one'
              : 'At least 4 characters'
          }
          type="password"
          autocomplete="new-password"
          placeholder={view.syncPasskeyConfigured ? 'Saved passkey' : ''}
          value={passkey}
          onValue={setPasskey}
        />
        <div class="btn-row span-all">
          <BusyButton busy={sync.busy} icon="fa-rotate" busyText="Syncing…">
            Sync now
          </BusyButton>
        </div>
      </form>
      {sync.error ? <Notice kind="error">{sync.error}</Notice> : null}
      {done && !sync.error ? <Notice kind="ok">{done}</Notice> : null}
      <p class="small muted" data-testid="last-sync">
        Last sync: {view.lastCloudSyncAt ? view.lastCloudSyncAt : 'never'}
      </p>
      <AutomaticSync view={view} />
    </section>
  );
}

export function TeamSyncPage() {
  const { info, error } = useSuiteInfo();
  useEffect(() => {
    reloadSuiteInfo();
  }, []);
  const view = info?.integrations;
  return (
    <div class="grid">
      <ScreenHead icon="fa-people-arrows" title="Team sync" />
      {view ? (
        <SyncCard view={view} />
      ) : error ? (
        <Notice kind="error">{error}</Notice>
      ) : (
        <p class="muted">Loading the team sync settings…</p>
      )}
    </div>
  );
}
