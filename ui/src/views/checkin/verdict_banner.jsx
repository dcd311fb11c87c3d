// The desk's verdict, large and in its colour: green granted, amber expiring, red expired or not found, blue
// frozen, teal day pass. The member's name, plan, expiry and days left sit under it, a warning when the same
// member was let in minutes ago, and for a lapsing or lapsed membership the two ways on: renew, or a day pass.
// The member's photo sits beside the name in a box of fixed size, so the banner shows at once and does not
// move when the picture arrives (or when there is none); the name opens the member's profile.
import { Icon } from '../../components/icon.jsx';
import { MemberPhoto } from '../../components/member_photo.jsx';
import { daysLeftText, shortTime } from '../../lib/format.js';

const ICONS = {
  GRANTED: 'fa-circle-check',
  EXPIRING_SOON: 'fa-hourglass-half',
  EXPIRED: 'fa-circle-xmark',
  FROZEN: 'fa-snowflake',
  DAY_PASS: 'fa-ticket',
  NOT_FOUND: 'fa-circle-question',
};

const OFFERS_WAYS_ON = ['EXPIRED', 'EXPIRING_SOON'];

function RepeatWarning({ repeat }) {
  const ago = repeat.minutes < 1 ? 'less than a minute ago' : `${repeat.minutes} min ago`;
  return (
    <div class="banner-repeat">
      <Icon name="fa-triangle-exclamation" />
      <span>
        Already checked in at {repeat.time} ({ago})
      </span>
    </div>
  );
}

function WaysOn({ member, onRenew, onDayPass }) {
  return (
    <div class="btn-row banner-actions">
      <button type="button" class="btn" onClick={() => onRenew(member)}>
        <Icon name="fa-rotate-right" />
        <span>Renew</span>
      </button>
      <button type="button" class="btn" onClick={() => onDayPass(member)}>
        <Icon name="fa-ticket" />
        <span>Day pass</span>
      </button>
    </div>
  );
}

function MemberLines({ member, onProfile }) {
  return (
    <div class="banner-member">
      <MemberPhoto memberId={member.id} name={member.full_name} className="banner-photo" />
      <div class="banner-who">
        <div class="banner-name">
          <button type="button" class="link-button" onClick={() => onProfile(member)} title="Open the member's profile">
            {member.full_name} <span class="small">({member.member_no})</span>
          </button>
        </div>
        <div class="banner-facts">
          <span>
            Plan: <strong>{member.plan_name || '—'}</strong>
          </span>
          <span>
            Expiry: <strong>{member.expiry_date || '—'}</strong>
          </span>
          <span>
            <strong>{daysLeftText(member.days_left)}</strong>
          </span>
          <span>
            Visits: <strong>{member.total_checkins}</strong>
          </span>
        </div>
      </div>
    </div>
  );
}

export function VerdictBanner({ verdict, onShowReceipt, onRenew, onDayPass, onProfile }) {
  if (!verdict) {
    return (
      <div class="banner banner-idle" role="status" aria-live="polite">
        <Icon name="fa-qrcode" className="fa-2x" />
        <div>Scan a member card, or type a member number, phone or name and press Enter.</div>
      </div>
    );
  }
  const { status, message, member, checkin, receiptNo, repeat } = verdict;
  return (
    <div class={`banner banner-${status}`} role="status" aria-live="assertive" data-status={status}>
      <div class="banner-message">
        <Icon name={ICONS[status] || 'fa-circle-info'} />
        <span class="banner-text">{message}</span>
      </div>
      {repeat ? <RepeatWarning repeat={repeat} /> : null}
      {member ? (
        <MemberLines member={member} onProfile={onProfile} />
      ) : checkin ? (
        <div class="banner-name">{checkin.member_name}</div>
      ) : null}
      {checkin ? (
        <div class="banner-note">
          {shortTime(checkin.checkin_time)} · {checkin.method} · {checkin.notes}
        </div>
      ) : null}
      {member && OFFERS_WAYS_ON.includes(status) ? <WaysOn member={member} onRenew={onRenew} onDayPass={onDayPass} /> : null}
      {receiptNo ? (
        <div>
          <button type="button" class="btn btn-sm" onClick={() => onShowReceipt(receiptNo)}>
            <Icon name="fa-receipt" />
            <span>Receipt {receiptNo}</span>
          </button>
        </div>
      ) : null}
    </div>
  );
}
