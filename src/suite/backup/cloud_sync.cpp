/*
 * Runs one team sync against the relay room. CloudSyncNow picks the codes, checks them and turns
 * exceptions from the sync into a refusal; SyncWithRoom does the exchange. It pushes the local
 * state while asking for the queued actions, replays those here, pushes the new state if any were
 * applied, and stores the codes and time last. The settings lock is held only while choosing the
 * room and while storing the result, not by this code during the network calls.
 */
#include "suite/backup/cloud_sync.h"

#include <chrono>
#include <exception>
#include <iostream>
#include <mutex>
#include <optional>

#include "common/json_limits.h"
#include "common/text.h"
#include "suite/backup/sync_actions.h"
#include "suite/backup/sync_state_source.h"
#include "suite/services/integrations.h"
#include "suite/services/json_fields.h"
#include "suite/services/local_time.h"
#include "suite/services/zevaro_manager.h"

namespace {

constexpr const char* kStateUnreadable = "Could not read local application state for cloud sync.";
constexpr const char* kRelayUnreachable =
    "Could not connect to Zevaro Cloud Sync. Please check your internet connection.";
constexpr const char* kSyncFailed = "Could not complete Cloud Sync right now. Please try again.";

// The outbound layer does not bound what it receives (only how long); a relay answer larger than this is
// not parsed, since its parsed form takes several times its size. A room's queue of a few hundred desk
// actions of a few hundred bytes each fits many times over.
constexpr std::size_t kMaxRelayAnswerBytes = std::size_t{8} << 20;

constexpr std::size_t kMinimumCodeCharacters = 4;

// Characters, not bytes: a code typed with accented letters counts as typed.
std::size_t CharacterCount(const std::string& text) {
  // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). "café" is five
  // bytes, but the second byte of "é" is skipped, so it counts as 4 and just passes.
  std::size_t count = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

struct TRoom {
  std::string code;
  std::string passkey;
};

// Each code falls back to the stored one on its own, so a given room code can go with a stored
// passkey. Only the room code is upper-cased, and only its ASCII letters; the passkey keeps its
// case.
TRoom ChooseRoom(TZevaroManager& manager, const std::string& room_code, const std::string& passkey) {
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  const TJson settings = LoadIntegrations(manager);
  const std::string code = Trim(room_code).empty() ? TextMember(settings, "syncRoomCode") : room_code;
  const std::string key = Trim(passkey).empty() ? TextMember(settings, "syncPasskey") : passkey;
  return {AsciiUpper(Trim(code)), Trim(key)};
}

// The status and answer describe the relay's reply only when answered is true.
struct TPush {
  bool answered = false;
  int status = 0;
  std::string answer;
};

TPush Push(const TZevaroManager& manager, const TRoom& room, const std::string& state, bool consume_queue) {
  TJson body = TJson::object();
  body["room_code"] = room.code;
  body["passkey"] = room.passkey;
  body["machine_id"] = manager.MachineId();
  body["consume_queue"] = consume_queue;
  // With exceptions off, unreadable text gives a discarded value that is not an object, and the
  // state is then sent as a plain string.
  TJson parsed = TJson::parse(state, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_object()) {
    body["state"] = std::move(parsed);
  } else {
    body["state"] = state;
  }
  const std::string url = manager.ApiBase() + "/api/suite/" + manager.AppSlug() + "/cloud-sync/push";
  TPush push;
  // The replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
  // throw and end the sync.
  push.answered = manager.HttpRequest("POST", url, body.dump(-1, ' ', false, TJson::error_handler_t::replace),
                                      "application/json", "application/json", nullptr, push.answer, push.status);
  return push;
}

void StoreSuccessfulSync(TZevaroManager& manager, const TRoom& room, const std::string& given_passkey,
                         const std::string& synced_at) {
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  TJson settings = LoadIntegrations(manager);
  settings["syncRoomCode"] = room.code;
  // Only a passkey given in this call is stored; a stored one that was used as the fallback is not
  // written again.
  if (!Trim(given_passkey).empty()) settings["syncPasskey"] = given_passkey;
  settings["lastCloudSyncAt"] = synced_at;
  SaveIntegrations(manager, settings);
}

TBackupReply SyncWithRoom(TZevaroManager& manager, const TRoom& room, const std::string& given_passkey) {
  const std::optional<std::string> state = ReadSyncState(manager);
  if (!state) return BackupRefusal(500, kStateUnreadable);

  // This first push sets consume_queue; the later one does not, because its answer is not read and
  // actions handed out there would be lost.
  const TPush push = Push(manager, room, *state, true);
  if (!push.answered) {
    std::cerr << "[team sync] the relay could not be reached: " << push.answer << std::endl;
    return BackupRefusal(502, kRelayUnreachable);
  }
  std::optional<TJson> answer;
  // An oversized answer leaves the optional empty and so takes the same refusal as unreadable
  // JSON.
  if (push.answer.size() <= kMaxRelayAnswerBytes) answer = ParseJsonWithinDepth(push.answer);
  if (!answer || !answer->is_object()) {
    std::cerr << "[team sync] the relay's answer (status " << push.status << ", " << push.answer.size()
              << " bytes) is not a JSON object" << std::endl;
    return BackupRefusal(502, kSyncFailed);
  }
  // The relay's own refusal goes back with its body. A status of 403 is kept, while a 200 carrying
  // "ok": false becomes 422 so that the caller does not take it for success.
  if (!FlagMember(*answer, "ok", false)) return {push.status >= 400 ? push.status : 422, std::move(*answer)};

  int applied = 0;
  const TJson* queued = FindMember(*answer, "queued_actions");
  if (queued != nullptr && queued->is_array() && !queued->empty()) applied = ApplySyncActions(manager, *queued);
  if (applied > 0) {
    // The room should hold the state after the replayed actions; how this push fares changes nothing here.
    if (const std::optional<std::string> after = ReadSyncState(manager)) Push(manager, room, *after, false);
  }

  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Reached only after the relay accepted the codes, so mistyped ones do not replace those the
  // automatic syncs use.
  StoreSuccessfulSync(manager, room, given_passkey, LocalTimeText(now));

  TJson reply = TJson::object();
  reply["ok"] = true;
  reply["roomCode"] = room.code;
  reply["appliedMobileActions"] = applied;
  reply["syncedAt"] = LocalTimeText(now, "%H:%M:%S");
  reply["message"] = "Cloud Sync completed (" + std::to_string(applied) + " mobile action(s) merged).";
  return {200, std::move(reply)};
}

}  // namespace

bool UsableTeamSyncCodes(const std::string& room_code, const std::string& passkey) {
  return CharacterCount(Trim(room_code)) >= kMinimumCodeCharacters &&
         CharacterCount(Trim(passkey)) >= kMinimumCodeCharacters;
}

TBackupReply CloudSyncNow(TZevaroManager& manager, const std::string& room_code, const std::string& passkey) {
  const TRoom room = ChooseRoom(manager, room_code, passkey);
  // Tests the codes after fallback and trimming, so blank arguments pass when usable ones are
  // stored.
  if (!UsableTeamSyncCodes(room.code, room.passkey)) return BackupRefusal(422, kTeamSyncCodesMessage);
  try {
    return SyncWithRoom(manager, room, passkey);
  } catch (const std::exception& error) {
    std::cerr << "[team sync] " << error.what() << std::endl;
    return BackupRefusal(502, kSyncFailed);
  }
}
