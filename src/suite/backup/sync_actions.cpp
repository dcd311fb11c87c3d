#include "suite/backup/sync_actions.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/backup/sync_action_path.h"
#include "suite/services/json_fields.h"
#include "suite/services/zevaro_manager.h"

namespace {

struct TReplay {
  std::string method;
  std::string target;
  std::string body;
};

std::optional<TReplay> ReadAction(const TJson& action) {
  if (!action.is_object()) return std::nullopt;
  const std::optional<std::string> method = SyncReplayMethod(TextMember(action, "method", "POST"));
  const std::optional<std::string> target = SyncReplayTarget(TextMember(action, "path"));
  if (!method || !target) return std::nullopt;
  std::string body = "{}";
  if (const TJson* given = FindMember(action, "body")) {
    // A text that is not valid UTF-8 inside an object is replaced rather than failing the whole push.
    if (given->is_object()) body = given->dump(-1, ' ', false, TJson::error_handler_t::replace);
    if (given->is_string()) body = given->get<std::string>();
  }
  return TReplay{*method, *target, std::move(body)};
}

// A queued action may carry a staff session token in its query; the log gets the path alone.
std::string_view PathOf(const std::string& target) { return std::string_view(target).substr(0, target.find('?')); }

}  // namespace

int ApplySyncActions(const TZevaroManager& manager, const TJson& actions) {
  if (!actions.is_array()) return 0;
  const std::string base = "http://127.0.0.1:" + std::to_string(manager.Port());
  const std::vector<std::string> marker = {std::string(kRelayedActionHeader) + ": team-sync"};
  const auto give_up = std::chrono::steady_clock::now() + kReplayTimeBudget;
  int applied = 0;
  std::size_t sent = 0;
  std::size_t dropped = 0;
  for (const TJson& action : actions) {
    const std::optional<TReplay> replay = ReadAction(action);
    if (!replay) continue;
    if (sent == kMaxReplayedActionsPerSync || std::chrono::steady_clock::now() >= give_up) {
      ++dropped;
      continue;
    }
    ++sent;
    std::string answer;
    int status = 0;
    if (manager.HttpRequest(replay->method, base + replay->target, replay->body, "application/json",
                            "application/json", &marker, answer, status)) {
      ++applied;
      // Counted all the same (the action was consumed and answered), but the desk's staff can only learn
      // from the log that a phone's action was turned down.
      if (status >= 400) {
        std::cerr << "[team sync] " << replay->method << ' ' << PathOf(replay->target) << " was refused (status "
                  << status << ")" << std::endl;
      }
    } else {
      std::cerr << "[team sync] " << replay->method << ' ' << PathOf(replay->target) << ": no response (" << answer
                << ")" << std::endl;
    }
  }
  if (dropped > 0) {
    std::cerr << "[team sync] " << dropped << " queued action(s) were not replayed: over the limit of "
              << kMaxReplayedActionsPerSync << " actions or " << kReplayTimeBudget.count() << " s per sync"
              << std::endl;
  }
  return applied;
}
