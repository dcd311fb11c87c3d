/*
 * Reuses the print route's printer and title lookup, but hands the pulse to SendPrintJob directly,
 * without SpoolText's line-break conversion.
 */
#include "suite/services/hardware/cash_drawer.h"

#include <string>

#include "suite/services/zevaro_manager.h"

TPrintOutcome OpenCashDrawer(TZevaroManager& manager, const TJson& body) {
  const std::string printer_name = RequestedPrinter(manager, body);
  return SendPrintJob(manager, printer_name, RequestedTitle(manager, body), kCashDrawerPulse, /*raw=*/true);
}
