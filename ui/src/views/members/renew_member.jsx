// Renewal on a chosen plan (the member's own by default), ending on the receipt.
import { useState } from 'preact/hooks';
import { memberAction } from '../../api/club.js';
import { SelectField, formSetter } from '../../components/field.jsx';
import { Modal } from '../../components/modal.jsx';
import { Notice } from '../../components/notice.jsx';
import { ReceiptView } from '../../components/receipt_view.jsx';
import { useAction, useClub } from '../../lib/club_context.js';
import { daysLeftText } from '../../lib/format.js';
import { hasChanges, useUnsavedGuard } from '../../lib/use_unsaved_guard.js';
import { membershipPlans, planLabel } from './plan_options.js';
import { PAYMENT_DEFAULTS, PaymentFields } from '../../components/payment_fields.jsx';
import { FormFooter } from '../../components/form_footer.jsx';

export function RenewModal({ member, onClose }) {
  const { state, currency, notify } = useClub();
  const plans = membershipPlans(state.plans);
  const choices = plans.some((plan) => plan.id === member.plan_id)
    ? plans
    : [...state.plans.filter((plan) => plan.id === member.plan_id), ...plans];
  const [initial] = useState(() => ({
    plan_id: String(member.plan_id || plans[0]?.id || ''),
    ...PAYMENT_DEFAULTS,
  }));
  const [values, setValues] = useState(initial);
  const [done, setDone] = useState(null);
  useUnsavedGuard(!done && hasChanges(values, initial));
  const set = formSetter(setValues);
  const save = useAction(() =>
    memberAction({ member_id: member.id, action: 'renew', ...values, plan_id: Number(values.plan_id) || 0 }),
  );

  const submit = async (event) => {
    event.preventDefault();
    const reply = await save.run();
    if (reply) {
      setDone(reply);
      notify(`${reply.member.full_name} renewed until ${reply.member.expiry_date}.`);
    }
  };

  if (done) {
    return (
      <Modal title="Membership renewed" onClose={onClose}>
        <Notice kind="ok">
          {done.member.full_name} is now {done.member.status.toLowerCase()} until{' '}
          <strong>{done.member.expiry_date}</strong>.
        </Notice>
        {done.receipt_no ? <ReceiptView receiptKey={done.receipt_no} /> : null}
      </Modal>
    );
  }

  return (
    <Modal title={`Renew ${member.full_name}`} onClose={onClose}>
      <p class="muted">
        {member.member_no} · {member.plan_name} · expiry {member.expiry_date} ({daysLeftText(member.days_left)}). An
        early renewal adds to the current expiry; a late one starts today.
      </p>
      <form class="form" onSubmit={submit} aria-label="Renew membership">
        <SelectField
          label="Renewal plan"
          value={values.plan_id}
          onValue={set('plan_id')}
          options={choices.map((plan) => ({ value: String(plan.id), label: planLabel(plan, currency) }))}
        />
        <div class="form-grid">
          <PaymentFields values={values} set={set} />
        </div>
        <FormFooter action={save} label="Renew and take payment" icon="fa-rotate-right" />
      </form>
    </Modal>
  );
}
