#include "suite/services/background_steps.h"

void CheckScheduledBackup(TZevaroManager& /*manager*/) {}

void RunVendorSyncCycle(TZevaroManager& /*manager*/) {}
