#include "suite/services/business_profile.h"

#include <mutex>
#include <string>

#include "common/text.h"
#include "suite/services/session_token_member.h"
#include "suite/services/zevaro_manager.h"

TJson LoadBusinessProfile(TZevaroManager& manager) {
  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  TJson profile = LoadJsonObjectFile(manager.BusinessPath()).value_or(TJson::object());
  // A profile saved by an earlier version may hold a session token that came in with the form.
  profile.erase(kSessionTokenMember);
  return profile;
}

void MergeBusinessProfile(TJson& profile, const TJson& body) {
  if (!body.is_object()) return;
  for (const auto& [name, value] : body.items()) {
    if (name == kSessionTokenMember) continue;
    profile[name] = value.is_string() ? Trim(value.get<std::string>()) : std::string();
  }
}

TJson SaveBusinessProfile(TZevaroManager& manager, const TJson& body) {
  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  TJson profile = LoadBusinessProfile(manager);
  MergeBusinessProfile(profile, body);
  // Owner-only: the profile holds the business's tax PIN and contact details.
  SaveJsonFile(manager.BusinessPath(), profile, TDataFileAccess::OwnerOnly);
  return profile;
}
