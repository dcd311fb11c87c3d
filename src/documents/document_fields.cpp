/*
 * Derives display values from settings and payments; fields are trimmed before the empty test, so
 * a value of only blanks counts as unset.
 */
#include "documents/document_fields.h"

#include "documents/utf8_text.h"
#include "common/text.h"

std::string BrandColour(const TGymSettings& settings) {
  const std::string colour = Trim(settings.brand_color);
  return colour.empty() ? "#16a34a" : colour;
}

std::string ReceiptCheckinCode(const TPaymentRecord& payment) {
  const std::string member_code = Trim(payment.nfc_qr_code);
  if (!member_code.empty()) return member_code;
  const std::string member_no = Trim(payment.member_no);
  if (!member_no.empty()) return "QR-" + member_no;
  return payment.receipt_no;
}

// The first 16 characters drop the seconds.
std::string ReceiptDateTime(const TPaymentRecord& payment) { return CharPrefix(payment.created_at, 16); }
