// Support tickets: sent to the vendor service and kept in the tickets file, newest first, with "synced"
// telling whether the vendor has them. Tickets the vendor did not take are sent again by the resend
// (ticket_resend.h).
#pragma once

#include <string>

#include "suite/services/json_data_file.h"

class TZevaroManager;

inline constexpr const char* kTicketNeedsNameAndMessage = "Please enter your name and describe how we can help.";
inline constexpr const char* kTicketNeedsContact = "Please include your email or WhatsApp phone so we can reply.";
inline constexpr const char* kLocalTicketRefPrefix = "TCK-LOCAL-";

// A reference for a ticket the vendor has not numbered: the prefix, the local time as "hhnnss", "-" and
// eight random hexadecimal digits, so two tickets written in the same second still differ.
std::string NewLocalTicketRef();

// Takes "name", "email", "phone", "subject" and "message" from the request, each trimmed. A request without
// a name or message, or without both e-mail and phone, is answered {"ok":false,"error":...} and nothing is
// kept. Otherwise the ticket is offered to the vendor (without the Lock held), then stored first in the
// tickets file, and the answer is {"ok":true,"synced":...,"ticketRef":...}. Throws when the file cannot be
// written.
TJson SubmitTicket(TZevaroManager& manager, const TJson& request);
