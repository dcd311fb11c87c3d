// A small HTTP/1.1 server on 127.0.0.1 for tests of outbound requests: it records each request as it
// arrived (header lines in order, body bytes) and answers what the test's handler returns, one request per
// connection. Also the two ways a server can fail a client: a port that accepts and never answers, and a
// port where nothing listens.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

struct TReceivedRequest {
  std::string method;
  std::string target;
  // Name and value of each header line in the order sent; values trimmed. A line without a colon is a name
  // with an empty value.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The value of the first header with this name (any case).
  std::optional<std::string> Header(std::string_view name) const;
  // The names in the order sent.
  std::vector<std::string> HeaderNames() const;
};

struct TCannedReply {
  TCannedReply(int status_code = 200, std::string body_text = "", std::vector<std::string> header_lines = {})
      : status(status_code), body(std::move(body_text)), headers(std::move(header_lines)) {}

  int status;
  std::string body;
  // Complete extra header lines ("Location: /next").
  std::vector<std::string> headers;
};

class TFakeHttpServer {
 public:
  // Runs on the connection's own thread; several may run at once.
  using THandler = std::function<TCannedReply(const TReceivedRequest&)>;

  explicit TFakeHttpServer(THandler handler);
  ~TFakeHttpServer();
  TFakeHttpServer(const TFakeHttpServer&) = delete;
  TFakeHttpServer& operator=(const TFakeHttpServer&) = delete;

  std::uint16_t Port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by the path.
  std::string Url(std::string_view path = "") const;
  std::vector<TReceivedRequest> Received() const;

 private:
  void AcceptConnections();
  void Serve(int connection);

  THandler handler_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;  // guards received_ and connections_
  std::vector<TReceivedRequest> received_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

// Listens on 127.0.0.1 without ever accepting: the system completes the connection, and the request then
// waits for an answer that never comes.
class TSilentHttpPort {
 public:
  TSilentHttpPort();
  ~TSilentHttpPort();
  TSilentHttpPort(const TSilentHttpPort&) = delete;
  TSilentHttpPort& operator=(const TSilentHttpPort&) = delete;

  std::string Url(std::string_view path = "") const;

 private:
  int listener_ = -1;
  std::uint16_t port_ = 0;
};

// A loopback port that was free a moment ago and has nothing listening on it.
std::uint16_t ClosedLoopbackPort();

// Answers every request with a 200 whose body never ends: a JSON-looking start, then a blank every 50 ms
// until the client goes away. Slow on purpose, so a client that keeps reading holds little memory.
class TEndlessHttpReply {
 public:
  TEndlessHttpReply();
  ~TEndlessHttpReply();
  TEndlessHttpReply(const TEndlessHttpReply&) = delete;
  TEndlessHttpReply& operator=(const TEndlessHttpReply&) = delete;

  std::string Url(std::string_view path = "") const;

 private:
  void Serve();

  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread server_;
};
