/*
 * Builds what the interface may see of the staff document, always from copies, so the stored
 * document is not touched. The token decides the current user and, while access is on, whether the
 * audit log is shown.
 */
#include "suite/gateway/staff_config.h"

#include "suite/gateway/rbac_document.h"
#include "suite/gateway/route_io.h"
#include "suite/gateway/staff_sessions.h"
#include "suite/services/suite_text.h"

namespace {

TJson ArrayOrEmpty(const TJson& document, const char* key) {
  const auto found = document.find(key);
  return found != document.end() && found->is_array() ? *found : TJson::array();
}

}  // namespace

TJson PublicStaffUser(const TJson& user) {
  TJson copy = user;
  // A blank hash counts as no PIN. This must be worked out apart from the copy, which loses the
  // hash below.
  const bool has_pin = !Trim(JsonText(user, "pinHash")).empty();
  copy.erase("pinHash");
  copy.erase("pin");
  copy["hasPin"] = has_pin;
  return copy;
}

TJson StaffConfigJson(TZevaroManager& manager, const TJson& document, std::string_view token) {
  const bool enabled = StaffAccessEnabled(document);
  const TJson* session_user = SessionStaffUser(manager, document, token);
  const TJson* current_user = session_user;
  // While access is off nobody needs to sign in, so the interface is given the "usr-admin"
  // account; while it is on, currentUser stays null without a session.
  if (current_user == nullptr && !enabled) current_user = FindStaffUser(document, "usr-admin");

  TJson users = TJson::array();
  for (const auto& user : ArrayOrEmpty(document, "users")) {
    // Other entries are skipped because erasing by key throws on a JSON value that is not an
    // object.
    if (user.is_object()) users.push_back(PublicStaffUser(user));
  }

  TJson config = TJson::object();
  config["ok"] = true;
  config["enabled"] = enabled;
  config["requireLoginOnStart"] = JsonFlag(document, "requireLoginOnStart", false);
  config["autoLockMinutes"] = JsonInteger(document, "autoLockMinutes", 0);
  config["roles"] = ArrayOrEmpty(document, "roles");
  config["users"] = std::move(users);
  config["currentUser"] = current_user != nullptr ? PublicStaffUser(*current_user) : TJson(nullptr);
  config["auditLog"] = enabled && session_user == nullptr ? TJson::array() : ArrayOrEmpty(document, "auditLog");
  const std::string trimmed_token = Trim(token);
  if (!trimmed_token.empty()) config["token"] = trimmed_token;
  return config;
}
