#include "suite/services/background_steps.h"

#include "suite/services/support/ticket_resend.h"

void RunVendorSyncCycle(TZevaroManager& manager) { SyncPendingTickets(manager); }
