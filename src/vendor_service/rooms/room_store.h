// The relay rooms: each holds the club's latest state snapshot and the actions phones queued for it, behind
// a passkey kept only as a slow salted hash. Wrong passkeys are counted per room; a run of them locks the
// room for a while, for the right passkey too, so that guessing costs time rather than only requests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "vendor_service/core/json_input.h"
#include "vendor_service/core/vendor_clock.h"
#include "vendor_service/store/vendor_database.h"

struct TRoomLimits {
  std::size_t state_bytes = std::size_t{8} << 20;
  std::size_t action_bytes = std::size_t{64} << 10;
  std::size_t queue_length = 500;
  int failures_before_lock = 10;
  std::int64_t lock_seconds = 15 * 60;
  std::int64_t idle_seconds = std::int64_t{90} * 24 * 3600;
  int passkey_iterations = 100'000;
};

class TRoomStore {
 public:
  TRoomStore(TVendorDatabase& database, TRoomLimits limits, TVendorClock clock);

  // Stores the snapshot (creating the room with this passkey when it is new) and, with consume_queue, hands
  // over and removes the queued actions in the same transaction. Returns the handed-over actions.
  TJson Push(const std::string& room_code, const std::string& passkey, const TJson& state, bool consume_queue);
  // {"room_code","state","state_at","pending"} of an existing room.
  TJson Open(const std::string& room_code, const std::string& passkey);
  // Queues an action already normalised; returns its id.
  std::string Queue(const std::string& room_code, const std::string& passkey, const TJson& action);

  // Removes rooms nobody used for the idle limit, with their queues. Returns how many.
  int RemoveIdleRooms();

  const TRoomLimits& Limits() const { return limits_; }

 private:
  enum class TAccess { kGranted, kCreated };
  // Throws TRefusal: 404 an unknown room (unless create), 429 a locked room, 403 a wrong passkey.
  TAccess Authenticate(const std::string& room_code, const std::string& passkey, bool create);

  TVendorDatabase& database_;
  const TRoomLimits limits_;
  const TVendorClock clock_;
};
