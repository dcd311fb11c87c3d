// The receipt as a page of its own, for a browser tab: print and text-version buttons above the card,
// hidden when printing. The buttons keep the fixed green whatever the club's colour.
#include "documents/receipt_formatter.h"
#include "documents/receipt_parts.h"

std::string ReceiptPageAround(const std::string& receipt_no, const TGymSettings& settings, const std::string& card) {
  using F = TReceiptFormatter;
  return "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>Receipt " +
         F::HtmlEscape(receipt_no) + " \xE2\x80\x94 " + F::HtmlEscape(settings.club_name) +
         "</title><style>body{margin:0;padding:18px;background:#f1f5f9;font-family:Inter,system-ui,sans-serif}"
         ".gf-bar{max-width:330px;margin:0 auto 12px;display:flex;gap:8px;justify-content:center}"
         ".gf-btn{padding:8px 14px;border-radius:8px;border:1px solid #16a34a;background:#16a34a;color:#fff;"
         "font-weight:800;cursor:pointer;font-size:12.5px;text-decoration:none}"
         ".gf-btn.sec{background:#fff;color:#0f172a;border-color:#94a3b8}"
         "@media print{body{background:#fff;padding:0}.gf-bar{display:none!important}"
         ".gf-rcpt{border:none!important}}</style></head><body><div class=\"gf-bar\">"
         "  <button type=\"button\" class=\"gf-btn\" onclick=\"window.print()\">Print 58mm/80mm Receipt</button>"
         "  <a class=\"gf-btn sec\" href=\"?format=escpos\">ESC/POS Text</a></div>" +
         card + "</body></html>";
}

std::string TReceiptFormatter::BuildReceiptPage(const TPaymentRecord& payment, const TGymSettings& settings) {
  return ReceiptPageAround(payment.receipt_no, settings, BuildReceiptHtml(payment, settings));
}
