// One message to one person: the channel, the recipient (a member found by name or number fills their phone;
// any number or e-mail address can be typed), the subject for an e-mail and the text. The Messages screen
// types the text; a receipt hands its own text in (fixedMessage) and the form shows only what it needs.
// Enter moves on to the next field and never sends from the text, where it starts a new line: Ctrl+Enter
// sends from anywhere in the form, as does the Send button.
import { useRef, useState } from 'preact/hooks';
import { BusyButton } from './busy_button.jsx';
import { Field, TextField } from './field.jsx';
import { MemberPicker } from './member_picker.jsx';
import { Notice } from './notice.jsx';
import { channelById, sendOn } from '../lib/send_message.js';
import { smsLength } from '../lib/sms_length.js';
import { ChannelChoice } from './channel_choice.jsx';

function MessageCount({ text, sms }) {
  const { length, parts, unicode } = smsLength(text);
  if (!sms) return <span class="field-hint message-count">{length} characters</span>;
  return (
    <span class="field-hint message-count">
      {length} characters · {parts} SMS{unicode ? ' (Unicode)' : ''}
    </span>
  );
}

function SendResult({ result }) {
  if (!result) return null;
  return (
    <Notice kind="ok" className="send-result">
      {result.text}
      {result.link ? (
        <>
          {' '}
          <a href={result.link} target="_blank" rel="noopener">
            Open WhatsApp
          </a>
        </>
      ) : null}
    </Notice>
  );
}

export function MessageForm({
  label,
  startChannel = 'sms',
  phone = '',
  subject = '',
  fixedMessage,
  sendLabel = 'Send',
  canSend = true,
  afterSend,
}) {
  const form = useRef(null);
  const [channelId, setChannelId] = useState(startChannel);
  const [to, setTo] = useState({ phone, email: '' });
  const [picked, setPicked] = useState(null);
  const [values, setValues] = useState({ subject, message: '' });
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const [result, setResult] = useState(null);
  const inFlight = useRef(false);
  const channel = channelById(channelId);
  const byEmail = !channel.byPhone;
  const recipient = byEmail ? to.email : to.phone;
  const message = fixedMessage ?? values.message;

  const setRecipient = (typed) => {
    setTo((current) => ({ ...current, [byEmail ? 'email' : 'phone']: typed }));
    setPicked(null);
  };
  const pickMember = (member) => {
    setTo((current) => ({ ...current, phone: member.phone }));
    setPicked(member);
  };

  const send = async (event) => {
    event.preventDefault();
    if (inFlight.current || !canSend) return;
    inFlight.current = true;
    setBusy(true);
    setError('');
    setResult(null);
    try {
      const outcome = await sendOn(channelId, { recipient, subject: values.subject, message });
      setResult(outcome);
      if (fixedMessage === undefined) {
        // The next message starts clean, so a second Send never repeats this one to the same person.
        setTo({ phone: '', email: '' });
        setPicked(null);
        setValues((current) => ({ ...current, message: '' }));
        form.current?.querySelector('input[role="combobox"], input[name="recipient"]')?.focus();
      }
    } catch (failure) {
      setError(failure.message);
    } finally {
      inFlight.current = false;
      setBusy(false);
      // A refused send may be logged too (MSpace's are), so whoever shows the log hears of every attempt.
      afterSend?.();
    }
  };

  const onKeyDown = (event) => {
    if (event.key !== 'Enter' || event.isComposing) return;
    if (event.ctrlKey || event.metaKey) {
      event.preventDefault();
      form.current.requestSubmit();
      return;
    }
    const field = event.target;
    if (field.tagName !== 'INPUT') return;
    // The member search takes Enter to pick the marked member: that Enter only moves on.
    const picking = event.defaultPrevented;
    event.preventDefault();
    const next = field.name === 'subject' ? ['message'] : ['subject', 'message'];
    const target = next.map((name) => form.current.querySelector(`[name="${name}"]`)).find(Boolean);
    if (target) target.focus();
    else if (!picking) form.current.requestSubmit();
  };

  return (
    <form class="form message-form" ref={form} onSubmit={send} onKeyDown={onKeyDown} aria-label={label}>
      <fieldset class="plain-fieldset grid" disabled={!canSend}>
        <ChannelChoice
          value={channelId}
          onValue={(id) => {
            setChannelId(id);
            setError('');
            setResult(null);
          }}
        />
        <div class="form-grid">
          {byEmail ? (
            <TextField
              label="E-mail address"
              type="email"
              name="recipient"
              value={to.email}
              onValue={setRecipient}
              autocomplete="off"
              placeholder="member@example.com"
            />
          ) : (
            <MemberPicker
              label="Recipient"
              value={to.phone}
              onValue={setRecipient}
              onPick={pickMember}
              hint={
                picked
                  ? `${picked.full_name} (${picked.member_no})`
                  : 'Find a member by name or number, or type a phone number'
              }
            />
          )}
          {byEmail ? (
            <TextField
              label="Subject"
              name="subject"
              value={values.subject}
              onValue={(text) => setValues((current) => ({ ...current, subject: text }))}
              autocomplete="off"
              placeholder="Leave blank for the usual notification subject"
            />
          ) : null}
          {fixedMessage === undefined ? (
            <Field label="Message" className="span-all">
              <textarea
                name="message"
                rows={4}
                value={values.message}
                onInput={(event) => {
                  const text = event.currentTarget.value;
                  setValues((current) => ({ ...current, message: text }));
                }}
              />
              <MessageCount text={values.message} sms={channelId === 'sms' || channelId === 'modem'} />
            </Field>
          ) : null}
        </div>
        <Notice kind="error">{error}</Notice>
        <SendResult result={result} />
        <div class="btn-row">
          <BusyButton busy={busy} icon="fa-paper-plane" busyText="Sending…" aria-keyshortcuts="Control+Enter">
            {sendLabel}
          </BusyButton>
          <span class="small muted hide-sm">
            <kbd>Ctrl</kbd> + <kbd>Enter</kbd> sends
          </span>
        </div>
      </fieldset>
    </form>
  );
}
