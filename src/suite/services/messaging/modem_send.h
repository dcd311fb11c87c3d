// SMS through a GSM modem on a serial port of this PC: for each number, text mode (AT+CMGF=1), the number
// (AT+CMGS), then the text ended by Ctrl-Z. One SMS log entry per send that reached at least one number.
#pragma once

#include <string>

#include "suite/services/json_data_file.h"
#include "suite/services/messaging/messaging_reply.h"
#include "suite/services/messaging/modem_timing.h"

class TZevaroManager;

inline constexpr const char* kNoModemPort =
    "No GSM modem port is selected. Choose the modem's port in the settings, or Click Scan Connected Hardware Now.";

// The text as the modem is given it: a Ctrl-Z (0x1A) would end the message early and an ESC (0x1B) cancel
// it, so both are left out; every other byte, apostrophes and quotes included, goes as written.
std::string ModemMessageText(std::string_view message);

// Port: the request's "modemPort" when not blank, else the stored one. The recipient text is split at
// commas and each part put in international form; parts without digits are skipped but still count in the
// total. Numbers go one after another, each given up after timing.attempt_limit_ms.
TMessagingReply SendViaModem(TZevaroManager& manager, const TJson& request, const TJson& settings,
                             const std::string& recipients, const std::string& message,
                             const TModemTiming& timing = {});
