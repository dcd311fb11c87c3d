/*
 * Decides whether a request may see the admin page, by bearer token or by session cookie.
 * OpenSession stores the hash of a fresh random value with its end time, Allows looks up the hash
 * of the cookie it is shown, and CloseSessions erases it. The three share one map, guarded by
 * mutex_; it lives in memory, so a restart ends the sessions.
 */
#include "vendor_service/admin/admin_access.h"

#include <algorithm>
#include <iterator>

#include "common/text.h"
#include "vendor_service/core/vendor_crypto.h"

namespace {

constexpr std::int64_t kSessionSeconds = 12 * 3600;

// The value of one cookie in a Cookie header; empty when absent.
std::string CookieValue(const std::string& header, const std::string& name) {
  std::size_t start = 0;
  while (start <= header.size()) {
    // The last cookie has no ';' after it: find gives npos, min turns that into the header's size,
    // and end + 1 then ends the loop.
    const std::size_t end = std::min(header.find(';', start), header.size());
    const std::string pair = Trim(std::string_view(header).substr(start, end - start));
    const std::size_t equals = pair.find('=');
    if (equals != std::string::npos && pair.substr(0, equals) == name) return pair.substr(equals + 1);
    start = end + 1;
  }
  return {};
}

}  // namespace

TAdminAccess::TAdminAccess(std::optional<std::string> token, TVendorClock clock)
    : token_(std::move(token)), clock_(std::move(clock)) {}

bool TAdminAccess::IsToken(const std::string& offered) const {
  // Hashing both sides gives two texts of equal length, whatever the length of the offer.
  return token_ && !offered.empty() && ConstantTimeEquals(Sha256Hex(offered), Sha256Hex(*token_));
}

bool TAdminAccess::Allows(const THttpRequest& request) {
  if (!token_) return false;
  const std::string authorization = Trim(request.get_header_value("Authorization"));
  if (StartsWith(authorization, "Bearer ") && IsToken(Trim(authorization.substr(7)))) return true;
  for (auto [at, end] = request.headers.equal_range("Cookie"); at != end; ++at) {
    const std::string session = CookieValue(at->second, kAdminCookie);
    if (session.empty()) continue;
    std::lock_guard<std::mutex> hold(mutex_);
    const auto found = sessions_.find(Sha256Hex(session));
    if (found != sessions_.end() && found->second > clock_()) return true;
  }
  return false;
}

std::string TAdminAccess::OpenSession() {
  const std::string session = RandomHex(32);
  const std::int64_t now = clock_();
  std::lock_guard<std::mutex> hold(mutex_);
  // Ended sessions are swept at each sign-in, which keeps the map from growing forever. The test
  // mirrors Allows: a session ending at 1000 is already over at 1000.
  for (auto at = sessions_.begin(); at != sessions_.end();) {
    at = at->second <= now ? sessions_.erase(at) : std::next(at);
  }
  sessions_[Sha256Hex(session)] = now + kSessionSeconds;
  return session;
}

void TAdminAccess::CloseSessions(const THttpRequest& request) {
  for (auto [at, end] = request.headers.equal_range("Cookie"); at != end; ++at) {
    const std::string session = CookieValue(at->second, kAdminCookie);
    if (session.empty()) continue;
    std::lock_guard<std::mutex> hold(mutex_);
    sessions_.erase(Sha256Hex(session));
  }
}
