// The request frame: every request is offered to the suite dispatcher first, then the interface's page and
// font are served from the ui folder, and anything else runs the club routes one at a time under the lock.
#include <httplib.h>

#include <functional>
#include <iostream>

#include "api/club_routes.h"
#include "api/gym_fit_api_thread.h"
#include "api/http_replies.h"
#include "api/reply_encoding.h"
#include "suite/gateway/dispatcher.h"

namespace {

std::string RawQuery(const httplib::Request& request) {
  const auto mark = request.target.find('?');
  return mark == std::string::npos ? std::string{} : request.target.substr(mark + 1);
}

// The library writes the response after the handler has returned and destroys it once written (or once
// the write has failed); the resource releaser it runs from that destructor is therefore the place for work
// that must wait until the reply has left.
void RunAfterWrite(httplib::Response& response, std::function<void()> after_reply) {
  response.content_provider_resource_releaser_ =
      [releaser = std::move(response.content_provider_resource_releaser_),
       after_reply = std::move(after_reply)](bool written) {
        if (releaser) releaser(written);
        try {
          after_reply();
        } catch (const std::exception& error) {
          std::cerr << "[api] after the reply: " << error.what() << std::endl;
        }
      };
}

}  // namespace

void TGymFitApiThread::HandleRequest(const httplib::Request& request, const std::string& body,
                                     httplib::Response& response) {
  std::function<void()> after_reply;
  if (!ServeSuiteRequest(request, body, response, after_reply)) ServeClubRequest(request, body, response);
  EncodeReplyBody(request, response);
  // Last, so that nothing after it replaces the response's releaser.
  if (after_reply) RunAfterWrite(response, std::move(after_reply));
}

bool TGymFitApiThread::ServeSuiteRequest(const httplib::Request& request, const std::string& body,
                                         httplib::Response& response, std::function<void()>& after_reply) {
  // Runs outside the club lock and outside the frame's error handler: suite handlers answer their own
  // errors, and the suite keeps its own locks.
  TSuiteReply reply;
  if (!DispatchSuiteRequest(*manager_, {request.method, request.path, RawQuery(request), body, request.remote_addr}, reply)) {
    return false;
  }
  // Images and octet streams are bytes, everything else text; both travel unchanged in the body.
  SendText(std::move(reply.body), reply.content_type, reply.status, response, "");
  after_reply = std::move(reply.after_reply);
  return true;
}

void TGymFitApiThread::ServeClubRequest(const httplib::Request& request, const std::string& body,
                                        httplib::Response& response) {
  try {
    const std::string path = request.path.empty() ? "/" : request.path;
    if (request.method == "GET" && (path == "/" || path == "/index.html")) {
      return SendFile(app_dir_ + "ui/index.html", "text/html; charset=utf-8", response);
    }
    if (request.method == "GET" && path == "/fonts/fontawesome.ttf") {
      return SendFile(app_dir_ + "ui/fontawesome.ttf", "font/ttf", response);
    }
    // The store has one connection and no lock of its own: club routes run strictly one at a time.
    std::lock_guard<std::mutex> guard(lock_);
    TClubCall call{db_, request, body, response};
    if (!RunClubRoute(call)) SendJsonError(kNoRouteMessage, 404, response);
  } catch (const std::exception& error) {
    std::cerr << "[api] " << request.method << ' ' << request.path << ": " << error.what() << std::endl;
    response.headers.clear();
    SendJsonError(error.what(), 500, response);
  }
}
