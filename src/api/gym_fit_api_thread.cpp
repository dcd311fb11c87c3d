// The server's life: the HTTP server configured for this program (what each request may bring, and the
// answers the server gives by itself), the bind loop over sixteen ports on the API thread, and an orderly
// stop from any other thread.
#include "api/gym_fit_api_thread.h"

#include <iostream>

#include "api/http_replies.h"
#include "api/reply_encoding.h"
#include "api/request_guard.h"
#include "api/state_document.h"
#include "platform/machine_name.h"
#include "suite/backup/backup_schedule.h"
#include "suite/backup/sync_state_source.h"
#include "suite/backup/team_sync_schedule.h"
#include "suite/reminders/reminder_schedule.h"
#include "suite/services/zevaro_manager.h"

namespace {

constexpr const char* kUnreadableMessage = "The request could not be read.";

std::string WithTrailingSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The methods the request frame sees; any other ("get" in lower case, TRACE, CONNECT, an invented one) is
// a request for no route at all and is answered at once.
bool IsRoutedMethod(const std::string& method) {
  for (const char* known : {"GET", "POST", "PUT", "DELETE", "OPTIONS", "PATCH"}) {
    if (method == known) return true;
  }
  return false;
}

THttpResponse JsonErrorReply(const THttpRequest& request, const std::string& message, int status) {
  THttpResponse response;
  SendJsonError(message, status, response);
  EncodeReplyBody(request, response);
  return response;
}

// The server's own answers, in the JSON envelope like every other answer. The message of a failure never
// carries its detail (a database message can name tables and columns); that goes to stderr.
void FillServerError(int status, const THttpRequest& request, THttpResponse& response) {
  std::string message = kNoRouteMessage;
  if (status == 400) message = kUnreadableMessage;
  if (status == 413 || status == 431) message = kTooLargeMessage;
  if (status == 500) message = kUnexpectedErrorMessage;
  response = JsonErrorReply(request, message, status);
}

}  // namespace

TGymFitApiThread::TGymFitApiThread(TGymFitDB& db, int first_port, std::string bind_address, std::string app_dir,
                                   THttpServerLimits limits, std::string ui_dir)
    : db_(db),
      bind_address_(std::move(bind_address)),
      app_dir_(WithTrailingSlash(std::move(app_dir))),
      ui_dir_(ui_dir.empty() ? app_dir_ + "ui/" : WithTrailingSlash(std::move(ui_dir))),
      limits_(limits),
      next_port_(first_port),
      machine_name_(ReadMachineName()),
      manager_(std::make_unique<TZevaroManager>("zevaro-gym-fit", "Zevaro Fit: Gym & Club", app_dir_,
                                                static_cast<std::uint16_t>(first_port), ui_dir_)) {
  // Before the first request: a restore must find the store it replaces and the lock its routes take.
  ConnectBackups(*manager_, db_, lock_);
  ConnectReminders(*manager_);
  // Team sync pushes the document GET /api/state answers, built here rather than fetched over loopback,
  // where staff access would ask a request without a session to sign in.
  ConnectSyncStateSource(*manager_, [this] {
    const std::lock_guard<std::mutex> guard(lock_);
    return BuildStateJson(db_);
  });
  // The vendor sync cycle runs the automatic team sync, which lives above the services that run the cycle.
  manager_->SetTeamSyncStep(RunAutomaticTeamSync);
  manager_->StartBackgroundCheck();
}

TGymFitApiThread::~TGymFitApiThread() {
  Stop();
  // A sync still running after this reads the state over loopback, which no longer answers, and fails.
  DisconnectSyncStateSource(*manager_);
  // Joins the suite's threads; no request can reach the manager any more. A staged update is left to the
  // engine, which starts it once the database is closed too.
  manager_.reset();
}

std::unique_ptr<THttpServer> TGymFitApiThread::NewServer() {
  THttpHandlers handlers;
  handlers.plan = [this](const THttpRequest& head) { return PlanRequest(head); };
  handlers.handle = [this](const THttpRequest& request, THttpResponse& response) {
    HandleRequest(request, response);
  };
  handlers.error = FillServerError;
  return std::make_unique<THttpServer>(limits_, std::move(handlers));
}

TBodyPlan TGymFitApiThread::PlanRequest(const THttpRequest& head) const {
  TBodyPlan plan;
  if (!IsRoutedMethod(head.method)) {
    plan.refusal = JsonErrorReply(head, kNoRouteMessage, 404);
    return plan;
  }
  if (const auto refusal = CheckRequestHeaders(head, machine_name_)) {
    plan.refusal = JsonErrorReply(head, refusal->message, refusal->status);
    return plan;
  }
  // A body is read up to the route's own limit; a request for no route gets its answer without its body,
  // or with at most a form's worth where the staff gate may need it.
  const std::string_view path = head.path.empty() ? std::string_view("/") : std::string_view(head.path);
  const auto limit = RouteBodyLimit(head.method, path);
  plan.read_body = limit.has_value() || NoRouteReadsBody(path);
  plan.limit = limit.value_or(kNoRouteBodyLimit);
  return plan;
}

void TGymFitApiThread::Start() {
  std::lock_guard<std::mutex> guard(state_mutex_);
  if (thread_.joinable() || stopping_) return;
  thread_ = std::thread([this] { Execute(); });
}

void TGymFitApiThread::Execute() {
  THttpServer* server = nullptr;
  {
    std::lock_guard<std::mutex> guard(state_mutex_);
    if (!stopping_) {
      server_ = NewServer();
      server = server_.get();
    }
  }
  for (int attempt = 0; server != nullptr && attempt < kBindAttempts; ++attempt) {
    const int port = next_port_++;
    if (!server->Listen(bind_address_, port)) continue;
    {
      std::lock_guard<std::mutex> guard(state_mutex_);
      port_ = port;
    }
    manager_->SetPort(static_cast<std::uint16_t>(port));
    state_changed_.notify_all();
    // Returns only after a stop, once the requests in hand were answered.
    server->Serve();
    break;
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
  {
    std::lock_guard<std::mutex> guard(state_mutex_);
    stopping_ = true;
    // The server remembers a stop that comes before it serves: Serve() then returns at once.
    if (server_) server_->Stop();
  }
  std::lock_guard<std::mutex> join_guard(join_mutex_);
  if (thread_.joinable()) thread_.join();
}
