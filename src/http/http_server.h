// The program's HTTP/1.1 server: a few network threads wait on every connection at once without tying up
// a thread per connection, and only a request that has fully arrived is handed to a worker thread, where
// handlers may block (the club lock, outbound calls of the suite). One request per connection; the reply
// always closes it.
//
// What a client can hold, and for how long:
//   - a head and body must arrive by one deadline counted from the accept (not renewed per byte), stretched
//     once, after the head, for a large body at a slowest acceptable rate;
//   - a head has a size limit, a body the limit of its route; a body no route reads is never read;
//   - one address may hold a fixed number of connections at once, and all addresses together a number far
//     above a club's needs (and under the process's open-files limit); connections over either cap are
//     closed at once, without a reply, so that a flood costs one accept each.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "http/http_message.h"

struct THttpServerLimits {
  // Head plus an ordinary body, counted from the accept.
  std::chrono::milliseconds read_deadline{10'000};
  // Writing a small reply; a large one earns more at slowest_rate.
  std::chrono::milliseconds write_deadline{10'000};
  // Bytes per second: a body or reply of n bytes adds n / slowest_rate seconds to its deadline (a backup
  // restore of 512 MiB gets about 17 minutes), computed once from the declared or largest size.
  std::size_t slowest_rate = std::size_t{512} << 10;
  // Request line and headers together.
  std::size_t head_limit = std::size_t{16} << 10;
  int connections_per_address = 32;
  // Further lowered to what the open-files limit leaves room for.
  int connections_in_all = 10'000;
  int network_threads = 2;
  // Handlers block: a club route waits for the club lock, a suite route may wait up to two minutes on an
  // outside service.
  int workers = 24;
  // After the reply, how long the server keeps reading and discarding what the client still sends before
  // it closes, so that unread bytes do not turn the close into a reset that destroys the reply in flight.
  std::chrono::milliseconds linger{2'000};
};

// What to do with a request whose head has arrived.
struct TBodyPlan {
  // Answered at once; nothing more is read.
  std::optional<THttpResponse> refusal;
  // True: the route reads a body of at most limit bytes. False: the request is handled without its body,
  // and a declared body over limit is refused as too large instead.
  bool read_body = false;
  std::size_t limit = 0;
};

struct THttpHandlers {
  // On a network thread, with the head only; must not block.
  std::function<TBodyPlan(const THttpRequest& head)> plan;
  // On a worker thread, with the whole request; may block.
  std::function<void(const THttpRequest& request, THttpResponse& response)> handle;
  // The server's own answers: 400 an unreadable request, 413 a body over its limit, 431 a head over its
  // limit, 500 a handler that failed. The request may be incomplete. Must not block.
  std::function<void(int status, const THttpRequest& request, THttpResponse& response)> error;
};

class THttpServer {
 public:
  THttpServer(THttpServerLimits limits, THttpHandlers handlers);
  // Stops and waits as Stop() and Serve() do.
  ~THttpServer();
  THttpServer(const THttpServer&) = delete;
  THttpServer& operator=(const THttpServer&) = delete;

  // Listens on address:port ("0.0.0.0", "127.0.0.1", ...). False when the address is unusable or the port
  // taken, by any socket (the port is never shared). May be called again with another port after a failure.
  bool Listen(const std::string& address, int port);
  // Serves on the calling thread and the other network threads until Stop(); returns once requests being
  // handled were answered and every thread has ended. Returns at once when Stop() came first.
  void Serve();
  // From any thread except a handler: stops accepting, closes connections still waiting for their request,
  // and lets requests being handled finish. Safe to call more than once.
  void Stop();

  // How many connections are open now, for tests and figures.
  int OpenConnections() const;

 private:
  friend class TConnection;
  struct TCore;
  std::unique_ptr<TCore> core_;
};
