// Handing one support ticket to the vendor service, and what its answer means. Shared by a new ticket and by
// the resend of tickets the vendor has not received yet, so both judge the vendor's answer the same way.
#pragma once

#include <string>

#include "suite/services/json_data_file.h"

class TZevaroManager;

// The vendor's path for tickets, under ApiBase().
inline constexpr const char* kVendorTicketPath = "/api/suite/support-ticket";

struct TTicketDelivery {
  // The vendor took the ticket: an answer that is JSON and, when it is an object, has "ok" true.
  bool accepted = false;
  // The vendor's "ticket_ref" when it accepted the ticket with an object that names one; empty otherwise.
  std::string vendor_ref;
};

// The vendor's answer judged on its own; an empty or non-JSON answer (an error page, a proxy's HTML) is not
// an acceptance.
TTicketDelivery JudgeTicketAnswer(const std::string& answer);

// POSTs the ticket as one line of JSON. Call it without holding the manager's Lock().
TTicketDelivery DeliverTicket(const TZevaroManager& manager, const TJson& ticket);
