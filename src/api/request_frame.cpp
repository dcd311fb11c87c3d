// The request frame: every request is offered to the suite dispatcher first, then the interface's page and
// font are served from the ui folder, and anything else runs the club routes one at a time under the lock.
#include <iostream>

#include "api/club_routes.h"
#include "api/gym_fit_api_thread.h"
#include "api/http_replies.h"
#include "api/reply_encoding.h"
#include "suite/backup/sync_actions.h"
#include "suite/gateway/dispatcher.h"

namespace {

std::string_view RawQuery(const THttpRequest& request) {
  const auto mark = request.target.find('?');
  return mark == std::string::npos ? std::string_view{} : std::string_view(request.target).substr(mark + 1);
}

}  // namespace

void TGymFitApiThread::HandleRequest(const THttpRequest& request, THttpResponse& response) {
  std::string acting_staff;
  if (!ServeSuiteRequest(request, response, acting_staff)) ServeClubRequest(request, response, acting_staff);
  EncodeReplyBody(request, response);
}

bool TGymFitApiThread::ServeSuiteRequest(const THttpRequest& request, THttpResponse& response,
                                         std::string& acting_staff) {
  // Runs outside the club lock and outside the frame's error handler: suite handlers answer their own
  // errors, and the suite keeps its own locks.
  TSuiteReply reply;
  // An action queued on a phone and replayed by team sync arrives over loopback, but was not made at this PC.
  const std::string_view peer =
      request.has_header(kRelayedActionHeader) ? std::string_view{} : std::string_view(request.remote_addr);
  if (!DispatchSuiteRequest(*manager_, {request.method, request.path, RawQuery(request), request.body, peer},
                            reply)) {
    acting_staff = std::move(reply.acting_staff);
    return false;
  }
  // Images and octet streams are bytes, everything else text; both travel unchanged in the body.
  SendText(std::move(reply.body), reply.content_type, reply.status, response, "");
  response.after_write = std::move(reply.after_reply);
  return true;
}

void TGymFitApiThread::ServeClubRequest(const THttpRequest& request, THttpResponse& response,
                                        const std::string& acting_staff) {
  try {
    const std::string path = request.path.empty() ? "/" : request.path;
    if (request.method == "GET" && (path == "/" || path == "/index.html")) {
      return SendFile(ui_dir_ + "index.html", "text/html; charset=utf-8", response);
    }
    if (request.method == "GET" && path == "/fonts/fontawesome.ttf") {
      return SendFile(ui_dir_ + "fontawesome.ttf", "font/ttf", response);
    }
    // The store has one connection and no lock of its own: club routes run strictly one at a time.
    std::lock_guard<std::mutex> guard(lock_);
    TClubCall call{db_, request, request.body, response, acting_staff.empty() ? kFrontDeskStaff : acting_staff};
    if (!RunClubRoute(call)) SendJsonError(kNoRouteMessage, 404, response);
  } catch (const std::exception& error) {
    // The detail (a database message names tables and columns) stays in the log.
    std::cerr << "[api] " << request.method << ' ' << request.path << ": " << error.what() << std::endl;
    response = THttpResponse{};
    SendJsonError(kUnexpectedErrorMessage, 500, response);
  }
}
