// Print jobs through the CUPS command line: text pages and the test page for "/api/zevaro/hardware/print",
// and the raw bytes of the cash-drawer pulse. Each job goes through a spool file that never stays behind.
#pragma once

#include <string>
#include <string_view>

#include "suite/services/json_data_file.h"

class TZevaroManager;

inline constexpr int kPrintJobLimitMs = 8000;
inline constexpr const char* kNoActivePrinterQueue = "No active printer queue";
inline constexpr const char* kUnknownPrinter = "Unknown printer";
inline constexpr const char* kSystemDefaultPrinter = "System Default Printer";

struct TPrintOutcome {
  bool sent = false;
  // "Sent print job cleanly to ..." when sent, else "Printer spooler could not dispatch job (...). ...".
  std::string text;
};

// The printer a request names: its "printerName", else the stored "defaultPrinter", trimmed; empty means the
// system default printer.
std::string RequestedPrinter(TZevaroManager& manager, const TJson& body);
// False for a name that starts with "-" or holds a control character. The name reaches lp as an argument
// of its own, so it cannot add options; no CUPS queue is named like that either, so such a name is refused
// before anything is spooled.
bool AcceptablePrinterName(std::string_view name);
// The job title: the body's "title", else the program's name and " — Hardware Printer Test", trimmed.
std::string RequestedTitle(const TZevaroManager& manager, const TJson& body);

// Spools the bytes and hands them to lp ("-d" printer when one is named, "-t" title, and "-o raw" to pass
// the bytes to the printer untouched), then removes the spool file, whether lp took it or not.
TPrintOutcome SendPrintJob(TZevaroManager& manager, const std::string& printer_name, const std::string& title,
                           std::string_view bytes, bool raw);

// The print route: body "printerName", "title" and "content", all optional. Content that is empty once
// trimmed prints the test page; other content loses its blank lines at either end and its trailing blanks,
// while its first line keeps its indentation (a receipt centres its heading with it).
TPrintOutcome PrintFromRequest(TZevaroManager& manager, const TJson& body);
