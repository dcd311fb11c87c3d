/*
 * Exposes the room store as three POST routes: push stores a state, room reads the room, and queue
 * adds an action. Each handler parses the body, takes the room code and passkey by the same
 * helpers, and checks its own fields before it calls the store. A refusal thrown along the way
 * leaves the handler at once, and the router answers it. The handlers refer to the store, so it
 * must outlive the router.
 */
#include "vendor_service/rooms/room_routes.h"

#include "common/text.h"
#include "vendor_service/core/refusal.h"
#include "vendor_service/http/vendor_reply.h"
#include "vendor_service/rooms/room_rules.h"

namespace {

constexpr const char* kSyncBase = "/api/suite/zevaro-gym-fit/cloud-sync/";
constexpr std::size_t kLongestPasskey = 1024;
// Room code, passkey and one action with room for JSON escaping.
constexpr std::size_t kPhoneBodyLimit = std::size_t{256} << 10;

// The 256 limit applies to the text as sent; the store is given the normalised code, so spellings
// that normalise alike reach the same room.
std::string RoomCodeOf(const TJson& body) {
  const std::optional<std::string> code = NormaliseRoomCode(TextField(body, "room_code", 256));
  if (!code) throw TRefusal(400, "Invalid room code: use 4 to 32 letters, digits or dashes.");
  return *code;
}

std::string PasskeyOf(const TJson& body) {
  // All three routes trim the passkey in this way, so a stray space at either end does not change
  // it. One made of white space alone is refused as missing.
  const std::string passkey = Trim(TextField(body, "passkey", kLongestPasskey));
  if (passkey.empty()) throw TRefusal(401, "Room passkey required.");
  return passkey;
}

}  // namespace

void AddRoomRoutes(TVendorRouter& router, TRoomStore& rooms) {
  // Adds 64 KiB to the state's limit for the other fields and the JSON around them: a state limit
  // of 1048576 gives 1114112. The value is fixed when the routes are added.
  const std::size_t push_limit = rooms.Limits().state_bytes + (std::size_t{64} << 10);
  router.Add({"POST", std::string(kSyncBase) + "push", false, push_limit,
              [&rooms](const THttpRequest& request, const std::string&, THttpResponse& response) {
                const TJson body = ParseBodyObject(request.body);
                const std::string code = RoomCodeOf(body);
                const std::string passkey = PasskeyOf(body);
                const bool consume = FlagField(body, "consume_queue", false);
                const auto state = body.find("state");
                // The end check must come first, since the iterator cannot be followed when the
                // field is absent. Arrays, numbers and null are refused.
                if (state == body.end() || !(state->is_object() || state->is_string())) {
                  throw TRefusal(400, "\"state\" must be a JSON object or text.");
                }
                TJson reply = TJson::object();
                reply["ok"] = true;
                reply["queued_actions"] = rooms.Push(code, passkey, *state, consume);
                JsonReply(response, 200, reply);
              }});
  router.Add({"POST", std::string(kSyncBase) + "room", false, kPhoneBodyLimit,
              [&rooms](const THttpRequest& request, const std::string&, THttpResponse& response) {
                const TJson body = ParseBodyObject(request.body);
                const std::string code = RoomCodeOf(body);
                const std::string passkey = PasskeyOf(body);
                TJson reply = TJson::object();
                reply["ok"] = true;
                // Merges the room's fields into the top level of the reply; a field named "ok"
                // among them would replace the one set above.
                reply.update(rooms.Open(code, passkey));
                JsonReply(response, 200, reply);
              }});
  router.Add({"POST", std::string(kSyncBase) + "queue", false, kPhoneBodyLimit,
              [&rooms](const THttpRequest& request, const std::string&, THttpResponse& response) {
                const TJson body = ParseBodyObject(request.body);
                const std::string code = RoomCodeOf(body);
                const std::string passkey = PasskeyOf(body);
                const auto action = body.find("action");
                if (action == body.end()) throw TRefusal(400, "\"action\" must be an object.");
                // Normalising comes before the call to Queue, so the store receives the normalised
                // action and not the raw one.
                const TJson normalised = NormaliseQueuedAction(*action);
                TJson reply = TJson::object();
                reply["ok"] = true;
                reply["id"] = rooms.Queue(code, passkey, normalised);
                JsonReply(response, 200, reply);
              }});
}
