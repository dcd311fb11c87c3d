/*
 * Runs one vendor cycle in a fixed order: pending tickets, then the team sync if it is due and
 * installed, then the update check. A claim object sets the manager's busy flag for the length of
 * the cycle and clears it on leaving, also when a step throws. An exception in one step skips the
 * later ones and goes on to the caller.
 */
#include "suite/services/background_steps.h"

#include <mutex>

#include "common/text.h"
#include "suite/services/integrations.h"
#include "suite/services/json_fields.h"
#include "suite/services/support/ticket_resend.h"
#include "suite/services/updates/update_check.h"
#include "suite/services/zevaro_manager.h"

namespace {

using TLockHold = std::lock_guard<std::recursive_mutex>;

// Clears SyncBusy however the cycle ends.
class TCycleClaim {
 public:
  // The lock is held only to test and set the flag, not for the whole cycle. A claim that finds
  // the flag set leaves claimed_ false, so its destructor does not clear the running cycle's flag.
  explicit TCycleClaim(TZevaroManager& manager) : manager_(manager) {
    const TLockHold hold(manager_.Lock());
    if (manager_.SyncBusy) return;
    manager_.SyncBusy = true;
    claimed_ = true;
  }
  ~TCycleClaim() {
    if (!claimed_) return;
    const TLockHold hold(manager_.Lock());
    manager_.SyncBusy = false;
  }
  TCycleClaim(const TCycleClaim&) = delete;
  TCycleClaim& operator=(const TCycleClaim&) = delete;

  bool Claimed() const { return claimed_; }

 private:
  TZevaroManager& manager_;
  bool claimed_ = false;
};

constexpr std::size_t kShortestRoomCredential = 4;

bool TeamSyncDue(TZevaroManager& manager) {
  const TLockHold hold(manager.Lock());
  const TJson settings = LoadIntegrations(manager);
  // Lengths count after trimming, so a room code of " abc " has 3 characters and keeps the sync
  // off.
  return FlagMember(settings, "cloudSyncEnabled", false) &&
         Trim(TextMember(settings, "syncRoomCode")).size() >= kShortestRoomCredential &&
         Trim(TextMember(settings, "syncPasskey")).size() >= kShortestRoomCredential;
}

}  // namespace

void RunVendorSyncCycle(TZevaroManager& manager) {
  const TCycleClaim claim(manager);
  if (!claim.Claimed()) return;

  SyncPendingTickets(manager);
  if (TeamSyncDue(manager)) {
    if (const auto team_sync = manager.TeamSyncStep()) team_sync(manager);
  }
  RunUpdateCheck(manager);
}
