/*
 * Serves the admin page as HTML put together on the server, and the two form posts that open and
 * close a session. Each handler first checks that an admin token is configured; the page then asks
 * TAdminAccess::Allows and answers with the sign-in form when that says no. A right token is
 * exchanged for a session cookie and a redirect to /admin/, where the lists are read from the
 * support store for that request. Text taken from data passes EscapeHtml on its way into the
 * markup.
 */
#include "vendor_service/admin/admin_page.h"

#include <utility>
#include <vector>

#include "http/request_target.h"
#include "vendor_service/core/refusal.h"
#include "vendor_service/http/vendor_reply.h"

namespace {

constexpr std::size_t kShownItems = 200;
constexpr const char* kPageStyle =
    "body{font:14px system-ui,sans-serif;margin:2em;color:#222}table{border-collapse:collapse;width:100%;"
    "margin-bottom:2em}td,th{border:1px solid #ccc;padding:4px 6px;text-align:left;vertical-align:top}"
    "th{background:#f3f3f3}td{white-space:pre-wrap;word-break:break-word}";

// Leaves body and html open; the caller has to append its content and both closing tags.
std::string PageStart(const std::string& title) {
  return "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + EscapeHtml(title) +
         "</title><style>" + kPageStyle + "</style></head><body><h1>" + EscapeHtml(title) + "</h1>";
}

// An empty message means a first visit and shows the bare form. The input's name, "token", is the
// key the sign-in handler looks up.
std::string SignInPage(const std::string& message) {
  std::string html = PageStart("Vendor service sign-in");
  if (!message.empty()) html += "<p><strong>" + EscapeHtml(message) + "</strong></p>";
  html +=
      "<form method=\"post\" action=\"/admin/sign-in\"><label>Admin token <input type=\"password\" "
      "name=\"token\" autocomplete=\"current-password\" autofocus></label> <button>Sign in</button></form>"
      "</body></html>";
  return html;
}

// A member as display text: a text as it is, anything else as its JSON.
std::string Field(const TJson& object, const char* name) {
  // A missing or null member becomes an empty cell, so an item that lacks a column still gets a
  // full row.
  const auto found = object.find(name);
  if (found == object.end() || found->is_null()) return {};
  return found->is_string() ? found->get<std::string>() : DumpJson(*found);
}

// Each column pairs a member name in the item's content with its heading. Received time and id
// come from the item itself and so are not among the columns.
std::string Table(const std::string& title, const std::vector<TReceivedItem>& items,
                  const std::vector<std::pair<const char*, const char*>>& columns) {
  // The number counts the items handed in, not what the store holds in total.
  std::string html = "<h2>" + EscapeHtml(title) + " (" + std::to_string(items.size()) + ")</h2>";
  if (items.empty()) return html + "<p>None yet.</p>";
  html += "<table><tr><th>Received (UTC)</th><th>Id</th>";
  for (const auto& [key, heading] : columns) html += "<th>" + EscapeHtml(heading) + "</th>";
  html += "</tr>";
  for (const TReceivedItem& item : items) {
    html += "<tr><td>" + EscapeHtml(item.received_at) + "</td><td>" + EscapeHtml(item.id) + "</td>";
    // The content was sent in from outside, so it is escaped after Field has turned it into text;
    // that covers nested JSON as well as plain strings.
    for (const auto& [key, heading] : columns) html += "<td>" + EscapeHtml(Field(item.content, key)) + "</td>";
    html += "</tr>";
  }
  return html + "</table>";
}

std::string ListPage(TSupportStore& support) {
  std::string html = PageStart("Vendor service");
  html += "<form method=\"post\" action=\"/admin/sign-out\"><button>Sign out</button></form>";
  html += Table("Support tickets", support.Tickets(kShownItems),
                {{"app_version", "Version"},
                 {"machine_id", "Machine"},
                 {"name", "Name"},
                 {"email", "E-mail"},
                 {"phone", "Phone"},
                 {"subject", "Subject"},
                 {"message", "Message"}});
  html += Table("Error reports", support.ErrorReports(kShownItems),
                {{"app_version", "Version"},
                 {"machine_id", "Machine"},
                 {"section", "Section"},
                 {"error_message", "Error"},
                 {"error_stack", "Stack"},
                 {"url", "Address"},
                 {"user_agent", "Browser"}});
  return html + "</body></html>";
}

// Answers 404 through the router when no token is configured. It runs first in each handler,
// before a body or cookie is looked at.
void RequireEnabled(const TAdminAccess& access) {
  if (!access.Enabled()) throw TRefusal(404, "The admin page is off: no admin token is configured.");
}

}  // namespace

// The handlers keep references to access and support, so both must outlive the router's use of
// them; secure_cookie is copied.
void AddAdminRoutes(TVendorRouter& router, TAdminAccess& access, TSupportStore& support, bool secure_cookie) {
  router.Add({"GET", "/admin/", false, 0,
              [&access, &support](const THttpRequest& request, const std::string&, THttpResponse& response) {
                RequireEnabled(access);
                // The form comes back under the same address with 401, so after signing in the
                // redirect to /admin/ shows the list.
                if (!access.Allows(request)) return HtmlReply(response, 401, SignInPage(""));
                HtmlReply(response, 200, ListPage(support));
              }});
  router.Add({"POST", "/admin/sign-in", false, 4096,
              [&access, secure_cookie](const THttpRequest& request, const std::string&, THttpResponse& response) {
                RequireEnabled(access);
                THttpParams form;
                ParseQueryText(request.body, form);
                const auto token = form.find("token");
                // A form without the field and a wrong token get the same answer.
                if (token == form.end() || !access.IsToken(token->second)) {
                  return HtmlReply(response, 401, SignInPage("Wrong admin token."));
                }
                // 303 makes the browser fetch /admin/ with GET, so reloading the list does not
                // post the token again.
                response.status = 303;
                response.set_header("Location", "/admin/");
                response.set_header("Cache-Control", "no-store");
                // HttpOnly hides the cookie from scripts, SameSite=Strict keeps it off requests
                // started by other sites, and Path limits it to addresses under /admin/, which
                // include sign-out. Secure is added only for https, since browsers generally
                // refuse or withhold such a cookie over plain http.
                response.set_header("Set-Cookie", std::string(kAdminCookie) + "=" + access.OpenSession() +
                                                      "; Path=/admin/; HttpOnly; SameSite=Strict" +
                                                      (secure_cookie ? "; Secure" : ""));
              }});
  router.Add({"POST", "/admin/sign-out", false, 4096,
              [&access](const THttpRequest& request, const std::string&, THttpResponse& response) {
                RequireEnabled(access);
                // The session ends on the server first, so a copy of the cookie kept elsewhere
                // stops working too.
                access.CloseSessions(request);
                response.status = 303;
                response.set_header("Location", "/admin/");
                // Max-Age=0 makes the browser drop the cookie. Name and Path must match those set
                // at sign-in, or the browser would treat this as a different cookie and keep the
                // old one.
                response.set_header("Set-Cookie", std::string(kAdminCookie) + "=; Path=/admin/; Max-Age=0; HttpOnly");
              }});
}
