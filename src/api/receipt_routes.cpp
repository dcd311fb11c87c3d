// Receipts by payment id or receipt number, as a printable page, thermal text, or JSON with both forms.
#include "api/club_routes.h"
#include "api/http_replies.h"
#include "documents/receipt_formatter.h"
#include "store/gym_fit_db.h"
#include "common/text.h"

namespace {

constexpr std::string_view kReceiptPathPrefix = "/api/receipt/";

}  // namespace

void ReceiptRoute(TClubCall& call) {
  const std::string& path = call.request.path;
  // The path wins over the query: "/api/receipt/R-12" gives the key "R-12", and "/api/receipt/"
  // alone gives an empty key without looking at id. Any other path that leads here uses the id
  // parameter.
  const std::string key =
      StartsWith(path, kReceiptPathPrefix) ? path.substr(kReceiptPathPrefix.size()) : QueryParam(call, "id");
  TPaymentRecord payment;
  if (!call.db.FindPayment(key, payment)) return SendRefusal(call, "Receipt not found.", 404);

  TGymSettings settings;
  // Read before the format is chosen, since each form of the receipt is built from the payment and
  // the settings together.
  call.db.GetSettings(settings);
  const std::string format = AsciiLower(Trim(QueryParam(call, "format")));
  if (format == "escpos" || format == "thermal") {
    return SendText(TReceiptFormatter::BuildReceiptText(payment, settings), "text/plain; charset=utf-8", 200,
                    call.response, "");
  }
  if (format == "json") {
    auto reply = OkReply();
    reply["id"] = payment.id;
    reply["receipt_no"] = payment.receipt_no;
    reply["html"] = TReceiptFormatter::BuildReceiptHtml(payment, settings);
    reply["escpos"] = TReceiptFormatter::BuildReceiptText(payment, settings);
    return SendReply(call, reply);
  }
  // A missing or unknown format is not refused; it gets the printable page.
  SendText(TReceiptFormatter::BuildReceiptPage(payment, settings), "text/html; charset=utf-8", 200, call.response,
           "");
}
