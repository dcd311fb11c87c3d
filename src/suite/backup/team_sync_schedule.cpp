/*
 * Checks the stored integration settings, runs a team sync if one is due, and logs a reply other
 * than 200. A std::exception from either step is logged here and does not reach the caller's
 * cycle.
 */
#include "suite/backup/team_sync_schedule.h"

#include <exception>
#include <iostream>
#include <mutex>

#include "suite/backup/cloud_sync.h"
#include "suite/services/integrations.h"
#include "suite/services/json_fields.h"
#include "suite/services/zevaro_manager.h"

namespace {

bool TeamSyncDue(TZevaroManager& manager) {
  // Covers loading and judging the settings; this hold ends on return, before CloudSyncNow is
  // called.
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  const TJson settings = LoadIntegrations(manager);
  return FlagMember(settings, "cloudSyncEnabled", false) &&
         UsableTeamSyncCodes(TextMember(settings, "syncRoomCode"), TextMember(settings, "syncPasskey"));
}

}  // namespace

void RunAutomaticTeamSync(TZevaroManager& manager) {
  try {
    if (!TeamSyncDue(manager)) return;
    const TBackupReply reply = CloudSyncNow(manager, "", "");
    if (reply.status != 200) {
      std::cerr << "[team sync] automatic sync: " << reply.status << ' '
                << reply.body.dump(-1, ' ', false, TJson::error_handler_t::replace) << std::endl;
    }
  } catch (const std::exception& error) {
    std::cerr << "[team sync] automatic sync: " << error.what() << std::endl;
  }
}
