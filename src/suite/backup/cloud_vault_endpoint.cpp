/*
 * Turns a route suffix and a JSON body into one POST to the vault and reads the answer back.
 * PostToVault gets its address from VaultUrl, which asks VaultBase afresh on every call.
 * VaultReplyObject then takes that answer's text.
 */
#include "suite/backup/cloud_vault_endpoint.h"

#include "common/json_limits.h"
#include "common/text.h"
#include "platform/environment.h"
#include "suite/services/provider_hosts.h"
#include "suite/services/zevaro_manager.h"

std::string VaultBase() {
  std::string base = Trim(EnvironmentValue("ZEVARO_VAULT_BASE").value_or(""));
  if (base.empty()) return provider_hosts::kVendorService;
  // "host/" becomes "host", so the "/api/suite/" added by VaultUrl does not start with a doubled
  // slash.
  if (base.back() == '/') base.pop_back();
  return base;
}

std::string VaultUrl(const TZevaroManager& manager, const std::string& suffix) {
  return VaultBase() + "/api/suite/" + manager.AppSlug() + suffix;
}

TVaultAnswer PostToVault(const TZevaroManager& manager, const std::string& suffix, const TJson& body) {
  TVaultAnswer answer;
  // A device name from the environment may hold bytes that are not UTF-8; they must not stop the upload.
  const std::string text = body.dump(-1, ' ', false, TJson::error_handler_t::replace);
  answer.reached = manager.HttpRequest("POST", VaultUrl(manager, suffix), text, "application/json",
                                       "application/json", nullptr, answer.text, answer.status);
  return answer;
}

std::optional<TJson> VaultReplyObject(const TVaultAnswer& answer) {
  std::optional<TJson> reply = ParseJsonWithinDepth(answer.text);
  // Callers look members up by name, so an array or bare string is refused; the status is not
  // judged here.
  if (!reply || !reply->is_object()) return std::nullopt;
  return reply;
}
