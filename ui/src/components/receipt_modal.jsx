// A receipt in a dialog, with anything the caller puts above it (a confirmation, say).
import { Modal } from './modal.jsx';
import { ReceiptView } from './receipt_view.jsx';

// kind: "payment" (one payment's receipt) or "till" (a till sale's, all its lines); phone: the member's, for
// sending the receipt, when the caller knows it.
export function ReceiptModal({ receiptKey, kind, title, phone, onClose, children }) {
  return (
    <Modal title={title || `Receipt ${receiptKey}`} onClose={onClose}>
      {children}
      <ReceiptView receiptKey={receiptKey} kind={kind} phone={phone} />
    </Modal>
  );
}
