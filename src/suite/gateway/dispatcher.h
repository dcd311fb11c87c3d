// DispatchSuiteRequest: the suite layer's first look at every HTTP request (shell assets, the staff
// access gate, the "/api/zevaro/" routes). A request it does not handle goes on to the club routes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class TZevaroManager;

// Views into the HTTP request, valid for the duration of the call.
struct TSuiteRequest {
  std::string_view method;  // as sent; compared case-sensitively
  std::string_view path;    // without the query string
  std::string_view query;   // the raw query string, without "?"
  std::string_view body;    // the raw body
  // The peer's IP address as text ("127.0.0.1", "::1", "192.168.1.20"); empty when unknown, which counts
  // as another computer.
  std::string_view remote_address;
};

struct TSuiteReply {
  std::string content_type = "application/json; charset=utf-8";
  std::string body;  // may hold raw bytes (images)
  int status = 200;
  // Work that must not start before the reply has left, such as the restart that stops this very server.
  // Contract for every caller of DispatchSuiteRequest (the HTTP layer above all): when set, run it exactly
  // once, after the whole response has been written to the connection (or the write has failed, or the
  // client has gone), never before and never in place of sending the reply; on any thread, but before the
  // server's shutdown waits for that connection to end. It returns at once and does not throw. A caller that
  // answers in process runs it once it has taken the reply.
  std::function<void()> after_reply;
  // For a request the dispatcher leaves unanswered: the name of the signed-in staff member it is made by,
  // so the club's records can say who did what; empty while staff access is off or no one is signed in.
  std::string acting_staff;
};

// True when the request was answered (a shell file, a refusal of the staff access gate, or any path under
// "/api/zevaro/"); reply then holds what to send. An error inside a suite handler is logged and answered
// with status 500 and the JSON error envelope.
bool DispatchSuiteRequest(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);
