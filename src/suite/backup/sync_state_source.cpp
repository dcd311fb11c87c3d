/*
 * Keeps one state-building function per manager in a process-wide map and reads the state document
 * through it, or over loopback when none is installed. A failure on either path becomes an empty
 * optional, and ReadParsedSyncState adds the JSON check on top. The map's mutex covers lookups and
 * changes, not the building itself.
 */
#include "suite/backup/sync_state_source.h"

#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>

#include "suite/services/zevaro_manager.h"

namespace {

struct TSourceRegistry {
  std::mutex mutex;
  // Keyed by the manager's address, so an entry must go before that address can be reused. Shared
  // ownership lets a reader finish with a source that is replaced or disconnected meanwhile.
  std::map<const TZevaroManager*, std::shared_ptr<const TSyncStateSource>> sources;
};

TSourceRegistry& Registry() {
  static TSourceRegistry registry;
  return registry;
}

std::shared_ptr<const TSyncStateSource> InstalledSource(const TZevaroManager& manager) {
  TSourceRegistry& registry = Registry();
  const std::lock_guard<std::mutex> hold(registry.mutex);
  const auto found = registry.sources.find(&manager);
  return found == registry.sources.end() ? nullptr : found->second;
}

std::optional<std::string> FetchOverLoopback(const TZevaroManager& manager) {
  std::string body;
  int status = 0;
  const std::string url = "http://127.0.0.1:" + std::to_string(manager.Port()) + "/api/state";
  if (!manager.HttpRequest("GET", url, "", "", "application/json", nullptr, body, status) || status != 200 ||
      body.empty()) {
    std::cerr << "[team sync] the local state could not be fetched (status " << status << ")" << std::endl;
    return std::nullopt;
  }
  return body;
}

}  // namespace

void ConnectSyncStateSource(const TZevaroManager& manager, TSyncStateSource source) {
  auto shared = std::make_shared<const TSyncStateSource>(std::move(source));
  TSourceRegistry& registry = Registry();
  const std::lock_guard<std::mutex> hold(registry.mutex);
  registry.sources[&manager] = std::move(shared);
}

void DisconnectSyncStateSource(const TZevaroManager& manager) {
  TSourceRegistry& registry = Registry();
  const std::lock_guard<std::mutex> hold(registry.mutex);
  // Drops the map's share only: a read that already took its copy may still be running the source
  // after this returns.
  registry.sources.erase(&manager);
}

std::optional<std::string> ReadSyncState(const TZevaroManager& manager) {
  // Called outside the registry's lock: building the document waits for the club lock.
  const std::shared_ptr<const TSyncStateSource> source = InstalledSource(manager);
  if (!source) return FetchOverLoopback(manager);
  try {
    std::string text = (*source)();
    if (text.empty()) return std::nullopt;
    return text;
  } catch (const std::exception& error) {
    std::cerr << "[team sync] the local state could not be built: " << error.what() << std::endl;
    return std::nullopt;
  }
}

std::optional<TJson> ReadParsedSyncState(const TZevaroManager& manager) {
  const std::optional<std::string> text = ReadSyncState(manager);
  if (!text) return std::nullopt;
  // With exceptions off, text that is not JSON gives a discarded value instead of a throw, hence
  // the test before it is returned.
  TJson parsed = TJson::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}
