/*
 * Decides by its spelling alone whether a path names a serial device, and hands out one lock per
 * path. The check never touches the file system.
 */
#include "suite/services/messaging/modem_port.h"

#include <map>
#include <memory>

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsModemDevicePath(std::string_view port) {
  constexpr std::string_view kTerminal = "/dev/tty";
  constexpr std::string_view kPseudoTerminal = "/dev/pts/";
  // A substr from position 0 is cut to the text's length, so a port shorter than the prefix simply
  // compares unequal.
  if (port.substr(0, kPseudoTerminal.size()) == kPseudoTerminal) {
    const std::string_view number = port.substr(kPseudoTerminal.size());
    if (number.empty()) return false;
    for (char c : number) {
      if (!IsDigit(c)) return false;
    }
    return true;
  }
  if (port.substr(0, kTerminal.size()) != kTerminal) return false;
  const std::string_view name = port.substr(kTerminal.size());
  if (name.empty() || !IsLetter(name.front())) return false;
  for (char c : name) {
    // A "/" or "." fails here, so "/dev/ttyUSB0/../sda" is refused although it starts like a modem
    // port.
    if (!IsLetter(c) && !IsDigit(c) && c != '_') return false;
  }
  return true;
}

std::mutex& ModemPortMutex(const std::string& port) {
  // Guards only the lookup; the caller locks the returned mutex afterwards. Entries are never
  // erased, so the reference stays valid.
  static std::mutex registry_mutex;
  static std::map<std::string, std::unique_ptr<std::mutex>> registry;
  const std::lock_guard<std::mutex> hold(registry_mutex);
  std::unique_ptr<std::mutex>& entry = registry[port];
  if (!entry) entry = std::make_unique<std::mutex>();
  return *entry;
}
