// The hardware scan: the printer queues and the GSM modems on the given serial devices, as the document the
// interface offers them from. The last scan is kept in the manager's HardwareJson.
#pragma once

#include <string>
#include <vector>

#include "suite/services/json_data_file.h"

class TZevaroManager;

// The whole scan, listing and probes together, stays within this.
inline constexpr int kHardwareScanLimitMs = 8000;

// {"ok":true,"scannedAt":...,"printers":[...],"modems":[...]}. Probes the devices one after another
// (ListSerialModemDevices() on a real desk) while time is left; runs outside the manager's Lock and takes it
// only to store the result.
TJson ScanHardware(TZevaroManager& manager, const std::vector<std::string>& modem_devices);
