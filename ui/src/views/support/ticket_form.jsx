// A ticket to the vendor's support team: who is asking, how to answer them, and what they need.
import { useState } from 'preact/hooks';
import { sendSupportTicket } from '../../api/support.js';
import { BusyButton } from '../../components/busy_button.jsx';
import { Field, TextField, formSetter } from '../../components/field.jsx';
import { Notice } from '../../components/notice.jsx';
import { hasChanges, useUnsavedGuard } from '../../lib/use_unsaved_guard.js';
import { useTicketSend } from './use_ticket_send.js';

const EMPTY = { name: '', email: '', phone: '', subject: '', message: '' };

export function TicketForm({ startWith, afterSend }) {
  const [initial] = useState(() => ({ ...EMPTY, ...startWith }));
  const [values, setValues] = useState(initial);
  const set = formSetter(setValues);
  useUnsavedGuard(hasChanges(values, initial));
  const ticket = useTicketSend(
    () => sendSupportTicket(values),
    () => {
      // The sender stays filled in for the next ticket; the question goes.
      setValues((current) => ({ ...current, subject: '', message: '' }));
      afterSend();
    },
  );

  return (
    <form class="form" onSubmit={ticket.submit} aria-label="Support ticket">
      <div class="form-grid">
        <TextField label="Your name" value={values.name} onValue={set('name')} autocomplete="name" />
        <TextField label="E-mail" value={values.email} onValue={set('email')} type="email" autocomplete="email" />
        <TextField
          label="WhatsApp phone"
          value={values.phone}
          onValue={set('phone')}
          type="tel"
          autocomplete="tel"
          hint="E-mail or phone: how support answers you"
        />
        <TextField
          label="Subject"
          value={values.subject}
          onValue={set('subject')}
          autocomplete="off"
          placeholder="In-app support request"
        />
        <Field label="How can we help?" className="span-all">
          <textarea rows={5} value={values.message} onInput={(event) => set('message')(event.currentTarget.value)} />
        </Field>
      </div>
      <Notice kind="error">{ticket.error}</Notice>
      {ticket.outcome ? <Notice kind={ticket.outcome.kind}>{ticket.outcome.text}</Notice> : null}
      <div class="btn-row">
        <BusyButton busy={ticket.busy} icon="fa-paper-plane" busyText="Sending…">
          Send to support
        </BusyButton>
      </div>
    </form>
  );
}
