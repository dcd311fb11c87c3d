// The receipt as plain 42-column text for thermal printers. It carries no printer control codes, so it
// prints the same through any driver.
#include "documents/document_fields.h"
#include "documents/receipt_formatter.h"
#include "documents/receipt_parts.h"
#include "documents/thermal_layout.h"
#include "common/text.h"

namespace {

// The parentheses matter: they select the count-and-character constructor. With braces the two
// values would be taken as a list of characters, not as a rule of full width.
const std::string kDashRule(kThermalColumns, '-');
const std::string kEqualsRule(kThermalColumns, '=');

// Text of nothing but white space counts as missing, so an optional line isn't printed with a
// blank value.
bool HasText(const std::string& text) { return !Trim(text).empty(); }

}  // namespace

// Collects finished lines in print order and joins them only at the end. KeyValueLine and
// CenterLine return one line each, while WrapLines appends to the list itself and may add several.
std::string TReceiptFormatter::BuildReceiptText(const TPaymentRecord& payment, const TGymSettings& settings) {
  std::vector<std::string> lines;
  AppendThermalClubHeader(lines, settings);
  lines.push_back(kEqualsRule);
  lines.push_back(CenterLine("CLUB MEMBERSHIP & POS RECEIPT"));
  lines.push_back(kDashRule);

  lines.push_back(KeyValueLine("Receipt No:", payment.receipt_no));
  lines.push_back(KeyValueLine("Date/Time:", ReceiptDateTime(payment)));
  lines.push_back(KeyValueLine("Member:", payment.member_name));
  if (HasText(payment.member_no)) lines.push_back(KeyValueLine("Member #:", payment.member_no));
  lines.push_back(kDashRule);
  lines.push_back(KeyValueLine("Category:", payment.category));
  // The item name is wrapped, not set as a key and value, so a long one can run on to further
  // lines. The false asks for no centring.
  WrapLines(lines, "Item: " + payment.item_name, false);
  if (HasText(payment.valid_until)) lines.push_back(KeyValueLine("VALID UNTIL:", payment.valid_until));

  lines.push_back(kEqualsRule);
  lines.push_back(KeyValueLine("AMOUNT PAID:", TGymFitDB::FormatMoney(payment.amount, settings.currency)));
  lines.push_back(kEqualsRule);
  lines.push_back(KeyValueLine("Payment Mode:", payment.payment_method));
  if (HasText(payment.reference_no)) lines.push_back(KeyValueLine("Payment Ref:", payment.reference_no));
  AppendThermalPaybill(lines, settings);

  lines.push_back(kDashRule);
  lines.push_back(CenterLine("CHECK-IN QR / NFC CODE"));
  // Plain text can't carry the drawn code of the HTML card, so the code stands here in brackets.
  lines.push_back(CenterLine("[ " + ReceiptCheckinCode(payment) + " ]"));
  lines.push_back(kDashRule);
  WrapLines(lines, settings.receipt_footer, true);
  lines.push_back(CenterLine("Powered by Zevaro Fit"));

  return JoinThermalLines(lines);
}

void AppendThermalClubHeader(std::vector<std::string>& lines, const TGymSettings& settings) {
  using F = TReceiptFormatter;
  F::WrapLines(lines, AsciiUpper(settings.club_name), true);
  if (HasText(settings.branch_name)) F::WrapLines(lines, settings.branch_name, true);
  if (HasText(settings.phone)) F::WrapLines(lines, "Tel: " + settings.phone, true);
  if (HasText(settings.tax_pin)) F::WrapLines(lines, "PIN: " + settings.tax_pin, true);
}

void AppendThermalPaybill(std::vector<std::string>& lines, const TGymSettings& settings) {
  // The HTML card also shows a till alone; the text keeps this line for clubs with a paybill.
  if (HasText(settings.paybill_no)) {
    // Only the paybill is tested, so paybill 123456 without a till prints "123456 / ".
    lines.push_back(TReceiptFormatter::KeyValueLine("Paybill / Till:", settings.paybill_no + " / " + settings.till_no));
  }
}

// The separator goes before each line but the first; blank lines at the end are then stripped, so
// "A", "B" and "  " give "A", CR LF, "B". The cast to unsigned char keeps a closing accented
// letter: where char is signed, its UTF-8 bytes would be negative, compare below 0x20 and be cut
// off.
std::string JoinThermalLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.pop_back();
  return text;
}
