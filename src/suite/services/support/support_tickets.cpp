/*
 * Checks a support request, offers it to the vendor service and records it in the tickets file
 * with the outcome. Delivery comes before storing, because the stored copy needs the vendor's
 * reference and the synced flag. A ticket the vendor did not take is stored all the same, under a
 * local reference, so that it can be sent again later.
 */
#include "suite/services/support/support_tickets.h"

#include <ctime>
#include <mutex>
#include <utility>

#include "common/text.h"
#include "suite/services/json_fields.h"
#include "suite/services/local_time.h"
#include "suite/services/secure_random.h"
#include "suite/services/support/ticket_delivery.h"
#include "suite/services/zevaro_manager.h"

namespace {

std::string HexDigits(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // Reading each byte as unsigned keeps both digit indexes between 0 and 15.
  for (const unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

// The time is passed in so that a ticket's reference and its creation time come from the same
// clock reading.
std::string TicketRefAt(std::int64_t unix_seconds) {
  // Tickets are matched by their reference when the resend marks them, so two written while the vendor is
  // unreachable must not share one; 32 random bits make a clash within one second negligible.
  return kLocalTicketRefPrefix + LocalTimeText(unix_seconds, "%H%M%S") + "-" + HexDigits(SecureRandomBytes(4));
}

}  // namespace

std::string NewLocalTicketRef() { return TicketRefAt(static_cast<std::int64_t>(std::time(nullptr))); }

TJson SubmitTicket(TZevaroManager& manager, const TJson& request) {
  const std::string name = Trim(TextMember(request, "name"));
  const std::string email = Trim(TextMember(request, "email"));
  const std::string phone = Trim(TextMember(request, "phone"));
  std::string subject = Trim(TextMember(request, "subject"));
  const std::string message = Trim(TextMember(request, "message"));

  TJson answer = TJson::object();
  answer["ok"] = false;
  // Both checks run before anything is sent or written, so a refused request leaves no trace.
  if (name.empty() || message.empty()) {
    answer["error"] = kTicketNeedsNameAndMessage;
    return answer;
  }
  if (email.empty() && phone.empty()) {
    answer["error"] = kTicketNeedsContact;
    return answer;
  }
  if (subject.empty()) subject = manager.AppName() + " In-App Support Request";

  TJson ticket = TJson::object();
  ticket["app_slug"] = manager.AppSlug();
  ticket["app_name"] = manager.AppName();
  ticket["app_version"] = TZevaroManager::SuiteVersion;
  ticket["os"] = TZevaroManager::PlatformName;
  ticket["machine_id"] = manager.MachineId();
  ticket["name"] = name;
  ticket["email"] = email;
  ticket["phone"] = phone;
  ticket["subject"] = subject;
  ticket["message"] = message;

  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  // The manager's lock is not taken yet: a slow vendor must not hold up other users of it.
  const TTicketDelivery delivery = DeliverTicket(manager, ticket);
  // An empty vendor reference does not mean refusal: the vendor may accept a ticket without naming
  // one, and it is then stored as synced under a local reference.
  const std::string ticket_ref = delivery.vendor_ref.empty() ? TicketRefAt(now) : delivery.vendor_ref;

  // The additions go into a copy made after sending, so the vendor's first request lacks these
  // three members, while a resend of the stored ticket includes them.
  TJson stored = ticket;
  stored["ticketRef"] = ticket_ref;
  stored["synced"] = delivery.accepted;
  stored["createdAt"] = LocalTimeText(now, "%Y-%m-%d %H:%M");
  {
    // One hold covers reading, inserting and saving; releasing it in between could lose a ticket
    // written by another thread.
    const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
    TJson tickets = LoadJsonArrayFile(manager.TicketsPath());
    tickets.insert(tickets.begin(), std::move(stored));
    SaveJsonFile(manager.TicketsPath(), tickets, TDataFileAccess::OwnerOnly);
  }

  answer["ok"] = true;
  answer["synced"] = delivery.accepted;
  answer["ticketRef"] = ticket_ref;
  return answer;
}
