#include "suite/services/background_steps.h"

void RunVendorSyncCycle(TZevaroManager& /*manager*/) {}
