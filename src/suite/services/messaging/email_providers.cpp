/*
 * Turns one email into the HTTP request its chosen provider expects and posts it.
 * SendThroughEmailProvider checks the configuration, the provider name and the sender in that
 * order, answering 422 before anything is sent. It then picks the builder for the provider, and
 * PostToProvider makes the call and forms the reply. The builders only assemble the address,
 * headers and body, so they rely on those checks having passed.
 */
#include "suite/services/messaging/email_providers.h"

#include "suite/services/messaging/basic_auth.h"
#include "suite/services/messaging/provider_call.h"
#include "suite/services/provider_hosts.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"

namespace {

constexpr const char* kSent = "Email sent cleanly!";
constexpr const char* kFailed = "Could not send email (code %d). Please check your email settings.";

struct TSender {
  std::string api_key;
  std::string email;
  std::string name;
};

// Shared by the four JSON providers. They differ in the header line that carries the key, so the
// caller passes that line whole, name included.
TProviderRequest JsonRequest(std::string url, std::string authorization, const TJson& body) {
  TProviderRequest request;
  request.url = std::move(url);
  request.content_type = "application/json";
  request.header_lines = {std::move(authorization)};
  request.body = ProviderJson(body);
  return request;
}

TProviderRequest Resend(const TSender& from, const TEmailMessage& email) {
  TJson body = TJson::object();
  body["from"] = from.name + " <" + from.email + ">";
  body["to"] = TJson::array({email.recipient});
  body["subject"] = email.subject;
  body["text"] = email.text;
  return JsonRequest(std::string(provider_hosts::kResend) + "/emails", "Authorization: Bearer " + from.api_key, body);
}

TProviderRequest SendGrid(const TSender& from, const TEmailMessage& email) {
  TJson to = TJson::object();
  to["email"] = email.recipient;
  TJson personalization = TJson::object();
  // Recipients sit inside a personalization, not at the top level, and both levels are arrays even
  // for a single recipient.
  personalization["to"] = TJson::array({std::move(to)});
  TJson sender = TJson::object();
  sender["email"] = from.email;
  sender["name"] = from.name;
  TJson content = TJson::object();
  content["type"] = "text/plain";
  content["value"] = email.text;
  TJson body = TJson::object();
  body["personalizations"] = TJson::array({std::move(personalization)});
  body["from"] = std::move(sender);
  body["subject"] = email.subject;
  body["content"] = TJson::array({std::move(content)});
  return JsonRequest(std::string(provider_hosts::kSendGrid) + "/v3/mail/send", "Authorization: Bearer " + from.api_key,
                     body);
}

TProviderRequest Brevo(const TSender& from, const TEmailMessage& email) {
  TJson sender = TJson::object();
  sender["email"] = from.email;
  sender["name"] = from.name;
  TJson to = TJson::object();
  to["email"] = email.recipient;
  TJson body = TJson::object();
  body["sender"] = std::move(sender);
  body["to"] = TJson::array({std::move(to)});
  body["subject"] = email.subject;
  body["textContent"] = email.text;
  return JsonRequest(std::string(provider_hosts::kBrevo) + "/v3/smtp/email", "api-key: " + from.api_key, body);
}

// The one builder that sends a form instead of JSON. The key goes in as the Basic password for the
// fixed user "api", and the sending domain is part of the address, which is why the caller insists
// on it.
TProviderRequest Mailgun(const TSender& from, const std::string& domain, const TEmailMessage& email) {
  TProviderRequest request;
  request.url = std::string(provider_hosts::kMailgun) + "/v3/" + domain + "/messages";
  request.content_type = "application/x-www-form-urlencoded";
  request.header_lines = {BasicAuthorization("api", from.api_key)};
  // Each value is encoded separately; a raw "&" or "=" in the subject or text would otherwise be
  // read as the start of another field.
  request.body = "from=" + UrlEncode(from.name + " <" + from.email + ">") + "&to=" + UrlEncode(email.recipient) +
                 "&subject=" + UrlEncode(email.subject) + "&text=" + UrlEncode(email.text);
  return request;
}

TProviderRequest Postmark(const TSender& from, const TEmailMessage& email) {
  TJson body = TJson::object();
  // Only the address is sent, so the sender name, and its fallback to the application name, has no
  // effect with this provider.
  body["From"] = from.email;
  body["To"] = email.recipient;
  body["Subject"] = email.subject;
  body["TextBody"] = email.text;
  return JsonRequest(std::string(provider_hosts::kPostmark) + "/email", "X-Postmark-Server-Token: " + from.api_key,
                     body);
}

// Must stay in step with the branches of SendThroughEmailProvider: the last branch there takes
// whatever is left, so a name added only here would be sent to Postmark. The comparison is
// case-sensitive, and the settings save stores emailProvider in lower case.
bool KnownProvider(const std::string& provider) {
  return provider == "resend" || provider == "sendgrid" || provider == "brevo" || provider == "mailgun" ||
         provider == "postmark";
}

}  // namespace

TMessagingReply SendThroughEmailProvider(TZevaroManager& manager, const std::string& provider, const TJson* config,
                                         const TEmailMessage& email) {
  if (config == nullptr || !config->is_object()) {
    return MessagingError(422, "Save your Email provider settings first.");
  }
  if (!KnownProvider(provider)) return MessagingError(422, "Choose Resend, SendGrid, Brevo, Mailgun, or Postmark.");
  TSender from{ProviderSetting(*config, "apiKey"), ProviderSetting(*config, "fromEmail"),
               ProviderSetting(*config, "fromName")};
  // Key and address are required for every provider; the name is optional and is filled in just
  // below.
  if (from.api_key.empty() || from.email.empty()) {
    return MessagingError(422, "Save your Email Service Key and From Email first.");
  }
  if (from.name.empty()) from.name = manager.AppName();

  TProviderRequest request;
  if (provider == "resend") {
    request = Resend(from, email);
  } else if (provider == "sendgrid") {
    request = SendGrid(from, email);
  } else if (provider == "brevo") {
    request = Brevo(from, email);
  } else if (provider == "mailgun") {
    const std::string domain = ProviderSetting(*config, "domain");
    // Checked here and not with the key and address, because no other provider uses a domain.
    if (domain.empty()) return MessagingError(422, "Enter your Mailgun domain.");
    request = Mailgun(from, domain, email);
  } else {
    // Only "postmark" can reach this branch, since KnownProvider has turned away every other name.
    request = Postmark(from, email);
  }
  return PostToProvider(manager, provider, request, kSent, kFailed);
}
