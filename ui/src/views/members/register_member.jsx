// Registration: the member's details, plan and payment; it ends on the receipt, ready to print.
import { useRef, useState } from 'preact/hooks';
import { registerMember } from '../../api/club.js';
import { SelectField, TextField, formSetter } from '../../components/field.jsx';
import { Modal } from '../../components/modal.jsx';
import { Notice } from '../../components/notice.jsx';
import { ReceiptView } from '../../components/receipt_view.jsx';
import { useAction, useClub } from '../../lib/club_context.js';
import { todayIso } from '../../lib/format.js';
import { addDays, isPastDate } from '../../lib/past_date.js';
import { hasChanges, useUnsavedGuard } from '../../lib/use_unsaved_guard.js';
import { membershipPlans, planLabel } from './plan_options.js';
import { PAYMENT_DEFAULTS, PaymentFields, paymentOf } from '../../components/payment_fields.jsx';
import { FormFooter } from '../../components/form_footer.jsx';
import { LivePaymentStatus, useLiveCheckout } from '../../components/live_payment.jsx';
import { isLiveMethod } from '../../lib/live_payments.js';
import { useConfirmation } from '../../components/confirm_dialog.jsx';
import { PhoneOwnersWarning, phoneOwners } from './phone_owners.jsx';
import { openMemberProfile } from './profile/profile_address.js';

// A back-dated start is allowed (a member who paid last week), but the membership runs from that day, so the
// desk sees the expiry it leads to, and whether that is already behind.
function pastStartText(startDate, plan) {
  const length = plan && plan.duration_days >= 1 ? plan.duration_days : 30;
  const expiry = addDays(startDate, length);
  const over = isPastDate(expiry);
  return `The start date ${startDate} is already over: the membership counts from that day and ${
    over ? `ran out on ${expiry}, so the member starts out expired` : `runs out on ${expiry}`
  }.`;
}

export function RegisterMemberModal({ onClose }) {
  const { state, currency, notify } = useClub();
  const plans = membershipPlans(state.plans);
  const [initial] = useState(() => ({
    full_name: '',
    phone: '',
    plan_id: String(plans[0]?.id ?? ''),
    start_date: todayIso(),
    ...PAYMENT_DEFAULTS,
    locker_no: '',
    emergency_contact: '',
  }));
  const [values, setValues] = useState(initial);
  const [done, setDone] = useState(null);
  const set = formSetter(setValues);
  // The whole registration goes as it stood when sent: a live payment registers what it was started for.
  const save = useAction((registration) => registerMember(registration));
  const live = useLiveCheckout();
  const confirmation = useConfirmation();
  useUnsavedGuard(!done && hasChanges(values, initial));
  const plan = plans.find((candidate) => String(candidate.id) === values.plan_id);
  const pastStart = isPastDate(values.start_date) ? pastStartText(values.start_date, plan) : '';

  // The members already on the phone typed, kept with that phone: a changed phone drops the warning.
  const [owners, setOwners] = useState(null);
  const shownOwners = owners && owners.phone === values.phone.trim() ? owners.members : null;
  // The whole way from the press to the server (the phone check, the date question) counts as one send:
  // a second press meanwhile starts nothing.
  const sending = useRef(false);
  const [checking, setChecking] = useState(false);

  const register = async (registration) => {
    const reply = await save.run(registration);
    if (reply) {
      setDone(reply);
      notify(`${reply.member.full_name} registered as ${reply.member.member_no}.`);
    }
    return Boolean(reply);
  };

  const send = async (phoneAccepted) => {
    if (sending.current || live.active) return;
    sending.current = true;
    try {
      if (!phoneAccepted) {
        setChecking(true);
        const found = await phoneOwners(values.phone).finally(() => setChecking(false));
        if (found.length > 0) {
          setOwners({ phone: values.phone.trim(), members: found });
          return;
        }
      }
      if (
        pastStart &&
        !(await confirmation.ask({
          title: 'Start date in the past',
          body: <p>{pastStart} Register with this start date?</p>,
          confirmLabel: 'Register from this date',
          cancelLabel: 'Change the date',
        }))
      ) {
        return;
      }
      const { live_phone, live_amount, ...fields } = values;
      const registration = { ...fields, ...paymentOf(values), plan_id: Number(values.plan_id) || 0 };
      if (!isLiveMethod(values.payment_method)) {
        await register(registration);
        return;
      }
      live.begin({
        values,
        saleAmount: plan?.price ?? 0,
        knownPhone: values.phone,
        description: `Membership: ${plan?.name ?? 'plan'} for ${values.full_name.trim()}`,
        onPaid: (reference, method) => {
          setValues((current) => ({ ...current, payment_method: method, reference_no: reference }));
          return register({ ...registration, payment_method: method, reference_no: reference });
        },
      });
    } finally {
      sending.current = false;
    }
  };

  const submit = (event) => {
    event.preventDefault();
    send(false);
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
          {pastStart ? (
            <div class="span-all">
              <Notice kind="warn">{pastStart}</Notice>
            </div>
          ) : null}
          <PaymentFields
            offersLive
            values={values}
            set={set}
            hint="Left empty, the receipt number is used"
            knownPhone={values.phone}
            saleAmount={plan?.price ?? 0}
          />
          <TextField
            label="Emergency contact"
            value={values.emergency_contact}
            onValue={set('emergency_contact')}
            className="span-all"
            autocomplete="off"
            placeholder="Name and phone"
          />
        </div>
        {shownOwners ? (
          <PhoneOwnersWarning
            members={shownOwners}
            busy={save.busy}
            onOpen={(member) => {
              // Closed without charging; the profile opens once the form (and its leave warning) is gone.
              onClose();
              openMemberProfile(member.id);
            }}
            onRegisterAnyway={() => send(true)}
          />
        ) : null}
        <LivePaymentStatus live={live} />
        <FormFooter
          action={{ ...save, busy: save.busy || checking || live.active }}
          busyText={checking ? 'Checking the phone…' : live.active ? 'Waiting for the payment…' : undefined}
          label="Register and take payment"
          icon="fa-user-plus"
        />
      </form>
      {confirmation.dialog}
    </Modal>
  );
}
