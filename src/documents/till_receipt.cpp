/*
 * Renders one till sale as an HTML card, as a page around that card, and as thermal text. The card
 * and the text are built separately, so a field added to one must be added to the other. Both
 * print the sale's stored total instead of summing the lines, and both use the same test and code
 * for the member parts.
 */
#include "documents/till_receipt.h"

#include "documents/receipt_formatter.h"
#include "documents/receipt_parts.h"
#include "documents/thermal_layout.h"
#include "documents/utf8_text.h"
#include "common/text.h"

namespace {

using F = TReceiptFormatter;

// Rules as wide as the printer line; they follow kThermalColumns when it changes.
const std::string kDashRule(kThermalColumns, '-');
const std::string kEqualsRule(kThermalColumns, '=');

// Needs both a positive id and a number that is not blank. It decides on the member row and the
// check-in code together, so the fallback code below is never built from a blank number.
bool HasMember(const TTillSale& sale) { return sale.member_id > 0 && !Trim(sale.member_no).empty(); }

// The member's card code, or "QR-" and the member number when the card has none.
std::string MemberCheckinCode(const TTillSale& sale) {
  // Trimmed first, so a card code of spaces counts as none: with member number "1042" the result
  // is "QR-1042".
  const std::string code = Trim(sale.member_code);
  return code.empty() ? "QR-" + Trim(sale.member_no) : code;
}

// The line's item with its own payment receipt under it, which is what a later void or refund of this one
// line asks for.
std::string LineRow(const TTillSaleLine& line, const TGymSettings& settings) {
  // This markup is put together by hand, so each text from the sale is escaped here.
  std::string detail = F::HtmlEscape(line.payment_receipt_no);
  if (!Trim(line.valid_until).empty()) detail += " &bull; valid until " + F::HtmlEscape(line.valid_until);
  return "  <div class=\"gf-kv\"><span>" + F::HtmlEscape(line.item_name) +
         "<br><small style=\"font-size:10px\">" + detail + "</small></span><strong>" +
         F::HtmlEscape(TGymFitDB::FormatMoney(line.amount, settings.currency)) + "</strong></div>";
}

}  // namespace

std::string BuildTillReceiptHtml(const TTillSale& sale, const TGymSettings& settings) {
  std::string html = ReceiptCardStyle(settings) + ReceiptCardHeader(settings, "SALE RECEIPT");
  html += ReceiptCardRow("Receipt No:", sale.receipt_no);
  // Keeps date and time to the minute: "2024-05-01 14:30:25" becomes "2024-05-01 14:30".
  html += ReceiptCardRow("Date/Time:", CharPrefix(sale.created_at, 16));
  html += ReceiptCardRow("Customer:", sale.customer_name);
  if (HasMember(sale)) html += ReceiptCardRow("Member #:", sale.member_no);
  for (const TTillSaleLine& line : sale.lines) html += LineRow(line, settings);
  html += "  <div class=\"gf-tot\"><span>TOTAL PAID</span><span>" +
          F::HtmlEscape(TGymFitDB::FormatMoney(sale.total, settings.currency)) + "</span></div>";
  html += ReceiptCardRow("Payment Mode:", sale.payment_method);
  html += ReceiptCardRow("Payment Ref:", sale.reference_no);
  if (HasMember(sale)) html += ReceiptCardBadge(MemberCheckinCode(sale));
  html += ReceiptCardFooter(settings);
  return html;
}

std::string BuildTillReceiptPage(const TTillSale& sale, const TGymSettings& settings) {
  return ReceiptPageAround(sale.receipt_no, settings, BuildTillReceiptHtml(sale, settings));
}

// Lines are collected in print order and joined at the end. The texts go in unescaped, since this
// is not markup.
std::string BuildTillReceiptText(const TTillSale& sale, const TGymSettings& settings) {
  std::vector<std::string> lines;
  AppendThermalClubHeader(lines, settings);
  lines.push_back(kEqualsRule);
  lines.push_back(F::CenterLine("CLUB POS SALE RECEIPT"));
  lines.push_back(kDashRule);
  lines.push_back(F::KeyValueLine("Receipt No:", sale.receipt_no));
  lines.push_back(F::KeyValueLine("Date/Time:", CharPrefix(sale.created_at, 16)));
  lines.push_back(F::KeyValueLine("Customer:", sale.customer_name));
  if (HasMember(sale)) lines.push_back(F::KeyValueLine("Member #:", sale.member_no));
  lines.push_back(kDashRule);
  for (const TTillSaleLine& line : sale.lines) {
    // A long item name wraps over several lines instead of being cut; the receipt number and the
    // amount then share one line. "R-0001" and "KES 1,500.00" take 6 and 12 columns, leaving a gap
    // of 24.
    F::WrapLines(lines, line.item_name, false);
    lines.push_back(F::KeyValueLine(line.payment_receipt_no, TGymFitDB::FormatMoney(line.amount, settings.currency)));
    if (!Trim(line.valid_until).empty()) lines.push_back(F::KeyValueLine("Valid until:", line.valid_until));
  }
  lines.push_back(kEqualsRule);
  lines.push_back(F::KeyValueLine("TOTAL PAID:", TGymFitDB::FormatMoney(sale.total, settings.currency)));
  lines.push_back(kEqualsRule);
  lines.push_back(F::KeyValueLine("Payment Mode:", sale.payment_method));
  // A blank reference prints no line here, while the card passes it on regardless.
  if (!Trim(sale.reference_no).empty()) lines.push_back(F::KeyValueLine("Payment Ref:", sale.reference_no));
  AppendThermalPaybill(lines, settings);
  if (HasMember(sale)) {
    lines.push_back(kDashRule);
    lines.push_back(F::CenterLine("CHECK-IN QR / NFC CODE"));
    lines.push_back(F::CenterLine("[ " + MemberCheckinCode(sale) + " ]"));
  }
  lines.push_back(kDashRule);
  F::WrapLines(lines, settings.receipt_footer, true);
  lines.push_back(F::CenterLine("Powered by Zevaro Fit"));
  return JoinThermalLines(lines);
}
