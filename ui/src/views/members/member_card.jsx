// The member card: the check-in code as a QR code the desk can scan, printable on its own.
import QRCode from 'qrcode';
import { useEffect, useState } from 'preact/hooks';
import { StatusBadge } from '../../components/badge.jsx';
import { Icon } from '../../components/icon.jsx';
import { Modal } from '../../components/modal.jsx';
import { useClub } from '../../lib/club_context.js';

function printCard() {
  document.body.classList.add('printing-card');
  const done = () => {
    document.body.classList.remove('printing-card');
    window.removeEventListener('afterprint', done);
  };
  window.addEventListener('afterprint', done);
  window.print();
}

export function MemberCardModal({ member, onClose }) {
  const { state } = useClub();
  const [qr, setQr] = useState('');
  useEffect(() => {
    QRCode.toDataURL(member.nfc_qr_code, { errorCorrectionLevel: 'M', margin: 2, width: 400 }).then(setQr, () =>
      setQr(''),
    );
  }, [member.nfc_qr_code]);

  return (
    <Modal title="Member card" onClose={onClose}>
      <div class="member-card" aria-label={`Member card of ${member.full_name}`}>
        <strong>{state.settings.club_name}</strong>
        {qr ? <img class="qr" src={qr} alt={`QR code ${member.nfc_qr_code}`} /> : <div class="qr" />}
        <div class="code mono">{member.nfc_qr_code}</div>
        <div>
          <strong>{member.full_name}</strong>
          <div class="small muted">{member.member_no}</div>
        </div>
        <dl class="kv">
          <dt>Plan</dt>
          <dd>{member.plan_name}</dd>
          <dt>Valid until</dt>
          <dd>{member.expiry_date}</dd>
          <dt>Status</dt>
          <dd>
            <StatusBadge value={member.status} />
          </dd>
        </dl>
      </div>
      <div class="btn-row">
        <button type="button" class="btn" onClick={printCard}>
          <Icon name="fa-print" />
          <span>Print card</span>
        </button>
      </div>
    </Modal>
  );
}
