// How the audit trail names a payment: "KES 3,000.00 by M-Pesa, GF-PAY-001".
#pragma once

#include <string>

#include "store/gym_fit_db.h"

inline std::string PaymentAuditNote(const TPaymentRecord& payment, const TGymSettings& settings) {
  return TGymFitDB::FormatMoney(payment.amount, settings.currency) + " by " + payment.payment_method + ", " +
         payment.receipt_no;
}
