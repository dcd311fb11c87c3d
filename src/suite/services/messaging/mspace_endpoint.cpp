#include "suite/services/messaging/mspace_endpoint.h"

#include "common/text.h"
#include "platform/environment.h"
#include "suite/services/integrations.h"
#include "suite/services/json_fields.h"

namespace {

std::string WithoutTrailingSlash(std::string_view text) {
  std::string url = Trim(text);
  if (!url.empty() && (url.back() == '/' || url.back() == '\\')) url.pop_back();
  return url;
}

}  // namespace

std::string MspaceEndpoint(const TJson* settings) {
  std::string url = WithoutTrailingSlash(EnvironmentValue("ZEVARO_MSPACE_URL").value_or(""));
  if (!url.empty()) return url;
  if (settings != nullptr) url = WithoutTrailingSlash(TextMember(*settings, "mspaceEndpoint"));
  if (!url.empty()) return url;
  return kDefaultMspaceEndpoint;
}
