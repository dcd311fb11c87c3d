// The receipt card as an HTML fragment: header with the club's details, the payment rows, the total and
// the check-in badge; and the card's pieces, which the till's sale receipt shares. Every club or payment
// text is escaped; the markup itself is fixed.
#include "documents/document_fields.h"
#include "documents/receipt_formatter.h"
#include "documents/receipt_parts.h"
#include "common/text.h"

// The club's colour goes in at two places, the rule under the header and the border of the
// validity box. All other colours are fixed, so a brand colour can't change how the text itself
// looks.
std::string ReceiptCardStyle(const TGymSettings& settings) {
  const std::string escaped_brand = TReceiptFormatter::HtmlEscape(BrandColour(settings));
  return "<style>.gf-rcpt{width:100%;max-width:330px;margin:0 auto;background:#ffffff;color:#0f172a;"
         "border:1px dashed #94a3b8;border-radius:10px;padding:18px 16px;"
         "font-family:\"JetBrains Mono\",\"Courier New\",monospace;font-size:12px;line-height:1.42;"
         "box-sizing:border-box}.gf-rcpt-hdr{text-align:center;border-bottom:2px solid " +
         escaped_brand +
         ";padding-bottom:10px;margin-bottom:10px}"
         ".gf-rcpt-club{margin:0;font-size:15px;font-weight:900;color:#0f172a;"
         "font-family:Inter,system-ui,sans-serif}"
         ".gf-sub{font-size:11px;color:#475569;margin-top:2px}"
         ".gf-pill{display:inline-block;margin-top:6px;padding:3px 10px;border-radius:999px;background:#dcfce7;"
         "color:#15803d;font-weight:800;font-size:10.5px;font-family:Inter,system-ui,sans-serif}"
         ".gf-kv{display:flex;justify-content:space-between;gap:8px;padding:3px 0;"
         "border-bottom:1px dotted #e2e8f0}"
         ".gf-kv span:first-child{color:#475569}.gf-kv strong{text-align:right;color:#0f172a}"
         ".gf-valid-box{margin:10px 0;padding:8px 10px;border-radius:8px;background:#dcfce7;border:1.5px solid " +
         escaped_brand +
         ";text-align:center;font-family:Inter,system-ui,sans-serif}"
         ".gf-valid-box span{display:block;font-size:10px;font-weight:800;color:#15803d;letter-spacing:0.6px}"
         ".gf-valid-box strong{font-size:16px;font-weight:900;color:#0f172a}"
         ".gf-tot{margin:10px 0;padding:10px;border-top:2px double #0f172a;border-bottom:2px double #0f172a;"
         "display:flex;justify-content:space-between;align-items:center;font-size:14px;font-weight:900}"
         ".gf-qr-wrap{text-align:center;margin:12px 0 8px;padding:10px;background:#f8fafc;"
         "border:1px solid #e2e8f0;border-radius:8px}"
         ".gf-qr-code{margin-top:6px;font-size:12px;font-weight:900;letter-spacing:1px;color:#0f172a}"
         ".gf-foot{text-align:center;margin-top:10px;font-size:11px;color:#475569;border-top:1px dashed #cbd5e1;"
         "padding-top:8px}"
         "</style>";
}

namespace {

// Only an inline image is shown: a file path or web address would not travel with a printed or saved
// receipt. Quotation marks are dropped rather than escaped so the data URI stays intact.
std::string LogoBlock(const TGymSettings& settings) {
  // Trimmed before the prefix test, so white space pasted ahead of the URI doesn't hide the logo.
  // An empty setting fails the same test and yields no img element at all.
  const std::string logo = Trim(settings.logo_data_uri);
  if (!StartsWith(logo, "data:image/")) return "";
  std::string source;
  for (char c : logo) {
    // A double quote would end the src attribute early and spill the rest of the data into the
    // tag.
    if (c != '"') source += c;
  }
  return "    <div style=\"margin:0 auto 6px\"><img src=\"" + source +
         "\" alt=\"Logo\" style=\"max-height:52px;max-width:160px;object-fit:contain;border-radius:8px\"></div>";
}

}  // namespace

// Opens the card's outer div and leaves it open: the rows, total and badge go inside it, and
// ReceiptCardFooter closes it. A caller that uses one of the two must use the other, or the markup
// around the card is left unbalanced.
std::string ReceiptCardHeader(const TGymSettings& settings, const std::string& pill) {
  using F = TReceiptFormatter;
  std::string html = "<div class=\"gf-rcpt\">  <div class=\"gf-rcpt-hdr\">" + LogoBlock(settings);
  html += "    <h2 class=\"gf-rcpt-club\">" + F::HtmlEscape(settings.club_name) + "</h2>";
  html += "    <div class=\"gf-sub\">" + F::HtmlEscape(settings.branch_name) + " &bull; " +
          F::HtmlEscape(settings.phone) + "</div>";
  html += "    <div class=\"gf-sub\">PIN: " + F::HtmlEscape(settings.tax_pin) + "</div>";
  // Either number is enough to show the line, and both labels are then printed: a club with only
  // till 555 gets an empty Paybill beside "Till: 555". The thermal text differs, as it needs a
  // paybill.
  if (!Trim(settings.paybill_no).empty() || !Trim(settings.till_no).empty()) {
    html += "<div class=\"gf-sub\">Paybill: " + F::HtmlEscape(settings.paybill_no) +
            " &bull; Till: " + F::HtmlEscape(settings.till_no) + "</div>";
  }
  // The closing div here ends the header block only, not the card.
  html += "    <span class=\"gf-pill\">" + F::HtmlEscape(pill) + "</span>  </div>";
  return html;
}

// The label goes in unescaped, so callers must pass fixed text or ready markup, never a stored
// value. The flex style pushes the label to the left edge and the value to the right.
std::string ReceiptCardRow(const std::string& label, const std::string& value) {
  return "  <div class=\"gf-kv\"><span>" + label + "</span><strong>" + TReceiptFormatter::HtmlEscape(value) +
         "</strong></div>";
}

// The drawing from QrSvg is inserted as markup and must not be escaped, while the same code is
// repeated below it as escaped text for reading by eye.
std::string ReceiptCardBadge(const std::string& code) {
  return "  <div class=\"gf-qr-wrap\">"
         "    <div style=\"font-size:10px;font-weight:800;color:#475569;margin-bottom:6px;"
         "font-family:Inter,sans-serif\">SCAN AT CHECK-IN DESK</div>" +
         TReceiptFormatter::QrSvg(code) + "    <div class=\"gf-qr-code\">" + TReceiptFormatter::HtmlEscape(code) +
         "</div>  </div>";
}

// The two closing divs at the end belong to the footer and to the card opened by
// ReceiptCardHeader, so a row appended after this call would land outside the card.
std::string ReceiptCardFooter(const TGymSettings& settings) {
  return "  <div class=\"gf-foot\">" + TReceiptFormatter::HtmlEscape(settings.receipt_footer) +
         "<br><strong>Zevaro Fit: Gym &amp; Club</strong></div></div>";
}

std::string TReceiptFormatter::BuildReceiptHtml(const TPaymentRecord& payment, const TGymSettings& settings) {
  // The category becomes the pill's text: "Membership" shows as "MEMBERSHIP RECEIPT". The style
  // block comes first because the fragment must carry its own styling wherever it is embedded.
  std::string html =
      ReceiptCardStyle(settings) + ReceiptCardHeader(settings, AsciiUpper(payment.category) + " RECEIPT");
  html += ReceiptCardRow("Receipt No:", payment.receipt_no);
  html += ReceiptCardRow("Date/Time:", ReceiptDateTime(payment));
  html += ReceiptCardRow("Member Name:", payment.member_name);
  // A payment without a member number is labelled here, where the text receipt leaves the line
  // out.
  html += ReceiptCardRow("Member #:", payment.member_no.empty() ? "WALK-IN" : payment.member_no);
  html += ReceiptCardRow("Plan / Item:", payment.item_name);
  // Payments that grant no dated access leave valid_until blank, and the box is then omitted
  // rather than shown empty.
  if (!Trim(payment.valid_until).empty()) {
    html += "<div class=\"gf-valid-box\"><span>ACCESS VALID UNTIL</span><strong>" +
            HtmlEscape(payment.valid_until) + "</strong></div>";
  }
  // The formatted amount is escaped too, because it is built with the club's currency setting,
  // which is free text.
  html += "  <div class=\"gf-tot\"><span>TOTAL PAID</span><span>" +
          HtmlEscape(TGymFitDB::FormatMoney(payment.amount, settings.currency)) + "</span></div>";
  html += ReceiptCardRow("Payment Mode:", payment.payment_method);
  html += ReceiptCardRow("Payment Ref:", payment.reference_no);
  // The code comes from the same function as on the text receipt, so both forms of one payment
  // check in alike.
  html += ReceiptCardBadge(ReceiptCheckinCode(payment));
  html += ReceiptCardFooter(settings);
  return html;
}
