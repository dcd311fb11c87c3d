// The audit trail's words for the money desk: sales, PT bookings and cancellations, voids and refunds.
#pragma once

#include <string>

#include "store/audit_trail.h"
#include "store/records.h"

namespace NAuditAction {
inline constexpr const char* kSale = "Sale";
inline constexpr const char* kTillSale = "Till sale";
inline constexpr const char* kPTBooking = "PT booking";
inline constexpr const char* kPTCancellation = "PT cancellation";
inline constexpr const char* kVoid = "Void";
inline constexpr const char* kRefund = "Refund";
}  // namespace NAuditAction

// How the trail names a payment that is corrected: "GF-PAY-004 (Amina Njeri)".
inline std::string PaymentAuditSubject(const TPaymentRecord& payment) {
  return payment.receipt_no + " (" + payment.member_name + ")";
}

// How the trail names a PT session: "PT #3 (Amina Njeri with Coach Otieno, 2025-06-12)".
inline std::string SessionAuditSubject(const TPTSessionRecord& session) {
  return "PT #" + std::to_string(session.id) + " (" + session.member_name + " with " + session.trainer_name + ", " +
         session.session_date + ")";
}
