// Opening the cash drawer that hangs off a receipt printer: the printer passes the ESC/POS pulse on to the
// drawer's connector.
#pragma once

#include <string_view>

#include "suite/services/hardware/print_job.h"

// ESC p 0 25 250 and a zero byte: a 50 ms pulse on connector pin 2, then 500 ms off.
inline constexpr std::string_view kCashDrawerPulse{"\x1B\x70\x00\x19\xFA\x00", 6};

// Sends the pulse, byte for byte, to the printer the body's "printerName" (else the stored default printer)
// names, under the print route's job title, as a raw job: a text job would be filtered, and the bytes are
// not text.
TPrintOutcome OpenCashDrawer(TZevaroManager& manager, const TJson& body);
