// Error reports from the interface, passed straight to the vendor service and kept nowhere.
#pragma once

#include "suite/services/json_data_file.h"

class TZevaroManager;

inline constexpr const char* kVendorErrorReportPath = "/api/suite/error-report";

// The report built from "section" (default "workspace"), "error_message" (default "Unexpected display
// issue"), "error_stack", "url" and "user_agent", each trimmed, in the order the vendor reads them.
TJson BuildErrorReport(const TZevaroManager& manager, const TJson& request);

// Sends the report and answers {"ok":true,"sent":...,"message":...}. Sent means the vendor answered with a
// 2xx status and a body. Call it without holding the Lock().
TJson SendErrorReport(const TZevaroManager& manager, const TJson& request);
