/*
 * Builds a support ticket from a provider request without sending or storing it. Its members are
 * the ones SubmitTicket reads, and the name, e-mail and message are never blank, so it meets that
 * function's checks.
 */
#include "suite/services/support/provider_request.h"

#include "common/text.h"
#include "suite/services/json_fields.h"
#include "suite/services/support/vendor_contacts.h"
#include "suite/services/zevaro_manager.h"

std::optional<TJson> ProviderRequestTicket(const TZevaroManager& manager, const TJson& request) {
  std::string channel = Trim(TextMember(request, "channel"));
  if (channel.empty()) channel = "SMS";
  const std::string provider = Trim(TextMember(request, "providerName"));
  const std::string country = Trim(TextMember(request, "country"));
  const std::string contact = Trim(TextMember(request, "contact"));
  const std::string notes = Trim(TextMember(request, "notes"));
  // The provider name is the one required member; the others have a default or may stay empty.
  if (provider.empty()) return std::nullopt;
  std::string business = Trim(TextMember(request, "businessName"));
  if (business.empty()) business = manager.AppName() + " User";

  // With the default channel, provider "Acme" and country "Kenya" this gives "[PROVIDER REQUEST]
  // SMS: Acme (Kenya)".
  std::string subject = "[PROVIDER REQUEST] " + channel + ": " + provider;
  if (!country.empty()) subject += " (" + country + ")";

  TJson ticket = TJson::object();
  ticket["name"] = business;
  // An "@" is the whole test for an e-mail address; a contact without one is still passed on as
  // the phone.
  ticket["email"] = contact.find('@') != std::string::npos ? contact : std::string(kProviderRequestMailbox);
  ticket["phone"] = contact;
  ticket["subject"] = subject;
  ticket["message"] = "Channel: " + channel + " | Provider: " + provider + " | Region: " + country +
                      " | Contact: " + contact + " | Notes: " + notes;
  return ticket;
}
