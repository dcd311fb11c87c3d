// Books a PT session and charges the client. The trainer's cut is shown before saving, worked out the way
// the server records it (fee × commission, rounded to cents).
import { useState } from 'preact/hooks';
import { savePtSession } from '../../api/club.js';
import { SelectField, TextField, formSetter } from '../../components/field.jsx';
import { ReceiptModal } from '../../components/receipt_modal.jsx';
import { useAction, useClub } from '../../lib/club_context.js';
import { formatMoney, todayIso } from '../../lib/format.js';
import { CardTitle } from '../../components/headings.jsx';
import { PAYMENT_DEFAULTS, PaymentFields } from '../../components/payment_fields.jsx';
import { FormFooter } from '../../components/form_footer.jsx';
import { useConfirmation } from '../../components/confirm_dialog.jsx';
import { isPastDate } from '../../lib/past_date.js';
import { hasChanges, useUnsavedGuard } from '../../lib/use_unsaved_guard.js';
import { MemberPicker } from '../../components/member_picker.jsx';

const cents = (value) => Math.round(value * 100) / 100;
// The fields a person types; the trainer choice alone is not worth a warning when leaving.
const TYPED = ['member_name', 'session_date', 'fee', 'payment_method', 'reference_no', 'notes'];

export function BookSessionForm() {
  const { state, currency, notify } = useClub();
  const trainers = state.trainers.filter((trainer) => trainer.active);
  const blank = () => ({
    trainer_id: String(trainers[0]?.id ?? ''),
    member_name: '',
    session_date: todayIso(),
    fee: '',
    ...PAYMENT_DEFAULTS,
    notes: '',
  });
  const [values, setValues] = useState(blank);
  const [receipt, setReceipt] = useState('');
  const set = formSetter(setValues);
  const trainer = state.trainers.find((candidate) => String(candidate.id) === values.trainer_id);
  const fee = Number(values.fee) || 0;
  const cut = trainer ? cents((fee * trainer.commission_pct) / 100) : 0;
  const save = useAction(() =>
    savePtSession({ ...values, trainer_id: Number(values.trainer_id) || 0, fee, status: 'Scheduled' }),
  );

  const confirmation = useConfirmation();
  useUnsavedGuard(hasChanges(values, blank(), TYPED));

  const submit = async (event) => {
    event.preventDefault();
    // A session already held can be entered afterwards; a wrong date picked by mistake should not slip by.
    const pastDate = isPastDate(values.session_date) && values.session_date;
    if (
      pastDate &&
      !(await confirmation.ask({
        title: 'Session date in the past',
        body: (
          <p>The session date {pastDate} is already over. Book the session on that day and take the payment now?</p>
        ),
        confirmLabel: 'Book for this date',
        cancelLabel: 'Change the date',
      }))
    ) {
      return;
    }
    const reply = await save.run();
    if (reply) {
      notify(`PT session booked for ${reply.session.member_name} with ${reply.session.trainer_name}.`);
      setValues(blank());
      if (reply.receipt_no) setReceipt(reply.receipt_no);
    }
  };

  return (
    <section class="card" aria-labelledby="book-title">
      <div class="card-head">
        <CardTitle icon="fa-calendar-plus" id="book-title">
          Book a PT session
        </CardTitle>
      </div>
      <form class="form" onSubmit={submit} aria-label="Book a PT session">
        <SelectField
          label="Trainer"
          value={values.trainer_id}
          onValue={set('trainer_id')}
          options={[
            { value: '', label: trainers.length ? 'Choose a trainer…' : 'No active trainer yet' },
            ...trainers.map((t) => ({ value: String(t.id), label: `${t.full_name} (${t.commission_pct}%)` })),
          ]}
        />
        <div class="form-grid">
          <MemberPicker label="Client name" value={values.member_name} onValue={set('member_name')} />
          <TextField label="Session date" value={values.session_date} onValue={set('session_date')} type="date" />
          <TextField
            label="Session fee"
            value={values.fee}
            onValue={set('fee')}
            type="number"
            min="0"
            step="0.01"
            inputMode="decimal"
          />
          <PaymentFields values={values} set={set} />
          <TextField label="Notes" value={values.notes} onValue={set('notes')} autocomplete="off" />
        </div>
        <div class="summary-line" aria-live="polite">
          <span>Trainer cut{trainer ? ` (${trainer.commission_pct}%)` : ''}</span>
          <strong data-testid="trainer-cut">{formatMoney(cut, currency)}</strong>
        </div>
        <div class="summary-line">
          <span>Club keeps</span>
          <strong>{formatMoney(cents(fee - cut), currency)}</strong>
        </div>
        <FormFooter action={save} label="Book and take payment" icon="fa-calendar-check" busyText="Booking…" />
      </form>
      {confirmation.dialog}
      {receipt ? <ReceiptModal receiptKey={receipt} title="PT session receipt" onClose={() => setReceipt('')} /> : null}
    </section>
  );
}
