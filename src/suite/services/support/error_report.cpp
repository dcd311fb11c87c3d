/*
 * Turns an error request from the interface into a report and posts it to the vendor service. The
 * report joins the program's own identity, taken from the manager, with the trimmed details of the
 * request. Whatever the outcome of the post, the caller gets a reply object whose message matches
 * it.
 */
#include "suite/services/support/error_report.h"

#include <string>

#include "common/text.h"
#include "suite/services/json_fields.h"
#include "suite/services/support/vendor_contacts.h"
#include "suite/services/zevaro_manager.h"

namespace {

// The fallback is chosen after trimming, so a member holding only blanks counts as missing.
std::string TrimmedOr(const TJson& request, const char* key, const char* fallback) {
  const std::string value = Trim(TextMember(request, key));
  return value.empty() ? std::string(fallback) : value;
}

}  // namespace

TJson BuildErrorReport(const TZevaroManager& manager, const TJson& request) {
  TJson report = TJson::object();
  report["app_slug"] = manager.AppSlug();
  report["app_name"] = manager.AppName();
  report["app_version"] = TZevaroManager::SuiteVersion;
  report["os"] = TZevaroManager::PlatformName;
  report["machine_id"] = manager.MachineId();
  report["section"] = TrimmedOr(request, "section", "workspace");
  report["error_message"] = TrimmedOr(request, "error_message", "Unexpected display issue");
  // The stack, address and user agent have no fallback: when blank they are still sent, as empty
  // strings, so the report has the same members each time.
  report["error_stack"] = Trim(TextMember(request, "error_stack"));
  report["url"] = Trim(TextMember(request, "url"));
  report["user_agent"] = Trim(TextMember(request, "user_agent"));
  return report;
}

// Bytes that are not valid UTF-8 are replaced when the report is dumped; the strict default would
// throw, and the report would be lost over one bad character.
TJson SendErrorReport(const TZevaroManager& manager, const TJson& request) {
  const TJson report = BuildErrorReport(manager, request);
  std::string answer;
  int status = 0;
  // The status is checked as well: a vendor answering 500 with an error page has not taken the report, and
  // the user must not be told the team was notified.
  const bool sent = manager.HttpRequest("POST", manager.ApiBase() + kVendorErrorReportPath,
                                        report.dump(-1, ' ', false, TJson::error_handler_t::replace),
                                        "application/json", "application/json", nullptr, answer, status) &&
                    !answer.empty() && status >= 200 && status < 300;

  TJson reply = TJson::object();
  // "ok" is true even when the vendor was not reached; only "sent" tells whether the report was
  // delivered.
  reply["ok"] = true;
  reply["sent"] = sent;
  reply["message"] = sent ? std::string("Our team at ") + kVendorSupportEmail + " has been notified."
                          : std::string("Error saved locally; will notify ") + kVendorSupportEmail +
                                " when back online.";
  return reply;
}
