/*
 * Gathers printer queues first and modems second under one deadline, then turns the records into
 * JSON. The listing may use the whole limit, and the modem probes share what it leaves. The
 * finished document is both returned and stored as text, which BuildInfoDocument later parses
 * back.
 */
#include "suite/services/hardware/hardware_scan.h"

#include <chrono>
#include <mutex>

#include "suite/services/hardware/modem_probe.h"
#include "suite/services/hardware/printer_queues.h"
#include "suite/services/local_time.h"
#include "suite/services/zevaro_manager.h"

namespace {

using TClock = std::chrono::steady_clock;

TJson PrinterObject(const TPrinterQueue& queue) {
  TJson printer = TJson::object();
  printer["name"] = queue.name;
  printer["port"] = queue.port;
  printer["isDefault"] = queue.is_default;
  printer["status"] = queue.disabled ? "Offline" : "Ready";
  return printer;
}

TJson ModemObject(const TModemRecord& record) {
  TJson modem = TJson::object();
  modem["model"] = record.model;
  modem["port"] = record.port;
  modem["imei"] = record.imei;
  modem["status"] = record.status;
  return modem;
}

// Zero or negative once the deadline has passed. The cast drops fractions, so 399.9 ms left counts
// as 399, too little for a 400 ms probe.
int MillisecondsLeft(TClock::time_point deadline) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count());
}

}  // namespace

TJson ScanHardware(TZevaroManager& manager, const std::vector<std::string>& modem_devices) {
  const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(kHardwareScanLimitMs);
  const std::string scanned_at = LocalTimestampNow();

  TJson printers = TJson::array();
  for (const TPrinterQueue& queue : ListPrinterQueues(manager, kHardwareScanLimitMs)) {
    printers.push_back(PrinterObject(queue));
  }

  TJson modems = TJson::array();
  for (const std::string& device : modem_devices) {
    // A probe that could not finish its answer waits before the limit is not started.
    if (MillisecondsLeft(deadline) < kModemProbeDuration.count()) break;
    // A device that cannot be opened is left out; one that opens but stays silent is still listed,
    // with an empty IMEI.
    if (const auto record = ProbeModem(device, deadline)) modems.push_back(ModemObject(*record));
  }

  TJson result = TJson::object();
  result["ok"] = true;
  result["scannedAt"] = scanned_at;
  result["printers"] = std::move(printers);
  result["modems"] = std::move(modems);

  // Locked only now, so other users of the manager do not wait behind lpstat and the modems.
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  manager.HardwareJson = result.dump();
  return result;
}
