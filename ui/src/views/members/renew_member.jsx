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
import { PAYMENT_DEFAULTS, PaymentFields, paymentOf } from '../../components/payment_fields.jsx';
import { FormFooter } from '../../components/form_footer.jsx';
import { LivePaymentStatus, useLiveCheckout } from '../../components/live_payment.jsx';
import { isLiveMethod } from '../../lib/live_payments.js';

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
  // The plan and payment travel together: a live payment renews on the plan it was started for.
  const save = useAction((renewal) => memberAction({ member_id: member.id, action: 'renew', ...renewal }));
  const live = useLiveCheckout();
  const plan = choices.find((candidate) => String(candidate.id) === values.plan_id);

  const renew = async (payment) => {
    const reply = await save.run(payment);
    if (reply) {
      setDone(reply);
      notify(`${reply.member.full_name} renewed until ${reply.member.expiry_date}.`);
    }
    return Boolean(reply);
  };

  const submit = async (event) => {
    event.preventDefault();
    if (live.active) return;
    const plan_id = Number(values.plan_id) || 0;
    if (!isLiveMethod(values.payment_method)) {
      await renew({ plan_id, ...paymentOf(values) });
      return;
    }
    live.begin({
      values,
      saleAmount: plan?.price ?? 0,
      knownPhone: member.phone ?? '',
      description: `Renewal: ${plan?.name ?? 'membership'} for ${member.full_name} (${member.member_no})`,
      onPaid: (reference, method) => {
        setValues((current) => ({ ...current, payment_method: method, reference_no: reference }));
        return renew({ plan_id, payment_method: method, reference_no: reference });
      },
    });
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
          <PaymentFields offersLive values={values} set={set} knownPhone={member.phone ?? ''} saleAmount={plan?.price ?? 0} />
        </div>
        <LivePaymentStatus live={live} />
        <FormFooter
          action={{ ...save, busy: save.busy || live.active }}
          busyText={live.active ? 'Waiting for the payment…' : undefined}
          label="Renew and take payment"
          icon="fa-rotate-right"
        />
      </form>
    </Modal>
  );
}
