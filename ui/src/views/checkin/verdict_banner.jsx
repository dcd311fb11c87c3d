// The desk's verdict, large and in its colour: green granted, amber expiring, red expired or not found, blue
// frozen, teal day pass. The member's name, plan, expiry and days left sit under it.
import { Icon } from '../../components/icon.jsx';
import { daysLeftText, shortTime } from '../../lib/format.js';

const ICONS = {
  GRANTED: 'fa-circle-check',
  EXPIRING_SOON: 'fa-hourglass-half',
  EXPIRED: 'fa-circle-xmark',
  FROZEN: 'fa-snowflake',
  DAY_PASS: 'fa-ticket',
  NOT_FOUND: 'fa-circle-question',
};

export function VerdictBanner({ verdict, onShowReceipt }) {
  if (!verdict) {
    return (
      <div class="banner banner-idle" role="status" aria-live="polite">
        <Icon name="fa-qrcode" className="fa-2x" />
        <div>Scan a member card, or type a member number, phone or name and press Enter.</div>
      </div>
    );
  }
  const { status, message, member, checkin, receiptNo } = verdict;
  return (
    <div class={`banner banner-${status}`} role="status" aria-live="assertive" data-status={status}>
      <div class="banner-message">
        <Icon name={ICONS[status] || 'fa-circle-info'} />
        <span class="banner-text">{message}</span>
      </div>
      {member ? (
        <>
          <div class="banner-name">
            {member.full_name} <span class="small">({member.member_no})</span>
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
        </>
      ) : checkin ? (
        <div class="banner-name">{checkin.member_name}</div>
      ) : null}
      {checkin ? (
        <div class="banner-note">
          {shortTime(checkin.checkin_time)} · {checkin.method} · {checkin.notes}
        </div>
      ) : null}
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
