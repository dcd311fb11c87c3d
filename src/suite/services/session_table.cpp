/*
 * Maps tokens to user ids behind one mutex, which each method holds for its whole body. Adding a
 * token that is already present replaces its user id, and removing an unknown one does nothing.
 */
#include "suite/services/session_table.h"

void TSessionTable::Add(const std::string& token, const std::string& user_id) {
  std::lock_guard<std::mutex> guard(mutex_);
  sessions_[token] = user_id;
}

std::optional<std::string> TSessionTable::UserOf(std::string_view token) const {
  std::lock_guard<std::mutex> guard(mutex_);
  const auto found = sessions_.find(token);
  if (found == sessions_.end()) return std::nullopt;
  // Returns a copy, so the caller holds nothing inside the map once the lock is released.
  return found->second;
}

void TSessionTable::Remove(std::string_view token) {
  std::lock_guard<std::mutex> guard(mutex_);
  const auto found = sessions_.find(token);
  if (found != sessions_.end()) sessions_.erase(found);
}
