// Registration: the member's details, plan and payment; it ends on the receipt, ready to print.
import { useState } from 'preact/hooks';
import { registerMember } from '../../api/club.js';
import { SelectField, TextField, formSetter } from '../../components/field.jsx';
import { Modal } from '../../components/modal.jsx';
import { Notice } from '../../components/notice.jsx';
import { ReceiptView } from '../../components/receipt_view.jsx';
import { useAction, useClub } from '../../lib/club_context.js';
import { todayIso } from '../../lib/format.js';
import { membershipPlans, planLabel } from './plan_options.js';
import { PaymentFields } from '../../components/payment_fields.jsx';
import { FormFooter } from '../../components/form_footer.jsx';

export function RegisterMemberModal({ onClose }) {
  const { state, currency, notify } = useClub();
  const plans = membershipPlans(state.plans);
  const [values, setValues] = useState({
    full_name: '',
    phone: '',
    plan_id: String(plans[0]?.id ?? ''),
    start_date: todayIso(),
    payment_method: 'M-Pesa',
    reference_no: '',
    locker_no: '',
    emergency_contact: '',
  });
  const [done, setDone] = useState(null);
  const set = formSetter(setValues);
  const save = useAction(() => registerMember({ ...values, plan_id: Number(values.plan_id) || 0 }));

  const submit = async (event) => {
    event.preventDefault();
    const reply = await save.run();
    if (reply) {
      setDone(reply);
      notify(`${reply.member.full_name} registered as ${reply.member.member_no}.`);
    }
  };

  if (done) {
    return (
      <Modal title="Member registered" onClose={onClose}>
        <Notice kind="ok">
          {done.member.full_name} is member <strong>{done.member.member_no}</strong> (check-in code{' '}
          {done.member.nfc_qr_code}), valid until {done.member.expiry_date}.
        </Notice>
        <ReceiptView receiptKey={done.receipt_no} />
      </Modal>
    );
  }

  return (
    <Modal title="Register a member" onClose={onClose}>
      <form class="form" onSubmit={submit} aria-label="Register a member">
        {plans.length === 0 ? (
          <Notice kind="warn">
            There is no active membership plan yet. <a href="#/catalogue">Create one under Plans &amp; stock</a> first.
          </Notice>
        ) : null}
        <div class="form-grid">
          <TextField label="Full name" value={values.full_name} onValue={set('full_name')} autocomplete="off" />
          <TextField label="Phone" value={values.phone} onValue={set('phone')} type="tel" autocomplete="off" />
          <SelectField
            label="Membership plan"
            value={values.plan_id}
            onValue={set('plan_id')}
            options={plans.map((plan) => ({ value: String(plan.id), label: planLabel(plan, currency) }))}
            className="span-all"
          />
          <TextField label="Start date" value={values.start_date} onValue={set('start_date')} type="date" />
          <TextField label="Locker number" value={values.locker_no} onValue={set('locker_no')} autocomplete="off" />
          <PaymentFields values={values} set={set} hint="Left empty, the receipt number is used" />
          <TextField
            label="Emergency contact"
            value={values.emergency_contact}
            onValue={set('emergency_contact')}
            className="span-all"
            autocomplete="off"
            placeholder="Name and phone"
          />
        </div>
        <FormFooter action={save} label="Register and take payment" icon="fa-user-plus" />
      </form>
    </Modal>
  );
}
