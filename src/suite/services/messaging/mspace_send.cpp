/*
 * Sends one text to a list of numbers through MSpace and turns the service's answer into the reply
 * for the desk. SendMspace gathers the account, has Send make a single HTTP call for the whole
 * list, and then sorts the outcome into three cases: a failed call, an answer with a result per
 * recipient, or some other answer. Each of these cases records one SMS log entry, while a missing
 * account value returns earlier without a call or an entry.
 */
#include "suite/services/messaging/mspace_send.h"

#include <iostream>
#include <optional>
#include <vector>

#include "common/json_limits.h"
#include "common/text.h"
#include "suite/services/json_fields.h"
#include "suite/services/messaging/mspace_endpoint.h"
#include "suite/services/messaging/provider_call.h"
#include "suite/services/messaging/sms_log.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"

namespace {

constexpr std::size_t kRawAnswerCharacters = 240;

struct TMspaceAccount {
  std::string api_key;
  std::string username;
  std::string sender_id;
  std::string method;
};

// A text in the request wins even when it is blank, so an emptied key field is reported as missing
// instead of being filled from the stored settings. Only an absent or non-text member falls back
// to them.
std::string AccountValue(const TJson& request, const TJson& settings, std::string_view key) {
  const TJson* given = FindMember(request, key);
  if (given != nullptr && given->is_string()) return Trim(given->get<std::string>());
  return Trim(TextMember(settings, key));
}

// The recipient text goes into the GET address as it is, commas and "+" included, since that is how the
// service reads a list of numbers; anything else that could end the path segment or start a query (a "/",
// "?", "#", blank or "%") is percent-encoded, so a recipient cannot move the request elsewhere.
std::string RecipientPathText(std::string_view recipients) {
  std::string text;
  for (char c : recipients) {
    if (c == ',' || c == '+') {
      text.push_back(c);
    } else {
      text += UrlEncode(std::string_view(&c, 1));
    }
  }
  return text;
}

// At most that many characters of the answer, never cutting one of its UTF-8 characters in two.
std::string Leading(std::string_view text, std::size_t characters) {
  // end counts bytes and count counts characters: after each lead byte the inner loop also takes
  // the continuation bytes (10xxxxxx). With a limit of 1, a text starting with the two bytes C3 A9
  // gives both.
  std::size_t end = 0;
  std::size_t count = 0;
  while (end < text.size() && count < characters) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    ++count;
  }
  return std::string(text.substr(0, end));
}

// The method picks the form: "GET" puts all values in the address, "POST_XML" sends XML, and any
// other value sends JSON. The result and status are those of the manager's HttpRequest.
bool Send(TZevaroManager& manager, const TMspaceAccount& account, const std::string& endpoint,
          const std::string& recipients, const std::string& message, std::string& response, int& status) {
  if (account.method == "GET") {
    // MspaceEndpoint returns its default address unstripped, so the slash is taken off here to
    // avoid a double one before "apikey=".
    const std::string url = WithoutTrailingSlash(endpoint) + "/apikey=" + UrlEncode(account.api_key) +
                            "/username=" + UrlEncode(account.username) + "/senderId=" +
                            UrlEncode(account.sender_id) + "/recipient=" + RecipientPathText(recipients) +
                            "/message=" + UrlEncode(message);
    return manager.HttpRequest("GET", url, "", "", "application/json", nullptr, response, status);
  }
  const std::vector<std::string> headers{"apikey: " + account.api_key};
  if (account.method == "POST_XML") {
    // Escaping keeps a "&" or "<" in the message as text; unescaped, it would break the document.
    const std::string body = "<sms><username>" + XmlEscape(account.username) + "</username>" + "<senderId>" +
                             XmlEscape(account.sender_id) + "</senderId>" + "<recipient>" + XmlEscape(recipients) +
                             "</recipient>" + "<message>" + XmlEscape(message) + "</message>" + "</sms>";
    return manager.HttpRequest("POST", endpoint, body, "application/xml", "application/xml", &headers, response,
                               status);
  }
  TJson body = TJson::object();
  body["username"] = account.username;
  body["senderId"] = account.sender_id;
  body["recipient"] = recipients;
  body["message"] = message;
  return manager.HttpRequest("POST", endpoint, ProviderJson(body), "application/json", "application/json", &headers,
                             response, status);
}

// The service lists one result per recipient; status 111 is its "accepted".
TMessagingReply Counted(TZevaroManager& manager, TJson answer) {
  // The caller has checked that "message" is an array. This reference points into answer, so it
  // must not be used after answer is moved into the body below.
  const TJson& results = answer["message"];
  const int total = static_cast<int>(results.size());
  int sent = 0;
  for (const TJson& result : results) {
    const TJson* code = FindMember(result, "status");
    // Only a JSON number counts: 111 and 111.0 match, while the text "111" does not.
    if (code != nullptr && code->is_number() && code->get<double>() == 111) ++sent;
  }
  // One accepted recipient is enough for "Sent (111)". With 2 of 3 accepted the summary starts
  // "2/3"; an empty list gives "0/0" and "Rejected".
  RecordSmsSend(manager, kMspaceLogChannel, sent >= 1 ? "Sent (111)" : "Rejected",
                std::to_string(sent) + "/" + std::to_string(total) + " message(s) accepted by MSpace v2", total);
  TJson body = TJson::object();
  // The HTTP status below is 200 even when nobody was accepted, so callers must read "ok" for the
  // outcome.
  body["ok"] = sent >= 1;
  body["channel"] = "mspace";
  body["sentCount"] = sent;
  body["totalCount"] = total;
  body["mspaceResponse"] = std::move(answer);
  body["message"] = "MSpace Bulk SMS v2 dispatched: " + std::to_string(sent) + "/" + std::to_string(total) +
                    " recipient(s) confirmed (status 111).";
  return {200, std::move(body)};
}

}  // namespace

TMessagingReply SendMspace(TZevaroManager& manager, const TJson& request, const TJson& settings,
                           const std::string& recipients, const std::string& message) {
  TMspaceAccount account{AccountValue(request, settings, "mspaceApiKey"),
                         AccountValue(request, settings, "mspaceUsername"),
                         AccountValue(request, settings, "mspaceSenderId"),
                         AsciiUpper(AccountValue(request, settings, "mspaceMethod"))};
  // An absent or blank method means JSON; the upper-casing above lets a stored "post_xml" match as
  // well.
  if (account.method.empty()) account.method = "POST_JSON";
  if (account.api_key.empty() || account.username.empty() || account.sender_id.empty()) {
    return MessagingError(422, "Enter your MSpace Username, Secret Key, and Sender ID first.");
  }

  std::string response;
  int status = 0;
  const bool answered = Send(manager, account, MspaceEndpoint(&settings), recipients, message, response, status);
  // Statuses below 400, redirects included, go on to the reading of the answer.
  if (!answered || status >= 400) {
    std::cerr << "[suite] MSpace send failed: "
              << (answered ? "HTTP " + std::to_string(status) : std::string("no response")) << std::endl;
    RecordSmsSend(manager, kMspaceLogChannel, "Failed (HTTP " + std::to_string(status) + ")",
                  "Check endpoint URL, lowercase apikey header, username & senderId.", 1);
    TJson body = TJson::object();
    body["ok"] = false;
    body["httpStatus"] = status;
    body["error"] = "Could not send via MSpace (error " + std::to_string(status) +
                    "). Check your Username, Secret Key, and Sender ID.";
    return {502, std::move(body)};
  }

  // Bounded like a request body: the answer is copied into the reply and freed, both once per level.
  std::optional<TJson> answer = ParseJsonWithinDepth(response);
  const TJson* results = answer ? FindMember(*answer, "message") : nullptr;
  // An answer that is not JSON, is nested too deeply or has no "message" list cannot be counted,
  // so it falls through to the plain "Dispatched" reply, which shows the start of the raw text.
  if (results != nullptr && results->is_array()) return Counted(manager, std::move(*answer));

  RecordSmsSend(manager, kMspaceLogChannel, "Dispatched", "MSpace response received", 1);
  TJson body = TJson::object();
  body["ok"] = true;
  body["channel"] = "mspace";
  body["message"] = "Message sent via MSpace.";
  body["raw"] = Leading(response, kRawAnswerCharacters);
  return {200, std::move(body)};
}
