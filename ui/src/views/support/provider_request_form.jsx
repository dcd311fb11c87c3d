// Asks the vendor to add a messaging provider the club uses (an SMS gateway of its country, say). It goes
// as a support ticket, so it is kept and resent the same way.
import { useState } from 'preact/hooks';
import { requestProvider } from '../../api/support.js';
import { BusyButton } from '../../components/busy_button.jsx';
import { SelectField, TextField, formSetter } from '../../components/field.jsx';
import { Notice } from '../../components/notice.jsx';
import { useTicketSend } from './use_ticket_send.js';

const CHANNELS = ['SMS', 'Email', 'WhatsApp'];
const EMPTY = { channel: 'SMS', providerName: '', country: '', contact: '', notes: '' };

export function ProviderRequestForm({ businessName, afterSend }) {
  const [values, setValues] = useState(EMPTY);
  const set = formSetter(setValues);
  const request = useTicketSend(
    () => requestProvider({ ...values, businessName }),
    () => {
      setValues(EMPTY);
      afterSend();
    },
  );

  return (
    <form class="form" onSubmit={request.submit} aria-label="Ask for a provider">
      <div class="form-grid">
        <SelectField label="Channel" value={values.channel} onValue={set('channel')} options={CHANNELS} />
        <TextField label="Provider name" value={values.providerName} onValue={set('providerName')} autocomplete="off" />
        <TextField label="Country or region" value={values.country} onValue={set('country')} autocomplete="off" />
        <TextField
          label="Your contact"
          value={values.contact}
          onValue={set('contact')}
          autocomplete="off"
          hint="E-mail or phone"
        />
        <TextField label="Notes" value={values.notes} onValue={set('notes')} className="span-all" autocomplete="off" />
      </div>
      <Notice kind="error">{request.error}</Notice>
      {request.outcome ? <Notice kind={request.outcome.kind}>{request.outcome.text}</Notice> : null}
      <div class="btn-row">
        <BusyButton busy={request.busy} icon="fa-plug-circle-plus" busyText="Sending…" className="btn-secondary">
          Ask for this provider
        </BusyButton>
      </div>
    </form>
  );
}
