/*
 * Builds real loopback sockets that play the far end of an HTTP exchange, well behaved or not. In
 * the recording server an acceptor thread hands each connection to its own thread, which reads one
 * request, stores it, calls the test's handler and closes after the reply. The request list and
 * the thread list are shared under one mutex, while a stop flag, looked at between short polls,
 * lets the destructor end the acceptor. The other helpers reuse the same listening socket setup to
 * stay silent, to refuse connections or to stream a body without end.
 */
#include "support/fake_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "common/text.h"

namespace {

// A TCP socket listening on 127.0.0.1 at a port the system picks.
std::pair<int, std::uint16_t> ListenOnLoopback() {
  // Close-on-exec keeps the socket out of programs a test starts; an inherited copy would hold the
  // port open after this process closes its own.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket() failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  // Binding to port 0 makes the system choose, so getsockname has to read the chosen port back
  // into the address before it can be returned.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 64) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  return {fd, ntohs(address.sin_port)};
}

std::string LoopbackUrl(std::uint16_t port, std::string_view path) {
  return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

// send may take only part of the data, so the rest is offered again until nothing is left.
// MSG_NOSIGNAL turns a client that has hung up into a false result; without it SIGPIPE could end
// the whole test program.
bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Reads more bytes into the buffer; false at the end of the stream, an error or the receive time-out.
bool ReadMore(int fd, std::string& buffer) {
  char chunk[4096];
  const ssize_t got = recv(fd, chunk, sizeof(chunk), 0);
  if (got <= 0) return false;
  buffer.append(chunk, static_cast<std::size_t>(got));
  return true;
}

// Statuses outside the list get a filler phrase, so 418 goes out as "HTTP/1.1 418 Status".
const char* ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

std::string ReplyText(const TCannedReply& reply) {
  std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) + "\r\n";
  for (const std::string& line : reply.headers) text += line + "\r\n";
  // HTTP allows no Content-Length on a 204, and a 304 has no body to measure, so neither gets the
  // line.
  if (reply.status != 204 && reply.status != 304) text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  text += "Connection: close\r\n\r\n";
  return text + reply.body;
}

// The request head up to its blank line, parsed; nothing when it is not HTTP.
std::optional<TReceivedRequest> ParseHead(std::string_view head) {
  TReceivedRequest request;
  std::size_t line_end = head.find("\r\n");
  const std::string_view request_line = head.substr(0, line_end);
  const std::size_t first_space = request_line.find(' ');
  const std::size_t second_space = request_line.find(' ', first_space + 1);
  // Both spaces are checked here, after the searches: with no first space, npos + 1 wraps to 0 and
  // the second search finds nothing either.
  if (first_space == std::string_view::npos || second_space == std::string_view::npos) return std::nullopt;
  request.method = std::string(request_line.substr(0, first_space));
  request.target = std::string(request_line.substr(first_space + 1, second_space - first_space - 1));
  // The head ends with the line break of its last line, which stops the loop. For "GET /a
  // HTTP/1.1", "Host: x" the first break is at 15 and the head has 26 bytes; the header runs from
  // 17 to 24, and 24 + 2 is no longer below 26.
  while (line_end != std::string_view::npos && line_end + 2 < head.size()) {
    const std::size_t start = line_end + 2;
    line_end = head.find("\r\n", start);
    const std::string_view line = head.substr(start, line_end == std::string_view::npos ? line_end : line_end - start);
    // A line without a colon is kept whole as a name, so a stray blank or folded line shows up in tests.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      request.headers.emplace_back(std::string(line), "");
      continue;
    }
    request.headers.emplace_back(std::string(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return request;
}

}  // namespace

std::optional<std::string> TReceivedRequest::Header(std::string_view name) const {
  for (const auto& [header_name, value] : headers) {
    if (SameTextIgnoringCase(header_name, name)) return value;
  }
  return std::nullopt;
}

std::vector<std::string> TReceivedRequest::HeaderNames() const {
  std::vector<std::string> names;
  for (const auto& header : headers) names.push_back(header.first);
  return names;
}

TFakeHttpServer::TFakeHttpServer(THandler handler) : handler_(std::move(handler)) {
  // The listener must exist before the thread that polls it starts. Connections made from here on
  // queue in the system, so the URL is usable as soon as the constructor returns.
  std::tie(listener_, port_) = ListenOnLoopback();
  acceptor_ = std::thread([this] { AcceptConnections(); });
}

TFakeHttpServer::~TFakeHttpServer() {
  stopping_ = true;
  // The acceptor goes first: once it has ended, no thread can be added to the list and nothing
  // polls the listener, which may then be closed.
  acceptor_.join();
  close(listener_);
  std::vector<std::thread> connections;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // The threads are moved out and joined without the lock, because a connection still being
    // served needs the same mutex to record its request; joining under it would deadlock.
    connections.swap(connections_);
  }
  for (std::thread& connection : connections) connection.join();
}

std::string TFakeHttpServer::Url(std::string_view path) const { return LoopbackUrl(port_, path); }

std::vector<TReceivedRequest> TFakeHttpServer::Received() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return received_;
}

void TFakeHttpServer::AcceptConnections() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The 50 ms limit bounds how long a stop request goes unnoticed; a blocking accept with no
    // client would hold up the destructor.
    if (poll(&waiting, 1, 50) <= 0) continue;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::lock_guard<std::mutex> guard(mutex_);
    connections_.emplace_back([this, connection] { Serve(connection); });
  }
}

void TFakeHttpServer::Serve(int connection) {
  // A client that stalls must not keep the server's destructor waiting for long.
  timeval limit{10, 0};
  // The limit applies to each recv, so a client that keeps sending a little can take longer than
  // 10 seconds in total.
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
  std::string buffer;
  std::size_t head_end;
  while ((head_end = buffer.find("\r\n\r\n")) == std::string::npos) {
    if (!ReadMore(connection, buffer)) {
      close(connection);
      return;
    }
  }
  // The two extra bytes keep the line break of the last header line, which ParseHead relies on to
  // find its end.
  std::optional<TReceivedRequest> request = ParseHead(std::string_view(buffer).substr(0, head_end + 2));
  if (!request) {
    close(connection);
    return;
  }
  // A client that sent this header may hold its body back until the interim reply arrives, so it
  // must go out before the body is read.
  if (const auto expect = request->Header("Expect"); expect && SameTextIgnoringCase(*expect, "100-continue")) {
    SendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n");
  }
  // Only Content-Length frames the body: without the header, or with text that is no number, the
  // length is 0 and the recorded body is empty.
  const std::size_t length =
      static_cast<std::size_t>(std::strtoull(request->Header("Content-Length").value_or("0").c_str(), nullptr, 10));
  std::string body = buffer.substr(head_end + 4);
  // Part of the body may have arrived along with the head, so only the remainder is read. If the
  // stream ends early, the shorter body is still recorded and answered.
  while (body.size() < length && ReadMore(connection, body)) {
  }
  request->body = body.substr(0, length);
  {
    // Recording comes before the reply, so a test whose client has its answer finds the request in
    // Received(). The lock is released before the handler runs, which lets handlers overlap and
    // call Received() themselves.
    std::lock_guard<std::mutex> guard(mutex_);
    received_.push_back(*request);
  }
  SendAll(connection, ReplyText(handler_(*request)));
  shutdown(connection, SHUT_WR);
  close(connection);
}

TSilentHttpPort::TSilentHttpPort() { std::tie(listener_, port_) = ListenOnLoopback(); }

TSilentHttpPort::~TSilentHttpPort() { close(listener_); }

std::string TSilentHttpPort::Url(std::string_view path) const { return LoopbackUrl(port_, path); }

std::uint16_t ClosedLoopbackPort() {
  // Listening briefly is how a free port is found; after the close another process could still
  // take it, so it should be used promptly.
  const auto [fd, port] = ListenOnLoopback();
  close(fd);
  return port;
}

TEndlessHttpReply::TEndlessHttpReply() {
  std::tie(listener_, port_) = ListenOnLoopback();
  server_ = std::thread([this] { Serve(); });
}

TEndlessHttpReply::~TEndlessHttpReply() {
  stopping_ = true;
  server_.join();
  close(listener_);
}

std::string TEndlessHttpReply::Url(std::string_view path) const { return LoopbackUrl(port_, path); }

// One connection at a time is enough: each test asks once.
void TEndlessHttpReply::Serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 100) <= 0) continue;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    char request[4096];
    (void)recv(connection, request, sizeof request, 0);
    // With no Content-Length and "Connection: close", the client can tell the end of the body only
    // by the connection closing, so it goes on waiting after the opening brace.
    bool open = SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n{");
    while (open && !stopping_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      // A failed send is how a departed client is noticed; it ends this loop and frees the thread
      // for the next connection.
      open = SendAll(connection, " ");
    }
    close(connection);
  }
}
