/*
 * Picks the MSpace address from the environment, the stored settings or the built-in default, in
 * that order.
 */
#include "suite/services/messaging/mspace_endpoint.h"

#include "common/text.h"
#include "platform/environment.h"
#include "suite/services/integrations.h"
#include "suite/services/json_fields.h"

std::string WithoutTrailingSlash(std::string url) {
  if (!url.empty() && (url.back() == '/' || url.back() == '\\')) url.pop_back();
  return url;
}

std::string MspaceEndpoint(const TJson* settings) {
  // Trimming and stripping come before the test, so a value of just "/" counts as blank and the
  // next source is tried.
  std::string url = WithoutTrailingSlash(Trim(EnvironmentValue("ZEVARO_MSPACE_URL").value_or("")));
  if (!url.empty()) return url;
  if (settings != nullptr) url = WithoutTrailingSlash(Trim(TextMember(*settings, "mspaceEndpoint")));
  if (!url.empty()) return url;
  return kDefaultMspaceEndpoint;
}
