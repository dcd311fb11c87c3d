/*
 * Starts, looks up and ends staff sessions. The session table yields only a user id for a token,
 * so whether that user still exists and is active is read from the document passed in at each
 * lookup.
 */
#include "suite/gateway/staff_sessions.h"

#include "suite/gateway/rbac_document.h"
#include "suite/services/secure_random.h"
#include "suite/services/sha256_hex.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"

namespace {

constexpr std::size_t kTokenBytes = 12;  // 24 hexadecimal digits

}  // namespace

std::string StartStaffSession(TZevaroManager& manager, const std::string& user_id) {
  const std::string token = "ZVRSESS-" + HexText(SecureRandomBytes(kTokenBytes), /*upper_case=*/true);
  manager.Sessions.Add(token, user_id);
  return token;
}

const TJson* SessionStaffUser(TZevaroManager& manager, const TJson& document, std::string_view token) {
  const std::string trimmed = Trim(token);
  if (trimmed.empty()) return nullptr;
  const std::optional<std::string> user_id = manager.Sessions.UserOf(trimmed);
  if (!user_id) return nullptr;
  const TJson* user = FindStaffUser(document, *user_id);
  // The token is not removed here, so a suspended user's session resolves again once a document
  // shows the account active.
  return user != nullptr && StaffUserActive(*user) ? user : nullptr;
}

void EndStaffSession(TZevaroManager& manager, std::string_view token) {
  manager.Sessions.Remove(Trim(token));
}
