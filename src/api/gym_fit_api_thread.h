// TGymFitApiThread: the program's local HTTP server. Its own thread binds the first free port of sixteen
// and serves (THttpServer: a few network threads for every connection, a pool of workers for requests
// that have fully arrived); every request goes through the request frame (suite dispatcher, the
// interface's two static files, then the club routes one at a time under one lock, since the store has a
// single connection).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "http/http_message.h"
#include "http/http_server.h"

class TGymFitDB;
class TZevaroManager;

class TGymFitApiThread {
 public:
  // Ports tried by the bind loop: first_port and the fifteen after it.
  static constexpr int kBindAttempts = 16;

  // db is not owned and must outlive this object. bind_address is the interface to listen on ("0.0.0.0"
  // for every IPv4 interface, "127.0.0.1" for this machine only). app_dir is the program folder; a missing
  // trailing "/" is added. The interface files are served from ui_dir, app_dir + "ui/" when it is empty.
  // limits are the HTTP server's deadlines, caps and thread counts (tests shorten the deadlines).
  TGymFitApiThread(TGymFitDB& db, int first_port, std::string bind_address, std::string app_dir,
                   THttpServerLimits limits = {}, std::string ui_dir = {});
  // Stop(), then frees the server.
  ~TGymFitApiThread();
  TGymFitApiThread(const TGymFitApiThread&) = delete;
  TGymFitApiThread& operator=(const TGymFitApiThread&) = delete;

  // Starts the API thread (bind loop, then serving). Call once.
  void Start();
  // The port the server listens on; 0 before it is bound and when all sixteen ports were refused.
  int Port() const;
  // Blocks until the server listens (true) or the bind loop gave up or the timeout passed (false).
  bool WaitUntilBound(std::chrono::milliseconds timeout);
  // Stops the server and joins the API thread. Safe to call more than once and from any thread except
  // a request handler.
  void Stop();

  const std::string& AppDir() const { return app_dir_; }
  // The suite manager the requests are served with; it lives as long as this object.
  TZevaroManager& Manager() { return *manager_; }

 private:
  void Execute();
  // What the server does once a request's head has arrived: refuse it, or read (or skip) its body.
  TBodyPlan PlanRequest(const THttpRequest& head) const;
  // The request frame, on a worker thread.
  void HandleRequest(const THttpRequest& request, THttpResponse& response);
  // acting_staff: the signed-in staff member's name for a request the suite leaves to the club routes.
  bool ServeSuiteRequest(const THttpRequest& request, THttpResponse& response, std::string& acting_staff);
  void ServeClubRequest(const THttpRequest& request, THttpResponse& response, const std::string& acting_staff);
  std::unique_ptr<THttpServer> NewServer();

  TGymFitDB& db_;
  const std::string bind_address_;
  const std::string app_dir_;
  const std::string ui_dir_;  // ends in "/"
  const THttpServerLimits limits_;
  int next_port_;

  const std::string machine_name_;  // accepted in the Host header besides IP literals and "localhost"

  // The suite layer's state (staff sessions, data files, background threads); freed after the server stops.
  std::unique_ptr<TZevaroManager> manager_;

  std::mutex lock_;  // the club-route lock: one club route at a time

  mutable std::mutex state_mutex_;  // guards server_, port_, serving_ended_, stopping_
  std::condition_variable state_changed_;
  std::unique_ptr<THttpServer> server_;
  int port_ = 0;
  bool serving_ended_ = false;
  bool stopping_ = false;

  std::mutex join_mutex_;
  std::thread thread_;
};
