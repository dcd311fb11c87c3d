/*
 * Opens one blocking TCP connection to a loopback port, moves raw bytes over it, and picks apart
 * the HTTP text that comes back. The descriptor is the only state: -1 means closed, and every
 * operation checks for it, so a failed connect shows up as false or empty results. Reads share one
 * deadline across repeated polls. The three free functions at the end work on a finished answer
 * string and never touch the socket.
 */
#include "raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "common/text.h"

namespace {

using TClock = std::chrono::steady_clock;

// The cast drops fractions of a millisecond, and a passed deadline gives 0, because poll takes a
// negative timeout as "wait forever".
int MillisecondsLeft(TClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

TRawConnection::TRawConnection(int port, const std::string& from) {
  socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) return;
  sockaddr_in source{};
  source.sin_family = AF_INET;
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  target.sin_port = htons(static_cast<std::uint16_t>(port));
  // Only loopback sources: test traffic never leaves this machine.
  const bool loopback_source = inet_pton(AF_INET, from.c_str(), &source.sin_addr) == 1 &&
                               (ntohl(source.sin_addr.s_addr) >> 24) == 127;
  if (!loopback_source || bind(socket_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
      connect(socket_, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
    Close();
  }
}

TRawConnection::~TRawConnection() { Close(); }

// The moved-from object gets -1, so its destructor does not close the descriptor now owned here.
TRawConnection::TRawConnection(TRawConnection&& other) noexcept : socket_(other.socket_) { other.socket_ = -1; }

bool TRawConnection::Send(std::string_view bytes) {
  while (socket_ >= 0 && !bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE would
    // end the test process.
    const ssize_t sent = send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    // send may take only part of the bytes, so the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return socket_ >= 0;
}

std::string TRawConnection::ReadUntil(std::string_view text, std::chrono::milliseconds wait) {
  std::string received;
  const auto deadline = TClock::now() + wait;
  // The whole buffer is searched each time, so a text split across two reads is still found. Empty
  // text would match at once, hence its own test: it means read on to the end.
  while (socket_ >= 0 && (text.empty() || received.find(text) == std::string::npos)) {
    pollfd ready{socket_, POLLIN, 0};
    const int polled = poll(&ready, 1, MillisecondsLeft(deadline));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    char buffer[16 * 1024];
    const ssize_t got = recv(socket_, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    received.append(buffer, static_cast<std::size_t>(got));
  }
  return received;
}

std::string TRawConnection::ReadToEnd(std::chrono::milliseconds wait) { return ReadUntil({}, wait); }

bool TRawConnection::ClosedWithin(std::chrono::milliseconds wait) {
  if (socket_ < 0) return true;
  pollfd ready{socket_, POLLIN | POLLRDHUP, 0};
  if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return false;
  if ((ready.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) return true;
  char byte = 0;
  // Peeking leaves the byte for a later read; 0 is an orderly close.
  const ssize_t got = recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

void TRawConnection::Close() {
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
}

int StatusOf(const std::string& answer) {
  // The prefix takes 9 characters and the code the next 3, so 12 is the shortest usable answer.
  if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return 0;
  return DecimalIntOr(answer.substr(9, 3), 0);
}

std::string HeaderOf(const std::string& answer, const std::string& name) {
  const std::string head = answer.substr(0, answer.find("\r\n\r\n"));
  // The first line break ends the status line, so the search starts with the first header. The
  // last header has no break after it, since the head was cut before the blank line.
  std::size_t line = head.find("\r\n");
  while (line != std::string::npos) {
    const std::size_t start = line + 2;
    const std::size_t end = head.find("\r\n", start);
    const std::string field = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::size_t colon = field.find(':');
    if (colon != std::string::npos && SameTextIgnoringCase(field.substr(0, colon), name)) {
      return Trim(field.substr(colon + 1));
    }
    line = end;
  }
  return {};
}

std::string BodyOf(const std::string& answer) {
  const std::size_t end = answer.find("\r\n\r\n");
  return end == std::string::npos ? std::string{} : answer.substr(end + 4);
}
