#include "suite/services/support/ticket_resend.h"

#include <mutex>
#include <vector>

#include "suite/services/json_fields.h"
#include "suite/services/support/ticket_delivery.h"
#include "suite/services/zevaro_manager.h"

namespace {

bool Pending(const TJson& ticket) { return ticket.is_object() && !FlagMember(ticket, "synced", false); }

// Clears the busy flag however the resend ends.
class TResendClaim {
 public:
  explicit TResendClaim(TZevaroManager& manager) : manager_(manager) {
    const std::lock_guard<std::recursive_mutex> hold(manager_.Lock());
    if (manager_.TicketResendBusy) return;
    manager_.TicketResendBusy = true;
    claimed_ = true;
  }
  ~TResendClaim() {
    if (!claimed_) return;
    const std::lock_guard<std::recursive_mutex> hold(manager_.Lock());
    manager_.TicketResendBusy = false;
  }
  TResendClaim(const TResendClaim&) = delete;
  TResendClaim& operator=(const TResendClaim&) = delete;

  bool Claimed() const { return claimed_; }

 private:
  TZevaroManager& manager_;
  bool claimed_ = false;
};

}  // namespace

void SyncPendingTickets(TZevaroManager& manager) {
  const TResendClaim claim(manager);
  if (!claim.Claimed()) return;

  std::vector<TJson> pending;
  {
    const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
    for (const TJson& ticket : LoadJsonArrayFile(manager.TicketsPath())) {
      if (Pending(ticket)) pending.push_back(ticket);
    }
  }

  std::vector<const TJson*> delivered;
  for (const TJson& ticket : pending) {
    if (DeliverTicket(manager, ticket).accepted) delivered.push_back(&ticket);
  }
  if (delivered.empty()) return;

  // New tickets went in while the requests ran; the file is read again and only the tickets sent are
  // marked. Each match is by the whole stored ticket, so a marked one no longer matches and two stored alike
  // are marked once each.
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  TJson tickets = LoadJsonArrayFile(manager.TicketsPath());
  bool changed = false;
  for (const TJson* sent : delivered) {
    for (TJson& stored : tickets) {
      if (!Pending(stored) || stored != *sent) continue;
      stored["synced"] = true;
      changed = true;
      break;
    }
  }
  if (changed) SaveJsonFile(manager.TicketsPath(), tickets, TDataFileAccess::OwnerOnly);
}
