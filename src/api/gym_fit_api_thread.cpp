// The server's life: the HTTP library configured for this program, the bind loop over sixteen ports on
// the API thread, and an orderly stop from any other thread.
#include "api/gym_fit_api_thread.h"

#include <httplib.h>
#include <sys/socket.h>

#include <iostream>

#include "api/http_replies.h"
#include "api/reply_encoding.h"
#include "api/request_guard.h"
#include "platform/machine_name.h"
#include "suite/services/zevaro_manager.h"

namespace {

constexpr auto kStopRetry = std::chrono::milliseconds(10);

std::string WithTrailingSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The request methods the HTTP library parses; anything else it refuses before routing.
bool IsKnownMethod(const std::string& method) {
  for (const char* known : {"GET", "HEAD", "POST", "PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE", "PATCH", "PRI"}) {
    if (method == known) return true;
  }
  return false;
}

// Answers the library's own refusals (malformed request, body over the largest limit, a method it does
// not route) with the JSON envelope too. Replies of the request frame always carry "Connection" and are
// left alone.
void FillLibraryError(const httplib::Request& request, httplib::Response& response) {
  if (response.has_header("Connection") || !response.body.empty() || response.content_provider_) return;
  if (response.status == 400 && !IsKnownMethod(request.method)) {
    // A method in the wrong letter case ("get") is a request for no route at all.
    response.status = 404;
  }
  std::string message = kNoRouteMessage;
  if (response.status == 413) message = kTooLargeMessage;
  if (response.status == 400) message = "The request could not be read.";
  SendJsonError(message, response.status, response);
  EncodeReplyBody(request, response);
}

// The library adds its own "Connection: close" to the last answer of a connection; the frame has set it
// already, and the header should appear once.
void KeepOneConnectionHeader(const httplib::Request&, httplib::Response& response) {
  if (response.get_header_value_count("Connection") < 2) return;
  response.headers.erase("Connection");
  response.set_header("Connection", "close");
}

}  // namespace

TGymFitApiThread::TGymFitApiThread(TGymFitDB& db, int first_port, std::string bind_address, std::string app_dir)
    : db_(db),
      bind_address_(std::move(bind_address)),
      app_dir_(WithTrailingSlash(std::move(app_dir))),
      next_port_(first_port),
      machine_name_(ReadMachineName()),
      manager_(std::make_unique<TZevaroManager>("zevaro-gym-fit", "Zevaro Fit: Gym & Club", app_dir_,
                                                static_cast<std::uint16_t>(first_port))) {
  manager_->StartBackgroundCheck();
}

TGymFitApiThread::~TGymFitApiThread() {
  Stop();
  // Launches a staged update and joins the suite's threads; no request can reach the manager any more.
  manager_.reset();
}

std::unique_ptr<httplib::Server> TGymFitApiThread::NewServer() {
  auto server = std::make_unique<httplib::Server>();
  // The library's default also sets SO_REUSEPORT, which would let a second copy of the program share
  // the first one's port instead of moving on to the next.
  server->set_socket_options([](socket_t socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server->set_payload_max_length(kLargestBodyLimit);
  // One request per connection, as every answer says ("Connection: close"). It also guarantees that the
  // unread body of a request refused before reading it is never taken for a next request.
  server->set_keep_alive_max_count(1);
  server->set_post_routing_handler(KeepOneConnectionHeader);
  server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    const auto refusal = CheckRequestHeaders(request, machine_name_);
    if (!refusal) return httplib::Server::HandlerResponse::Unhandled;
    SendJsonError(refusal->message, refusal->status, response);
    EncodeReplyBody(request, response);
    return httplib::Server::HandlerResponse::Handled;
  });
  const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    HandleRequest(request, request.body, response);
  };
  // Bodies are read here, against the route's own limit, so that a body sent without a declared length
  // is cut off at that limit instead of being held whole first.
  const auto body_handler = [this](const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& read_body) {
    std::string body;
    const std::size_t limit = BodyLimitFor(request.path);
    bool too_large = false;
    const auto keep = [&](const char* data, std::size_t length) {
      too_large = too_large || body.size() + length > limit;
      if (!too_large) body.append(data, length);
      return !too_large;
    };
    if (request.is_multipart_form_data()) {
      // No route takes form uploads; the parts' contents are kept so that the route sees an unreadable body.
      read_body([](const httplib::MultipartFormData&) { return true; }, keep);
    } else {
      read_body(keep);
    }
    if (!too_large) return HandleRequest(request, body, response);
    SendJsonError(kTooLargeMessage, 413, response);
    EncodeReplyBody(request, response);
  };
  server->Get(".*", handler);
  server->Options(".*", handler);
  server->Post(".*", body_handler);
  server->Put(".*", body_handler);
  server->Delete(".*", body_handler);
  server->Patch(".*", body_handler);
  server->set_error_handler(FillLibraryError);
  server->set_exception_handler(
      [](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
        std::string message = "Unexpected error.";
        try {
          if (error) std::rethrow_exception(error);
        } catch (const std::exception& thrown) {
          message = thrown.what();
        } catch (...) {
        }
        std::cerr << "[api] " << request.method << ' ' << request.path << ": " << message << std::endl;
        response.headers.clear();
        response.body.clear();
        response.content_provider_ = nullptr;
        SendJsonError(message, 500, response);
        EncodeReplyBody(request, response);
      });
  return server;
}

void TGymFitApiThread::Start() {
  std::lock_guard<std::mutex> guard(state_mutex_);
  if (thread_.joinable() || stopping_) return;
  thread_ = std::thread([this] { Execute(); });
}

void TGymFitApiThread::Execute() {
  for (int attempt = 0; attempt < kBindAttempts; ++attempt) {
    httplib::Server* server = nullptr;
    {
      std::lock_guard<std::mutex> guard(state_mutex_);
      if (stopping_) break;
      server_ = NewServer();
      server = server_.get();
    }
    const int port = next_port_++;
    if (!server->bind_to_port(bind_address_, port)) continue;
    {
      std::lock_guard<std::mutex> guard(state_mutex_);
      port_ = port;
    }
    manager_->SetPort(static_cast<std::uint16_t>(port));
    state_changed_.notify_all();
    server->listen_after_bind();
    std::lock_guard<std::mutex> guard(state_mutex_);
    port_ = 0;
    if (stopping_) break;
    // The server stopped on its own (an accept failure): move on to the next port.
    std::cerr << "[api] the server on port " << port << " stopped unexpectedly; trying the next port"
              << std::endl;
  }
  {
    std::lock_guard<std::mutex> guard(state_mutex_);
    port_ = 0;
    serving_ended_ = true;
  }
  state_changed_.notify_all();
}

int TGymFitApiThread::Port() const {
  std::lock_guard<std::mutex> guard(state_mutex_);
  return port_;
}

bool TGymFitApiThread::WaitUntilBound(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> guard(state_mutex_);
  return state_changed_.wait_for(guard, timeout, [this] { return port_ != 0 || serving_ended_; }) && port_ != 0;
}

void TGymFitApiThread::Stop() {
  std::unique_lock<std::mutex> guard(state_mutex_);
  stopping_ = true;
  // A stop that lands between binding and the start of the accept loop is not seen by the library, so it
  // is repeated until the thread has left the loop.
  while (thread_.joinable() && !serving_ended_) {
    if (server_) server_->stop();
    state_changed_.wait_for(guard, kStopRetry);
  }
  guard.unlock();
  std::lock_guard<std::mutex> join_guard(join_mutex_);
  if (thread_.joinable()) thread_.join();
}
