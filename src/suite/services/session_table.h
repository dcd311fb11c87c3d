// The staff sign-in session table: token -> user id, in memory only, so a restart signs everyone out. It
// has a lock of its own, held for a lookup or a change only, so that the staff access gate can look a
// token up on every request without waiting on the manager's lock.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class TSessionTable {
 public:
  void Add(const std::string& token, const std::string& user_id);
  // The user id the token was issued to; nothing for an unknown token.
  std::optional<std::string> UserOf(std::string_view token) const;
  void Remove(std::string_view token);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> sessions_;
};
