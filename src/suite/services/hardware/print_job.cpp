/*
 * Turns a request body into a job for lp. PrintFromRequest resolves the printer and title, picks
 * the content or the test page, and converts the text before SendPrintJob spools it. SendPrintJob
 * is also the way in for raw bytes, so the name check, the spool file's removal and the outcome
 * texts are shared by both kinds of job.
 */
#include "suite/services/hardware/print_job.h"

#include <filesystem>
#include <iostream>
#include <mutex>
#include <vector>

#include "common/text.h"
#include "suite/services/hardware/spool_file.h"
#include "suite/services/hardware/test_page.h"
#include "suite/services/integrations.h"
#include "suite/services/json_fields.h"
#include "suite/services/local_time.h"
#include "suite/services/zevaro_manager.h"

namespace {

TPrintOutcome Sent(const std::string& printer_name) {
  const std::string shown = printer_name.empty() ? std::string(kSystemDefaultPrinter) : printer_name;
  return {true, "Sent print job cleanly to " + shown + "."};
}

// The reason is lp's own output or a fixed text; an empty one becomes "No active printer queue",
// so the brackets are never left empty.
TPrintOutcome NotSent(const std::string& reason) {
  const std::string shown = reason.empty() ? std::string(kNoActivePrinterQueue) : reason;
  return {false,
          "Printer spooler could not dispatch job (" + shown + "). Check that a printer is connected and online."};
}

constexpr std::string_view kBlanks = " \t\r\n";

// The content to print, or empty text for the test page. A 42-column receipt centres its first line with
// leading blanks, so only blank lines are dropped at the start: trimming the whole text would print the
// club's name off-centre.
std::string PrintableContent(std::string_view text) {
  const std::size_t last = text.find_last_not_of(kBlanks);
  if (last == std::string_view::npos) return "";
  text = text.substr(0, last + 1);
  const std::size_t first = text.find_first_not_of(kBlanks);
  // The last line break before the first visible character ends the leading blank lines. For "\n\n
  // CLUB\nTotal \n" the trailing blanks go first, then the cut falls after the second break,
  // leaving "  CLUB\nTotal".
  const std::size_t line_break = text.rfind('\n', first);
  return std::string(line_break == std::string_view::npos ? text : text.substr(line_break + 1));
}

}  // namespace

std::string RequestedPrinter(TZevaroManager& manager, const TJson& body) {
  std::string stored;
  {
    // LoadIntegrations takes no lock itself. The block ends the hold here, before any print job is
    // started.
    const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
    stored = TextMember(LoadIntegrations(manager), "defaultPrinter");
  }
  return Trim(TextMember(body, "printerName", stored));
}

bool AcceptablePrinterName(std::string_view name) {
  if (StartsWith(name, "-")) return false;
  for (const char c : name) {
    // Compared as unsigned: where char is signed, the bytes of a UTF-8 name such as "Büro" would
    // be negative, fall below 0x20 and be refused.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

std::string RequestedTitle(const TZevaroManager& manager, const TJson& body) {
  return Trim(TextMember(body, "title", manager.AppName() + " — Hardware Printer Test"));
}

TPrintOutcome SendPrintJob(TZevaroManager& manager, const std::string& printer_name, const std::string& title,
                           std::string_view bytes, bool raw) {
  // An empty name passes this check; it stands for the system default printer.
  if (!AcceptablePrinterName(printer_name)) return NotSent(kUnknownPrinter);

  const std::filesystem::path spool = WriteSpoolFile(manager.UpdatesFolder(), bytes);
  std::vector<std::string> arguments;
  // Without "-d", lp chooses the default destination itself.
  if (!printer_name.empty()) arguments.insert(arguments.end(), {"-d", printer_name});
  arguments.insert(arguments.end(), {"-t", title});
  if (raw) arguments.insert(arguments.end(), {"-o", "raw"});
  arguments.push_back(spool.string());

  std::string output;
  const bool sent = manager.RunProcess("lp", arguments, output, kPrintJobLimitMs);
  // Removed only after the lp run is over, since lp opens the file by its path. A failed removal
  // is logged and leaves the job's outcome as it is.
  std::error_code error;
  std::filesystem::remove(spool, error);
  if (error) {
    std::cerr << "[hardware] could not remove the spool file " << spool << ": " << error.message() << std::endl;
  }

  return sent ? Sent(printer_name) : NotSent(output);
}

TPrintOutcome PrintFromRequest(TZevaroManager& manager, const TJson& body) {
  const std::string printer_name = RequestedPrinter(manager, body);
  const std::string title = RequestedTitle(manager, body);
  std::string content = PrintableContent(TextMember(body, "content"));
  // The title and printer name resolved above also appear on the test page, so it shows what the
  // job was sent with.
  if (content.empty()) {
    content = BuildTestPage({.app_name = manager.AppName(),
                             .title = title,
                             .machine_id = manager.MachineId(),
                             .timestamp = LocalTimestampNow(),
                             .printer_name = printer_name});
  }
  return SendPrintJob(manager, printer_name, title, SpoolText(content), /*raw=*/false);
}
