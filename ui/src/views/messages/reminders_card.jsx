// The renewal reminders card of the Messages screen: the settings, the run started from the desk and the log
// of what was sent. The settings form keeps its own draft across log reloads, so a run never wipes an edit.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { fetchReminders, saveReminderSettings } from '../../api/reminders.js';
import { CardTitle } from '../../components/headings.jsx';
import { Notice } from '../../components/notice.jsx';
import { usePermission } from '../../lib/staff_context.js';
import { hasChanges, useUnsavedGuard } from '../../lib/use_unsaved_guard.js';
import { ReminderLog } from './reminder_log.jsx';
import { ReminderRun } from './reminder_preview.jsx';
import { ReminderSettings } from './reminder_settings.jsx';

const SETTING_KEYS = ['enabled', 'channel', 'template', 'sendTime'];

const settingsOf = (settings) => ({
  enabled: settings?.enabled === true,
  channel: String(settings?.channel ?? 'sms'),
  template: String(settings?.template ?? ''),
  sendTime: String(settings?.sendTime ?? ''),
});

// The draft, the copy it was loaded or last saved as, and the save. save() answers true once saved and
// throws the server's refusal, which the form also shows.
function useReminderDraft() {
  const [baseline, setBaseline] = useState(null);
  const [draft, setDraft] = useState(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const [done, setDone] = useState('');
  const inFlight = useRef(false);
  const latest = useRef(draft);
  latest.current = draft;

  const take = useCallback((settings) => {
    const loaded = settingsOf(settings);
    setBaseline(loaded);
    setDraft(loaded);
  }, []);

  const save = useCallback(async () => {
    if (inFlight.current) throw new Error('The settings are being saved.');
    inFlight.current = true;
    setBusy(true);
    setError('');
    setDone('');
    const sent = latest.current;
    try {
      const reply = await saveReminderSettings(sent);
      const saved = settingsOf(reply.settings ?? sent);
      setBaseline(saved);
      // Whatever was typed during the save stays; only an untouched draft takes the server's copy.
      setDraft((current) => (current === sent ? saved : current));
      setDone('Reminder settings saved.');
      return true;
    } catch (failure) {
      setError(failure.message);
      throw failure;
    } finally {
      inFlight.current = false;
      setBusy(false);
    }
  }, []);

  const dirty = Boolean(draft && baseline && hasChanges(draft, baseline, SETTING_KEYS));
  const change = (next) => {
    setDraft(next);
    setDone('');
  };
  return { draft, dirty, take, change, save, busy, error, done };
}

export function RemindersCard() {
  const canManage = usePermission('canManageSettings');
  const [data, setData] = useState(null);
  const [loadError, setLoadError] = useState('');
  const settings = useReminderDraft();
  const { take } = settings;
  useUnsavedGuard(canManage && settings.dirty);

  const load = useCallback(
    (first) =>
      fetchReminders().then(
        (reply) => {
          setData(reply);
          setLoadError('');
          if (first) take(reply.settings);
        },
        (failure) => setLoadError(failure.message),
      ),
    [take],
  );
  useEffect(() => {
    load(true);
  }, [load]);

  const saveForm = {
    run: () => settings.save().catch(() => null),
    busy: settings.busy,
    error: settings.error,
    done: settings.done,
  };
  const saveFirst = async () => (settings.dirty ? settings.save() : false);

  return (
    <section class="card reminders" aria-labelledby="reminders-title">
      <div class="card-head">
        <CardTitle icon="fa-bell" id="reminders-title">
          Renewal reminders
        </CardTitle>
      </div>
      <Notice kind="error">{loadError}</Notice>
      {settings.draft ? (
        <>
          <ReminderSettings
            draft={settings.draft}
            onChange={settings.change}
            channels={Array.isArray(data?.channels) ? data.channels : []}
            alertDays={Number(data?.alertDays) || 0}
            lastRunDate={data?.lastRunDate ?? ''}
            canManage={canManage}
            save={saveForm}
          />
          {canManage ? <ReminderRun saveFirst={saveFirst} afterSend={() => load(false)} /> : null}
        </>
      ) : loadError ? null : (
        <p class="muted">Loading the reminder settings…</p>
      )}
      <h3 class="reminder-log-title">Reminder log</h3>
      <ReminderLog entries={data?.log} loading={!data && !loadError} />
    </section>
  );
}
