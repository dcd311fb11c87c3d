/*
 * Reads the service root on each call: a non-blank environment value wins over the built-in one,
 * less one trailing slash.
 */
#include "suite/services/api_base.h"

#include "common/text.h"
#include "platform/environment.h"
#include "suite/services/provider_hosts.h"

std::string ApiBase() {
  std::string base = Trim(EnvironmentValue("ZEVARO_API_BASE").value_or(""));
  if (base.empty()) return provider_hosts::kVendorService;
  if (base.back() == '/' || base.back() == '\\') base.pop_back();
  return base;
}
