#include "suite/services/support/ticket_delivery.h"

#include "common/text.h"
#include "suite/services/json_fields.h"
#include "suite/services/zevaro_manager.h"

TTicketDelivery JudgeTicketAnswer(const std::string& answer) {
  TTicketDelivery delivery;
  const TJson parsed = TJson::parse(answer, nullptr, /*allow_exceptions=*/false);
  if (answer.empty() || parsed.is_discarded()) return delivery;
  if (!parsed.is_object()) {
    delivery.accepted = true;
    return delivery;
  }
  if (!FlagMember(parsed, "ok", false)) return delivery;
  delivery.accepted = true;
  delivery.vendor_ref = Trim(TextMember(parsed, "ticket_ref"));
  return delivery;
}

TTicketDelivery DeliverTicket(const TZevaroManager& manager, const TJson& ticket) {
  // Replacing rather than throwing on bad UTF-8: a ticket read back from a hand-edited file must not stop
  // the resend of the others.
  const std::string body = ticket.dump(-1, ' ', false, TJson::error_handler_t::replace);
  std::string answer;
  if (!manager.JsonRequest("POST", manager.ApiBase() + kVendorTicketPath, body, answer)) return {};
  return JudgeTicketAnswer(answer);
}
