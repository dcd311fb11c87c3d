// The till: a sale of several catalogue lines at once, and its receipt.
#include "api/club_routes.h"
#include "api/http_replies.h"
#include "api/json_body.h"
#include "api/record_json.h"
#include "documents/till_receipt.h"
#include "store/gym_fit_db.h"
#include "common/text.h"

namespace {

constexpr std::size_t kMaxLines = 50;
constexpr int kMaxQuantity = 999;
// TillReceiptRoute cuts this prefix off by its length (18 characters) and doesn't compare the
// text, so it has to match the path that leads there.
constexpr std::string_view kTillReceiptPathPrefix = "/api/till-receipt/";

// The lines as sent, or nothing when they are not a list of 1 to 50 objects with quantities of 1 to 999.
std::optional<std::vector<TTillLineRequest>> ReadLines(const nlohmann::ordered_json& body) {
  const auto found = body.find("lines");
  // The end test must come before anything is read through the iterator. is_array comes before
  // size because size on an object would count its keys.
  if (found == body.end() || !found->is_array() || found->empty() || found->size() > kMaxLines) return std::nullopt;
  std::vector<TTillLineRequest> lines;
  for (const auto& element : *found) {
    if (!element.is_object()) return std::nullopt;
    TTillLineRequest line;
    line.plan_id = JsonInt(element, "plan_id", 0);
    line.qty = JsonInt(element, "qty", 1);
    // One bad quantity refuses the whole list: with quantities 2, 0 and 5 the loop returns at the
    // second line, and the first is dropped with it.
    if (line.qty < 1 || line.qty > kMaxQuantity) return std::nullopt;
    lines.push_back(line);
  }
  return lines;
}

// receipt_no here is the receipt number of the line's own payment, while the reply's top-level
// receipt_no belongs to the sale as a whole.
nlohmann::ordered_json LineJson(const TTillSaleLine& line) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["line_no"] = line.line_no;
  object["plan_id"] = line.plan_id;
  object["item_name"] = line.item_name;
  object["category"] = line.category;
  object["qty"] = line.qty;
  object["unit_price"] = TGymFitDB::RoundMoney(line.unit_price);
  object["amount"] = TGymFitDB::RoundMoney(line.amount);
  object["payment_id"] = line.payment_id;
  object["receipt_no"] = line.payment_receipt_no;
  object["valid_until"] = line.valid_until;
  return object;
}

}  // namespace

// Checks only the shape of the request, then hands it to RecordTillSale, which fills sale and
// member or gives the error text that goes back to the client. The reply is built from the filled
// sale, not from the request.
void TillSaleRoute(TClubCall& call) {
  const auto body = ReadBodyOrRefuse(call);
  if (!body) return;
  TTillSaleRequest request;
  request.member_id = JsonInt(*body, "member_id", 0);
  request.customer_name = JsonStr(*body, "customer_name", "");
  request.payment_method = JsonStr(*body, "payment_method", "Cash");
  request.reference_no = JsonStr(*body, "reference_no", "");
  auto lines = ReadLines(*body);
  // A member id of 0 passes, as it does when the body names no member; only a negative one is
  // refused.
  if (!lines || request.member_id < 0) return SendRefusal(call, kBadBodyMessage);
  request.lines = std::move(*lines);

  TTillSale sale;
  TMemberRecord member;
  std::string error;
  if (!call.db.RecordTillSale(request, sale, member, error)) return SendRefusal(call, error);
  auto reply = OkReply();
  reply["sale_id"] = sale.id;
  reply["receipt_no"] = sale.receipt_no;
  reply["total"] = TGymFitDB::RoundMoney(sale.total);
  nlohmann::ordered_json line_list = nlohmann::ordered_json::array();
  for (const TTillSaleLine& line : sale.lines) line_list.push_back(LineJson(line));
  reply["lines"] = std::move(line_list);
  // The key is left out when no member came back, so a client must test for it.
  if (member.id > 0) reply["member"] = MemberJson(member);
  SendReply(call, reply);
}

// Finds the sale by the rest of the path and renders it in the form the format parameter asks for.
// The settings are read only once the sale is found.
void TillReceiptRoute(TClubCall& call) {
  const std::string key = call.request.path.substr(kTillReceiptPathPrefix.size());
  TTillSale sale;
  if (!call.db.FindTillSale(key, sale)) return SendRefusal(call, "Receipt not found.", 404);

  TGymSettings settings;
  call.db.GetSettings(settings);
  // Trimmed and lower-cased first, so " ESCPOS " still selects the thermal text.
  const std::string format = AsciiLower(Trim(QueryParam(call, "format")));
  if (format == "escpos" || format == "thermal") {
    return SendText(BuildTillReceiptText(sale, settings), "text/plain; charset=utf-8", 200, call.response, "");
  }
  // Carries the HTML and the thermal text in one reply, so a client can show one and print the
  // other without a second request.
  if (format == "json") {
    auto reply = OkReply();
    reply["sale_id"] = sale.id;
    reply["receipt_no"] = sale.receipt_no;
    reply["html"] = BuildTillReceiptHtml(sale, settings);
    reply["escpos"] = BuildTillReceiptText(sale, settings);
    return SendReply(call, reply);
  }
  // A missing or unknown format ends here and gets the full page instead of a refusal.
  SendText(BuildTillReceiptPage(sale, settings), "text/html; charset=utf-8", 200, call.response, "");
}
