/*
 * Fills a response with a status, a body and the headers that go with its kind, replacing whatever
 * body was there. ErrorReply builds its envelope and passes it through JsonReply, so refusals and
 * successes carry the same headers. HtmlReply sends its text as given, so callers put outside
 * values through EscapeHtml first.
 */
#include "vendor_service/http/vendor_reply.h"

void JsonReply(THttpResponse& response, int status, const TJson& body) {
  response.status = status;
  response.body = DumpJson(body);
  // An earlier Content-Type is removed first, so the one set here is the only one left.
  response.headers.erase("Content-Type");
  response.set_header("Content-Type", "application/json; charset=utf-8");
  response.set_header("Cache-Control", "no-store");
  response.set_header("X-Content-Type-Options", "nosniff");
}

void ErrorReply(THttpResponse& response, int status, const std::string& message) {
  TJson body = TJson::object();
  body["ok"] = false;
  body["error"] = message;
  JsonReply(response, status, body);
}

void HtmlReply(THttpResponse& response, int status, const std::string& html) {
  response.status = status;
  response.body = html;
  response.headers.erase("Content-Type");
  response.set_header("Content-Type", "text/html; charset=utf-8");
  response.set_header("Cache-Control", "no-store");
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("X-Frame-Options", "DENY");
  response.set_header("Content-Security-Policy",
                      "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'");
}

std::string EscapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the input keeps the '&' of a new entity from being escaped again: "<" becomes
  // "&lt;", though a second call would make it "&amp;lt;".
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}
