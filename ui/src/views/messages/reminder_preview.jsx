// "Send reminders now": first the list of who a run would message today, with the exact text each gets, then
// the run itself on the desk's word. The preview is built from the saved settings, so unsaved changes are
// saved before it is asked for (and the desk is told). A run can take several seconds a member: the button
// shows its work and a second press sends nothing.
import { useEffect, useRef, useState } from 'preact/hooks';
import { previewReminders, sendRemindersNow } from '../../api/reminders.js';
import { BusyButton } from '../../components/busy_button.jsx';
import { EmptyRow } from '../../components/empty_row.jsx';
import { Icon } from '../../components/icon.jsx';
import { Notice } from '../../components/notice.jsx';
import { plural } from '../../lib/format.js';
import { reminderChannelLabel, reminderKindText } from '../../lib/reminder_text.js';

function DueTable({ due }) {
  return (
    <div class="table-wrap">
      <table class="data stack reminder-due" aria-label="Reminders due">
        <thead>
          <tr>
            <th>Member</th>
            <th>Phone</th>
            <th>Plan</th>
            <th>Expiry</th>
            <th>Reminder</th>
            <th>Message</th>
          </tr>
        </thead>
        <tbody>
          {due.length === 0 ? <EmptyRow columns={6}>Nobody is due a reminder today.</EmptyRow> : null}
          {due.map((row) => (
            <tr key={`${row.memberId}-${row.kind}`}>
              <td>
                <strong>{row.name}</strong> <span class="muted small nowrap">{row.memberNo}</span>
              </td>
              <td class="nowrap" data-label="Phone">
                {row.phone}
              </td>
              <td data-label="Plan">{row.plan}</td>
              <td class="nowrap" data-label="Expires">
                {row.expiryDate}
              </td>
              <td>
                <span class={`badge badge-${row.kind === 'after' ? 'bad' : 'warn'}`}>
                  {reminderKindText(row.kind, row.daysLeft)}
                </span>
              </td>
              <td class="reminder-message">{row.message}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

function RunResult({ result }) {
  if (!result) return null;
  const failures = (result.results ?? []).filter((row) => row.status !== 'sent');
  const sent = Number(result.sent) || 0;
  const failed = Number(result.failed) || 0;
  const summary =
    sent + failed === 0 ? 'Nobody was due a reminder.' : `${plural(sent, 'reminder')} sent, ${failed} failed.`;
  return (
    <Notice kind={failed > 0 ? 'warn' : 'ok'} className="reminder-result">
      <p>{summary}</p>
      {failures.length ? (
        <ul class="reminder-failures" aria-label="Reminders not sent">
          {failures.map((row, index) => (
            <li key={`${row.memberNo}-${index}`}>
              <strong>{row.name}</strong> ({row.memberNo}): {row.detail || 'not sent'}
            </li>
          ))}
        </ul>
      ) : null}
    </Notice>
  );
}

// saveFirst() saves unsaved settings: it answers true when it saved, false when nothing needed saving, and
// throws the server's refusal.
export function ReminderRun({ saveFirst, afterSend }) {
  const [preview, setPreview] = useState(null);
  const [savedFirst, setSavedFirst] = useState(false);
  const [loading, setLoading] = useState(false);
  const [sending, setSending] = useState(false);
  const [error, setError] = useState('');
  const [result, setResult] = useState(null);
  const inFlight = useRef(false);
  const heading = useRef(null);
  const box = useRef(null);
  const backToStart = useRef(false);

  // The list takes the keyboard's focus when it opens, so the next Tab reaches "Send" without a search; a
  // cancelled list hands it back to the button that opened it.
  useEffect(() => {
    if (preview) heading.current?.focus();
    else if (backToStart.current) box.current?.querySelector('button')?.focus();
    backToStart.current = false;
  }, [preview]);

  const openPreview = async () => {
    if (inFlight.current) return;
    inFlight.current = true;
    setLoading(true);
    setError('');
    setResult(null);
    try {
      let saved;
      try {
        saved = await saveFirst();
      } catch {
        // The form shows the server's refusal beside the field; here only why no list opened.
        setError('The settings above could not be saved, so no list was made.');
        return;
      }
      setSavedFirst(saved === true);
      setPreview(await previewReminders());
    } catch (failure) {
      setError(failure.message);
    } finally {
      inFlight.current = false;
      setLoading(false);
    }
  };

  const close = () => {
    setPreview(null);
    setError('');
    backToStart.current = true;
  };

  const send = async () => {
    if (inFlight.current) return;
    inFlight.current = true;
    setSending(true);
    setError('');
    try {
      setResult(await sendRemindersNow());
      setPreview(null);
    } catch (failure) {
      setError(failure.message);
    } finally {
      inFlight.current = false;
      setSending(false);
      // Whatever came of it, the log shows what was tried.
      afterSend?.();
    }
  };

  const due = preview?.due ?? [];
  return (
    <div class="reminder-run" ref={box} aria-busy={loading || sending ? 'true' : 'false'}>
      {preview ? null : (
        <div class="btn-row">
          <BusyButton
            type="button"
            className="btn-secondary"
            icon="fa-paper-plane"
            busy={loading}
            busyText="Finding who is due…"
            onClick={openPreview}
          >
            Send reminders now
          </BusyButton>
        </div>
      )}
      <Notice kind="error">{error}</Notice>
      <RunResult result={result} />
      {preview ? (
        <section class="reminder-preview" aria-labelledby="reminder-preview-title">
          <h3 id="reminder-preview-title" tabIndex={-1} ref={heading}>
            <Icon name="fa-list-ul" /> Due on {preview.date}, by {reminderChannelLabel(preview.channel)}
          </h3>
          {savedFirst ? <Notice kind="info">Your changes to the settings were saved first.</Notice> : null}
          <DueTable due={due} />
          <div class="btn-row">
            {due.length ? (
              <BusyButton
                type="button"
                icon="fa-paper-plane"
                busy={sending}
                busyText="Sending reminders…"
                onClick={send}
              >
                {`Send ${plural(due.length, 'reminder')}`}
              </BusyButton>
            ) : null}
            <button type="button" class="btn btn-ghost" onClick={close} disabled={sending}>
              {due.length ? 'Cancel' : 'Close'}
            </button>
          </div>
        </section>
      ) : null}
    </div>
  );
}
