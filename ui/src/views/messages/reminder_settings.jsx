// The renewal reminder settings: the opt-in switch, the channel, the template with its field chips and a
// sample filled in for a made-up member, and the daily send time. Staff without the Settings permission see
// them and cannot change them, as the server's gate would refuse the save anyway.
import { useLayoutEffect, useRef } from 'preact/hooks';
import { BusyButton } from '../../components/busy_button.jsx';
import { Field, SelectField } from '../../components/field.jsx';
import { Notice } from '../../components/notice.jsx';
import { daysFromToday } from '../../lib/format.js';
import { REMINDER_FIELDS, reminderChannelLabel, renderReminderText } from '../../lib/reminder_text.js';
import { smsLength } from '../../lib/sms_length.js';

const SAMPLE_DAYS_LEFT = 3;
const sampleMember = () => ({
  fullName: 'Jane Wanjiru',
  plan: 'Monthly Gold',
  expiryDate: daysFromToday(SAMPLE_DAYS_LEFT),
  daysLeft: SAMPLE_DAYS_LEFT,
});

function SampleMessage({ template, bySms }) {
  // The server keeps the template without its outer blanks, so the sample does too.
  const text = renderReminderText(template.trim(), sampleMember());
  const { length, parts, unicode } = smsLength(text);
  return (
    <div class="field span-all reminder-sample">
      <span class="field-label" id="reminder-sample-label">
        Sample for Jane Wanjiru (Monthly Gold, {SAMPLE_DAYS_LEFT} days left)
      </span>
      <output class="reminder-sample-text" aria-labelledby="reminder-sample-label">
        {text || <span class="muted">(empty message)</span>}
      </output>
      <span class="field-hint">
        {length} characters{bySms ? ` · ${parts} SMS${unicode ? ' (Unicode)' : ''}` : ''}
      </span>
    </div>
  );
}

// The template box with a chip per field: a chip puts its field where the cursor stands (or over the
// selection) and the cursor goes on after it, so a field can be placed without typing its braces.
function TemplateField({ value, onValue }) {
  const box = useRef(null);
  const caret = useRef(null);
  useLayoutEffect(() => {
    if (caret.current === null || !box.current) return;
    box.current.focus();
    box.current.setSelectionRange(caret.current, caret.current);
    caret.current = null;
  });

  const insert = (name) => {
    const field = box.current;
    const start = field ? field.selectionStart : value.length;
    const end = field ? field.selectionEnd : value.length;
    const token = `{${name}}`;
    caret.current = start + token.length;
    onValue(value.slice(0, start) + token + value.slice(end));
  };

  return (
    <div class="field span-all">
      <label class="field-label" for="reminder-template">
        Message template
      </label>
      <textarea
        id="reminder-template"
        ref={box}
        name="template"
        rows={4}
        value={value}
        onInput={(event) => onValue(event.currentTarget.value)}
        aria-describedby="reminder-template-hint"
      />
      <div class="chips reminder-chips" role="group" aria-label="Insert a field">
        {REMINDER_FIELDS.map((field) => (
          <button
            type="button"
            class="chip"
            key={field.name}
            title={`Insert the member's ${field.label}`}
            onClick={() => insert(field.name)}
          >
            {`{${field.name}}`}
          </button>
        ))}
      </div>
      <span class="field-hint" id="reminder-template-hint">
        The fields are filled in for each member; any other text is sent as written.
      </span>
    </div>
  );
}

export function ReminderSettings({ draft, onChange, channels, alertDays, lastRunDate, canManage, save }) {
  const set = (key) => (value) => onChange({ ...draft, [key]: value });
  const submit = (event) => {
    event.preventDefault();
    if (canManage) save.run();
  };
  const channelOptions = (channels.length ? channels : [draft.channel]).map((id) => ({
    value: id,
    label: reminderChannelLabel(id),
  }));

  return (
    <form class="form reminder-settings" onSubmit={submit} aria-label="Reminder settings">
      {canManage ? null : (
        <Notice kind="info">Changing renewal reminders needs the Settings permission.</Notice>
      )}
      <p class="small muted">
        Once a day, members whose plan ends within {alertDays} day{alertDays === 1 ? '' : 's'} (the expiry alert
        in Settings) get this message, and again once on the day after it ends. Nobody gets the same reminder
        twice.
      </p>
      <fieldset class="plain-fieldset grid" disabled={!canManage}>
        <label class="check">
          <input
            type="checkbox"
            role="switch"
            name="enabled"
            checked={draft.enabled}
            onChange={(event) => set('enabled')(event.currentTarget.checked)}
          />
          <span>Send renewal reminders</span>
        </label>
        <div class="form-grid">
          <SelectField
            label="Channel"
            name="channel"
            value={draft.channel}
            onValue={set('channel')}
            options={channelOptions}
          />
          <Field
            label="Daily send time"
            hint={lastRunDate ? `Last daily run: ${lastRunDate}` : 'No daily run yet.'}
          >
            <input
              type="time"
              name="sendTime"
              value={draft.sendTime}
              onInput={(event) => set('sendTime')(event.currentTarget.value)}
            />
          </Field>
          <TemplateField value={draft.template} onValue={set('template')} />
          <SampleMessage template={draft.template} bySms={draft.channel !== 'whatsapp'} />
        </div>
      </fieldset>
      {canManage ? (
        <>
          <Notice kind="error">{save.error}</Notice>
          <Notice kind="ok">{save.done}</Notice>
          <div class="btn-row">
            <BusyButton busy={save.busy} icon="fa-floppy-disk">
              Save reminder settings
            </BusyButton>
          </div>
        </>
      ) : null}
    </form>
  );
}
