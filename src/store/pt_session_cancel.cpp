// Cancelling a booked PT session, with or without giving the client's money back.
#include "store/gym_fit_db.h"
#include "store/money_audit.h"
#include "store/row_reading.h"
#include "common/text.h"

// Checks the session, marks it cancelled and, if asked, refunds the linked payment, all in one
// transaction. A true result with refunded left empty means the session was cancelled without a
// refund.
bool TGymFitDB::CancelPTSession(int session_id, bool refund, const std::string& reason, TPTSessionRecord& session,
                                std::optional<TCorrectionOutcome>& refunded, std::string& error) {
  session = {};
  refunded.reset();
  error.clear();
  const bool written = InAllOrNothingTransaction([&] {
    {
      auto row = Prepared("SELECT * FROM pt_sessions WHERE id = :id;");
      row->bind(":id", session_id);
      if (session_id < 1 || !row->executeStep()) {
        error = "PT session not found.";
        return false;
      }
      ReadSessionRow(*row, session);
    }
    // Also keeps a second call from refunding the same booking again.
    if (session.status == "Cancelled") {
      error = "This PT session is already cancelled.";
      return false;
    }
    // A reason is required only when money goes back; a plain cancellation may leave it blank.
    if (refund && Trim(reason).empty()) {
      error = "Please give a reason for the correction.";
      return false;
    }
    {
      auto cancel = Prepared("UPDATE pt_sessions SET status = 'Cancelled' WHERE id = :id;");
      cancel->bind(":id", session.id);
      cancel->exec();
    }
    // Kept for the audit text, because the record handed back is switched to the new status next.
    const std::string status_before = session.status;
    session.status = "Cancelled";
    std::string details = "status: " + status_before + " -> Cancelled";
    if (!Trim(reason).empty()) details += "; reason: " + Trim(reason);
    if (!refund) {
      RecordAudit(NAuditAction::kPTCancellation, SessionAuditSubject(session), details + "; no refund");
      return true;
    }
    int payment_id = 0;
    {
      auto link = Prepared("SELECT payment_id FROM pt_session_payments WHERE session_id = :id;");
      link->bind(":id", session.id);
      if (link->executeStep()) payment_id = ColumnInt(*link, "payment_id");
    }
    // Bookings made before the booking's payment was remembered are cancelled without a refund.
    if (payment_id < 1) {
      RecordAudit(NAuditAction::kPTCancellation, SessionAuditSubject(session),
                  details + "; no refund: the booking's payment is not on record");
      return true;
    }
    TCorrectionOutcome outcome;
    // The session is already marked cancelled here, so a refused refund must return false for the
    // transaction to drop that change too.
    if (!WriteCorrection({std::to_string(payment_id), "refund", std::nullopt, reason}, outcome, error)) return false;
    RecordAudit(NAuditAction::kPTCancellation, SessionAuditSubject(session),
                details + "; refunded as " + outcome.correction.receipt_no);
    refunded = std::move(outcome);
    return true;
  });
  // The lambda may have filled session before failing, for instance when it was already cancelled,
  // so the caller gets an empty record instead.
  if (!written) {
    session = {};
    refunded.reset();
  }
  return written;
}
