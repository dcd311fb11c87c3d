/*
 * Collects one JSON object from the manager's fields, its data files and fixed vendor details.
 * BuildInfoDocument takes the Lock once and keeps it through every read, which also covers
 * UpdateState and LoadIntegrations, neither of which locks for itself.
 */
#include "suite/services/info_document.h"

#include <mutex>
#include <string>

#include "suite/services/api_base.h"
#include "suite/services/integrations.h"
#include "suite/services/support/vendor_contacts.h"
#include "suite/services/zevaro_manager.h"

namespace {

TJson AboutTheVendor() {
  TJson about = TJson::object();
  about["company"] = "Zevaro Code";
  about["headquarters"] = "Nairobi, Kenya";
  about["website"] = kVendorWebsite;
  about["aboutUrl"] = "https://zevarocode.com/about";
  about["email"] = "hello@zevarocode.com";
  about["supportEmail"] = kVendorSupportEmail;
  about["enterpriseEmail"] = "enterprise@zevarocode.com";
  about["phone"] = "+254 700 000 000";
  about["whatsapp"] = "+254700000000";
  about["whatsappUrl"] = "https://wa.me/254700000000";
  return about;
}

// Hold the manager's Lock.
TJson UpdateState(const TZevaroManager& manager) {
  TJson update = TJson::object();
  update["status"] = manager.UpdateStatus;
  update["currentVersion"] = TZevaroManager::SuiteVersion;
  update["latestVersion"] = manager.LatestVersion;
  update["releaseNotes"] = manager.ReleaseNotes;
  // Both are needed: the status alone does not offer a restart while no update script is pending.
  update["readyToRestart"] = manager.UpdateStatus == "ready_to_restart" && !manager.PendingUpdateScript.empty();
  return update;
}

}  // namespace

TJson BuildInfoDocument(TZevaroManager& manager) {
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  TJson info = TJson::object();
  info["ok"] = true;
  info["appSlug"] = manager.AppSlug();
  info["appName"] = manager.AppName();
  info["version"] = TZevaroManager::SuiteVersion;
  info["platform"] = TZevaroManager::PlatformName;
  info["machineId"] = manager.MachineId();
  info["lanPhoneURL"] = "http://" + manager.LanIp() + ":" + std::to_string(manager.Port()) + "/";
  info["productPageURL"] = ApiBase() + "/apps/" + manager.AppSlug();
  info["about"] = AboutTheVendor();
  info["update"] = UpdateState(manager);
  // LoadIntegrations returns the secrets in readable form, so the settings must pass through
  // IntegrationsView before they enter this document.
  info["integrations"] = IntegrationsView(LoadIntegrations(manager));
  // Without a stored profile the member is an empty object, so the key is present either way.
  info["businessProfile"] = LoadJsonObjectFile(manager.BusinessPath()).value_or(TJson::object());
  info["notifications"] = LoadJsonArrayFile(manager.NotificationsPath());
  // Text that is not valid JSON, including empty text, yields a discarded value instead of an
  // exception. It is not an object, so the "hardware" key is then absent rather than null.
  TJson hardware = TJson::parse(manager.HardwareJson, nullptr, /*allow_exceptions=*/false);
  if (hardware.is_object()) info["hardware"] = std::move(hardware);
  info["smsLogs"] = LoadJsonArrayFile(manager.SmsLogPath());
  info["tickets"] = LoadJsonArrayFile(manager.TicketsPath());
  return info;
}
