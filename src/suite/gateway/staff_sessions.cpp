#include "suite/gateway/staff_sessions.h"

#include <mutex>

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
  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  manager.Sessions[token] = user_id;
  return token;
}

const TJson* SessionStaffUser(TZevaroManager& manager, const TJson& document, std::string_view token) {
  const std::string trimmed = Trim(token);
  if (trimmed.empty()) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  const auto session = manager.Sessions.find(trimmed);
  if (session == manager.Sessions.end()) return nullptr;
  const TJson* user = FindStaffUser(document, session->second);
  return user != nullptr && StaffUserActive(*user) ? user : nullptr;
}

void EndStaffSession(TZevaroManager& manager, std::string_view token) {
  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  manager.Sessions.erase(Trim(token));
}
