// A request the service refuses: thrown by a handler, answered by the router as {"ok":false,"error":...}
// with the status, so that each check reads as one line where it belongs.
#pragma once

#include <stdexcept>
#include <string>

class TRefusal : public std::runtime_error {
 public:
  TRefusal(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int Status() const { return status_; }

 private:
  int status_;
};
