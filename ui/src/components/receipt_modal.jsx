// A receipt in a dialog, with anything the caller puts above it (a confirmation, say).
import { Modal } from './modal.jsx';
import { ReceiptView } from './receipt_view.jsx';

export function ReceiptModal({ receiptKey, title, onClose, children }) {
  return (
    <Modal title={title || `Receipt ${receiptKey}`} onClose={onClose}>
      {children}
      <ReceiptView receiptKey={receiptKey} />
    </Modal>
  );
}
