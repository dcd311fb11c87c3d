// A client socket for tests that must control the bytes and their timing: dribbling a request, holding a
// connection idle, connecting from another loopback address (all of 127.0.0.0/8 is this machine), and
// seeing whether and when the server closed.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

class TRawConnection {
 public:
  // Connects to 127.0.0.1:port from the loopback address from (port chosen by the kernel).
  explicit TRawConnection(int port, const std::string& from = "127.0.0.1");
  ~TRawConnection();
  TRawConnection(TRawConnection&& other) noexcept;
  TRawConnection& operator=(TRawConnection&&) = delete;
  TRawConnection(const TRawConnection&) = delete;
  TRawConnection& operator=(const TRawConnection&) = delete;

  bool Connected() const { return socket_ >= 0; }
  // False when the bytes could not all be sent (the server closed, or reset the connection).
  bool Send(std::string_view bytes);
  // Everything that arrives until the server closes, or until the wait ends.
  std::string ReadToEnd(std::chrono::milliseconds wait);
  // What arrives until text ends it (included), the server closes, or the wait ends.
  std::string ReadUntil(std::string_view text, std::chrono::milliseconds wait);
  // True when the server closed (or reset) the connection within the wait; nothing sent is read.
  bool ClosedWithin(std::chrono::milliseconds wait);
  void Close();

 private:
  int socket_ = -1;
};

// The status code of a raw HTTP answer ("HTTP/1.1 413 ..."); 0 when there is none.
int StatusOf(const std::string& answer);
// The value of a header in a raw HTTP answer's head; empty when it is missing.
std::string HeaderOf(const std::string& answer, const std::string& name);
// What follows the head of a raw HTTP answer.
std::string BodyOf(const std::string& answer);
