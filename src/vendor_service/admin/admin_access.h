// Who may see the admin page: a caller that shows the admin token, as "Authorization: Bearer <token>" or
// once through the sign-in form, which hands out a random session cookie (the token itself never goes into
// a cookie). Without a configured token nobody may.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "http/http_message.h"
#include "vendor_service/core/vendor_clock.h"

inline constexpr const char* kAdminCookie = "zevaro_vendor_admin";

class TAdminAccess {
 public:
  TAdminAccess(std::optional<std::string> token, TVendorClock clock);

  bool Enabled() const { return token_.has_value(); }
  bool IsToken(const std::string& offered) const;
  bool Allows(const THttpRequest& request);
  // A new session for a caller that showed the token; the cookie's value.
  std::string OpenSession();
  // Ends the sessions the request's cookies name.
  void CloseSessions(const THttpRequest& request);

 private:
  const std::optional<std::string> token_;
  const TVendorClock clock_;
  std::mutex mutex_;
  // SHA-256 of the session value -> when it ends, so a lookup reveals nothing through its timing.
  std::map<std::string, std::int64_t> sessions_;
};
