#include "http/http_server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/status.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <iostream>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "http/request_target.h"
#include "common/text.h"
#include "platform/open_files_limit.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using TClock = std::chrono::steady_clock;

namespace {

// Descriptors kept free of connections: the database, data files, outbound calls and child processes.
constexpr long kDescriptorsForEverythingElse = 256;
// Reserved at once for a body; the rest grows as bytes really arrive, since a request may declare far more
// than it sends.
constexpr std::uint64_t kReserveAtMost = std::uint64_t{1} << 20;
constexpr auto kStoppingLinger = std::chrono::milliseconds(200);
constexpr std::size_t kDrainChunk = 4096;
// A failed accept (out of descriptors) is retried after this pause instead of spinning.
constexpr auto kAcceptRetry = std::chrono::milliseconds(50);

const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// std::string as a body that grows as the bytes arrive.
struct TGrowingStringBody {
  using value_type = std::string;

  class reader {
   public:
    template <bool isRequest, class Fields>
    reader(http::header<isRequest, Fields>&, value_type& body) : body_(body) {}

    void init(const boost::optional<std::uint64_t>& length, beast::error_code& ec) {
      if (length) body_.reserve(static_cast<std::size_t>(std::min(*length, kReserveAtMost)));
      ec = {};
    }

    template <class ConstBufferSequence>
    std::size_t put(const ConstBufferSequence& buffers, beast::error_code& ec) {
      const std::size_t size = asio::buffer_size(buffers);
      const std::size_t at = body_.size();
      body_.resize(at + size);
      ec = {};
      return asio::buffer_copy(asio::buffer(body_.data() + at, size), buffers);
    }

    void finish(beast::error_code& ec) { ec = {}; }

   private:
    value_type& body_;
  };
};

using THeadParser = http::request_parser<http::empty_body>;
using TBodyParser = http::request_parser<TGrowingStringBody>;

std::chrono::milliseconds TimeFor(std::uint64_t bytes, std::size_t rate) {
  const std::uint64_t per_second = std::max<std::size_t>(rate, 1);
  return std::chrono::milliseconds(bytes / per_second * 1000 + bytes % per_second * 1000 / per_second);
}

std::string PeerAddress(const tcp::endpoint& peer) {
  asio::ip::address address = peer.address();
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
  }
  return address.to_string();
}

std::string ReasonPhrase(int status) {
  const http::status known = http::int_to_status(static_cast<unsigned>(status));
  if (known == http::status::unknown) return "Internal Server Error";
  return std::string(http::obsolete_reason(known));
}

// 1xx, 204 and 304 replies end with their headers: a body or a Content-Length would be read as the start
// of the next reply, or (for 304) as the length of the representation the client already holds.
bool StatusHasNoBody(int status) { return (status >= 100 && status < 200) || status == 204 || status == 304; }

// The status line and headers: the reply's own headers in name order, one "Connection: close", the
// Content-Length of the body (also for a HEAD request, which gets no body), and "text/plain" for a body
// whose type nobody named. A status that has no body gets neither.
std::string SerializeHead(THttpResponse& response) {
  THttpHeaders& headers = response.headers;
  headers.erase("Connection");
  headers.emplace("Connection", "close");
  headers.erase("Content-Length");
  if (StatusHasNoBody(response.status)) {
    response.body.clear();
    headers.erase("Content-Type");
    headers.erase("Content-Encoding");
  } else {
    headers.emplace("Content-Length", std::to_string(response.body.size()));
  }
  if (!response.body.empty() && headers.find("Content-Type") == headers.end()) {
    headers.emplace("Content-Type", "text/plain");
  }
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + ' ' + ReasonPhrase(response.status) + "\r\n";
  for (const auto& [name, value] : headers) head += name + ": " + value + "\r\n";
  head += "\r\n";
  return head;
}

bool IsParseError(const beast::error_code& ec) {
  return ec.category() == http::make_error_code(http::error::bad_method).category();
}

}  // namespace

class TConnection;

struct THttpServer::TCore {
  TCore(THttpServerLimits server_limits, THttpHandlers server_handlers)
      : limits(server_limits),
        handlers(std::move(server_handlers)),
        io(std::max(limits.network_threads, 1)),
        acceptor(asio::make_strand(io)),
        accept_retry(acceptor.get_executor()),
        workers(static_cast<std::size_t>(std::max(limits.workers, 1))) {
    const long open_files = RaiseOpenFilesLimit();
    const long room = std::max(open_files - kDescriptorsForEverythingElse, 16L);
    connection_cap = static_cast<int>(std::min<long>(limits.connections_in_all, room));
  }

  void Accept();
  void OnAccept(const beast::error_code& ec, tcp::socket socket);
  void Admit(tcp::socket socket);
  void Forget(TConnection* connection, const std::string& address);

  const THttpServerLimits limits;
  const THttpHandlers handlers;
  int connection_cap = 0;
  std::atomic<bool> stop_requested{false};

  // Declared before the network objects so that it outlives them: a connection destroyed with them still
  // gives its place back.
  mutable std::mutex mutex;  // guards the members up to the network objects
  bool serving = false;
  bool stopping = false;
  int open_count = 0;
  std::unordered_map<std::string, int> per_address;
  // The started connections, for a stop to reach the ones still waiting for their request.
  std::map<TConnection*, std::weak_ptr<TConnection>> connections;

  asio::io_context io;
  tcp::acceptor acceptor;
  asio::steady_timer accept_retry;
  bool accept_failing = false;  // on the acceptor's strand: logs the first of a run of failed accepts only
  asio::thread_pool workers;
};

// One connection: read the head, decide, read the body, have a worker handle it, write, linger, close.
// Every step runs on the connection's strand; only the handler runs on a worker.
class TConnection : public std::enable_shared_from_this<TConnection> {
 public:
  TConnection(THttpServer::TCore& core, tcp::socket socket, std::string address, int port)
      : core_(core),
        executor_(socket.get_executor()),
        stream_(std::move(socket)),
        accepted_(TClock::now()),
        address_(std::move(address)) {
    request_.remote_addr = address_;
    request_.remote_port = port;
  }

  ~TConnection() { core_.Forget(this, address_); }

  const asio::any_io_executor& Executor() const { return executor_; }

  void Start() {
    if (phase_ != TPhase::kReading) return;
    head_parser_.emplace();
    head_parser_->header_limit(static_cast<std::uint32_t>(core_.limits.head_limit));
    // Declared sizes are judged against the route after the head; no size refuses the head itself.
    head_parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
    // One deadline for the head and an ordinary body, from the accept; a dribbling client gains nothing.
    stream_.expires_at(accepted_ + core_.limits.read_deadline);
    http::async_read_header(stream_, buffer_, *head_parser_,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHead(ec); });
  }

  // The server stops: a connection still waiting for its request, or lingering after its reply, is closed;
  // one being handled or written finishes.
  void StopIfWaiting() {
    if (phase_ == TPhase::kReading || phase_ == TPhase::kLingering) Close();
  }

 private:
  enum class TPhase { kReading, kHandling, kWriting, kLingering, kClosed };

  void OnHead(beast::error_code ec) {
    if (phase_ != TPhase::kReading) return;
    if (ec == http::error::header_limit) return Refuse(431);
    if (ec && IsParseError(ec) && ec != http::error::end_of_stream && ec != http::error::partial_message) {
      return Refuse(400);
    }
    if (ec) return Close();  // the client left, the deadline passed, or the server stops
    const auto& head = head_parser_->get();
    request_.method = std::string(head.method_string());
    if (head.version() != 10 && head.version() != 11) return Refuse(400);
    http_11_ = head.version() == 11;
    if (!ReadRequestTarget(std::string_view(head.target().data(), head.target().size()), request_)) {
      return Refuse(400);
    }
    for (const auto& field : head) {
      request_.headers.emplace(std::string(field.name_string()), std::string(field.value()));
    }
    // HEAD is answered as GET without the body.
    head_only_ = request_.method == "HEAD";
    if (head_only_) request_.method = "GET";

    TBodyPlan plan = core_.handlers.plan(request_);
    if (plan.refusal) return Write(std::move(*plan.refusal));
    const auto declared = head_parser_->content_length();
    if (declared && *declared > plan.limit) return Refuse(413);
    if (!plan.read_body || head_parser_->is_done()) return Handle();
    ReadBody(plan.limit, declared.value_or(plan.limit));
  }

  void ReadBody(std::size_t limit, std::uint64_t expected) {
    body_parser_.emplace(std::move(*head_parser_));
    head_parser_.reset();
    body_parser_->body_limit(limit);
    // Stretched once for the body's size, never again while it arrives.
    stream_.expires_at(accepted_ + core_.limits.read_deadline + TimeFor(expected, core_.limits.slowest_rate));
    const auto read = [self = shared_from_this()] {
      http::async_read(self->stream_, self->buffer_, *self->body_parser_,
                       [self](beast::error_code ec, std::size_t) { self->OnBody(ec); });
    };
    // "100 Continue" only now that the body will be read; a refused request never gets it.
    if (http_11_ && SameTextIgnoringCase(Trim(request_.get_header_value("Expect")), "100-continue")) {
      return asio::async_write(stream_, asio::buffer(kContinue),
                               [self = shared_from_this(), read](beast::error_code ec, std::size_t) {
                                 if (self->phase_ != TPhase::kReading) return;
                                 if (ec) return self->Close();
                                 read();
                               });
    }
    read();
  }

  void OnBody(beast::error_code ec) {
    if (phase_ != TPhase::kReading) return;
    if (ec == http::error::body_limit) return Refuse(413);
    if (ec && IsParseError(ec) && ec != http::error::end_of_stream && ec != http::error::partial_message) {
      return Refuse(400);
    }
    if (ec) return Close();
    request_.body = std::move(body_parser_->get().body());
    body_parser_.reset();
    Handle();
  }

  // The request has fully arrived (or its body is not read): a worker answers it.
  void Handle() {
    phase_ = TPhase::kHandling;
    // Counts as work of the network threads, so that they wait for the reply before a stop ends them.
    auto tracked = asio::prefer(executor_, asio::execution::outstanding_work.tracked);
    asio::post(core_.workers, [self = shared_from_this(), tracked]() {
      THttpResponse response;
      self->RunHandler(response);
      asio::post(tracked, [self, response = std::move(response)]() mutable { self->Write(std::move(response)); });
    });
  }

  void RunHandler(THttpResponse& response) {
    const char* failure = nullptr;
    std::string detail;
    try {
      core_.handlers.handle(request_, response);
      return;
    } catch (const std::exception& error) {
      failure = "unexpected error";
      detail = error.what();
    } catch (...) {
      failure = "unexpected error of an unknown kind";
    }
    std::cerr << "[api] " << request_.method << ' ' << request_.path << ": " << failure
              << (detail.empty() ? "" : ": ") << detail << std::endl;
    response = THttpResponse{};
    core_.handlers.error(500, request_, response);
  }

  void Refuse(int status) {
    THttpResponse response;
    core_.handlers.error(status, request_, response);
    Write(std::move(response));
  }

  void Write(THttpResponse response) {
    if (phase_ == TPhase::kClosed) return RunAfterWrite(std::move(response.after_write));
    phase_ = TPhase::kWriting;
    head_ = SerializeHead(response);
    if (!head_only_) body_ = std::move(response.body);
    stream_.expires_after(core_.limits.write_deadline +
                          TimeFor(head_.size() + body_.size(), core_.limits.slowest_rate));
    const std::array<asio::const_buffer, 2> buffers{asio::buffer(head_), asio::buffer(body_)};
    asio::async_write(stream_, buffers,
                      [self = shared_from_this(), after_write = std::move(response.after_write)](
                          beast::error_code ec, std::size_t) mutable {
                        RunAfterWrite(std::move(after_write));
                        if (ec) return self->Close();
                        self->Linger();
                      });
  }

  // The reply's follow-up work (a restart asks the program to stop) runs once the reply has left, written
  // or not; a failure in it is logged and the connection carries on closing.
  static void RunAfterWrite(std::function<void()> after_write) {
    if (!after_write) return;
    try {
      after_write();
    } catch (const std::exception& error) {
      std::cerr << "[api] after the reply: " << error.what() << std::endl;
    }
  }

  // The reply is out: say so with a FIN, then read and drop whatever the client still sends (an unread
  // body, a second request) until it closes too, for a short while at most. A client that sends a body
  // before reading any answer can then finish sending and read the refusal.
  void Linger() {
    phase_ = TPhase::kLingering;
    // A stopping server lingers briefly: the program is closing and the client had its reply.
    const auto linger = core_.stop_requested ? std::min(core_.limits.linger, kStoppingLinger) : core_.limits.linger;
    head_.clear();
    body_.clear();
    body_.shrink_to_fit();
    request_ = THttpRequest{};
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(linger);
    DrainSome();
  }

  void DrainSome() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(kDrainChunk), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (self->phase_ != TPhase::kLingering) return;
      if (ec) return self->Close();
      self->DrainSome();
    });
  }

  void Close() {
    phase_ = TPhase::kClosed;
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  THttpServer::TCore& core_;
  const asio::any_io_executor executor_;
  beast::tcp_stream stream_;
  const TClock::time_point accepted_;
  const std::string address_;
  TPhase phase_ = TPhase::kReading;
  beast::flat_buffer buffer_;
  std::optional<THeadParser> head_parser_;
  std::optional<TBodyParser> body_parser_;
  THttpRequest request_;
  bool http_11_ = false;
  bool head_only_ = false;
  std::string head_;
  std::string body_;
};

void THttpServer::TCore::Accept() {
  acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
    OnAccept(ec, std::move(socket));
  });
}

void THttpServer::TCore::OnAccept(const beast::error_code& ec, tcp::socket socket) {
  if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
  if (ec) {
    // Out of descriptors or memory: the waiting connection stays in the backlog until there is room.
    if (!accept_failing) std::cerr << "[api] accepting a connection failed: " << ec.message() << std::endl;
    accept_failing = true;
    accept_retry.expires_after(kAcceptRetry);
    accept_retry.async_wait([this](beast::error_code wait_error) {
      if (!wait_error && acceptor.is_open()) Accept();
    });
    return;
  }
  accept_failing = false;
  Admit(std::move(socket));
  Accept();
}

void THttpServer::TCore::Admit(tcp::socket socket) {
  beast::error_code ec;
  const tcp::endpoint peer = socket.remote_endpoint(ec);
  if (ec) return;  // already gone
  std::string address = PeerAddress(peer);
  {
    std::lock_guard<std::mutex> guard(mutex);
    const auto found = per_address.find(address);
    const int from_address = found == per_address.end() ? 0 : found->second;
    if (stopping || open_count >= connection_cap || from_address >= limits.connections_per_address) {
      socket.close(ec);
      return;
    }
    ++per_address[address];
    ++open_count;
  }
  // From here the connection's destructor gives its place back.
  auto connection = std::make_shared<TConnection>(*this, std::move(socket), address, peer.port());
  {
    std::lock_guard<std::mutex> guard(mutex);
    // A stop that came in between has not seen this connection: it is closed instead of started.
    if (stopping) return;
    connections.emplace(connection.get(), connection);
  }
  asio::post(connection->Executor(), [connection] { connection->Start(); });
}

void THttpServer::TCore::Forget(TConnection* connection, const std::string& address) {
  std::lock_guard<std::mutex> guard(mutex);
  connections.erase(connection);
  --open_count;
  const auto found = per_address.find(address);
  if (found != per_address.end() && --found->second <= 0) per_address.erase(found);
}

THttpServer::THttpServer(THttpServerLimits limits, THttpHandlers handlers)
    : core_(std::make_unique<TCore>(limits, std::move(handlers))) {}

THttpServer::~THttpServer() {
  Stop();
  // Serve() has returned (or never ran); what is left are the workers, which have no work.
  core_->workers.join();
}

bool THttpServer::Listen(const std::string& address, int port) {
  beast::error_code ec;
  const asio::ip::address ip = asio::ip::make_address(address, ec);
  if (ec || port <= 0 || port > 65535) return false;
  const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
  tcp::acceptor& acceptor = core_->acceptor;
  if (acceptor.is_open()) acceptor.close(ec);
  acceptor.open(endpoint.protocol(), ec);
  if (ec) return false;
  // Lets a restart bind at once while old connections wait out TIME_WAIT; a listening socket of another
  // program still keeps the port from us (there is no SO_REUSEPORT here).
  acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    beast::error_code ignored;
    acceptor.close(ignored);
    return false;
  }
  return true;
}

void THttpServer::Serve() {
  {
    std::lock_guard<std::mutex> guard(core_->mutex);
    if (core_->stopping || core_->serving || !core_->acceptor.is_open()) return;
    core_->serving = true;
    asio::post(core_->acceptor.get_executor(), [core = core_.get()] { core->Accept(); });
  }
  const auto run = [core = core_.get()] {
    // Handlers catch their own errors; this keeps a network thread alive should one slip through.
    for (;;) {
      try {
        core->io.run();
        return;
      } catch (const std::exception& error) {
        std::cerr << "[api] network thread: " << error.what() << std::endl;
      }
    }
  };
  std::vector<std::thread> others;
  for (int i = 1; i < core_->limits.network_threads; ++i) others.emplace_back(run);
  run();
  for (auto& thread : others) thread.join();
}

void THttpServer::Stop() {
  std::vector<std::shared_ptr<TConnection>> open;
  {
    std::lock_guard<std::mutex> guard(core_->mutex);
    if (core_->stopping) return;
    core_->stopping = true;
    core_->stop_requested = true;
    if (!core_->serving) return;
    for (const auto& [key, weak] : core_->connections) {
      if (auto connection = weak.lock()) open.push_back(std::move(connection));
    }
  }
  // The connections first: until the acceptor closes, its pending accept keeps the network threads
  // running, so these are sure to run.
  for (auto& connection : open) {
    asio::post(connection->Executor(), [connection] { connection->StopIfWaiting(); });
  }
  asio::post(core_->acceptor.get_executor(), [core = core_.get()] {
    beast::error_code ignored;
    core->acceptor.close(ignored);
    core->accept_retry.cancel();
  });
}

int THttpServer::OpenConnections() const {
  std::lock_guard<std::mutex> guard(core_->mutex);
  return core_->open_count;
}
