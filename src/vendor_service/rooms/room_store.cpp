/*
 * Keeps the relay rooms in the tables rooms and room_actions. Push, Open and Queue call
 * Authenticate before they take the database mutex themselves, because it locks the same
 * non-recursive mutex. Push stores the snapshot and may empty the queue that Queue fills; Open
 * reads both and removes nothing. All three move last_active on, and RemoveIdleRooms goes by that
 * time.
 */
#include "vendor_service/rooms/room_store.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <optional>

#include "common/json_limits.h"
#include "vendor_service/core/refusal.h"
#include "vendor_service/core/vendor_crypto.h"

namespace {

constexpr const char* kWrongPasskey = "Wrong room passkey.";
constexpr const char* kLocked = "Too many wrong passkeys: this room is locked for a while. Try again later.";

struct TRoomGuard {
  std::string passkey_hash;
  std::int64_t locked_until = 0;
};

// The caller must hold the database mutex. An empty result means there is no such room.
std::optional<TRoomGuard> ReadGuard(SQLite::Database& db, const std::string& code) {
  SQLite::Statement query(db, "SELECT passkey_hash, locked_until FROM rooms WHERE code = ?");
  query.bind(1, code);
  if (!query.executeStep()) return std::nullopt;
  return TRoomGuard{query.getColumn(0).getString(), query.getColumn(1).getInt64()};
}

// The stored actions of a room in queue order, as the objects that were queued.
TJson ReadActions(SQLite::Database& db, const std::string& code) {
  TJson actions = TJson::array();
  SQLite::Statement query(db, "SELECT action FROM room_actions WHERE room_code = ? ORDER BY seq");
  query.bind(1, code);
  while (query.executeStep()) {
    std::optional<TJson> action = ParseJsonWithinDepth(query.getColumn(0).getString());
    // A row whose text does not parse is left out, so that it cannot make the rest of the queue
    // unreadable.
    if (action) actions.push_back(std::move(*action));
  }
  return actions;
}

void Touch(SQLite::Database& db, const std::string& code, std::int64_t now) {
  SQLite::Statement update(db, "UPDATE rooms SET last_active = ? WHERE code = ?");
  update.bind(1, now);
  update.bind(2, code);
  update.exec();
}

}  // namespace

TRoomStore::TRoomStore(TVendorDatabase& database, TRoomLimits limits, TVendorClock clock)
    : database_(database), limits_(limits), clock_(std::move(clock)) {}

// Reads the guard, does the hashing without the mutex, then reads the guard again under it and
// applies the verdict to what it finds. A second round comes only when a new room's INSERT changed
// no row; it then reads the hash the other push stored. The caller must not hold the mutex.
TRoomStore::TAccess TRoomStore::Authenticate(const std::string& room_code, const std::string& passkey, bool create) {
  // The slow hash runs outside the database lock, so one room's guesses do not hold up every other room; the
  // verdict is applied under the lock, against the lock state as it is then.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::optional<TRoomGuard> guard;
    {
      std::lock_guard<std::mutex> hold(database_.Mutex());
      guard = ReadGuard(database_.Db(), room_code);
    }
    const std::int64_t now = clock_();
    if (!guard) {
      if (!create) throw TRefusal(404, "Unknown room.");
      const std::string hash = HashPasskey(passkey, limits_.passkey_iterations);
      std::lock_guard<std::mutex> hold(database_.Mutex());
      SQLite::Statement insert(database_.Db(),
                               "INSERT OR IGNORE INTO rooms (code, passkey_hash, last_active, created_at) "
                               "VALUES (?, ?, ?, ?)");
      insert.bind(1, room_code);
      insert.bind(2, hash);
      insert.bind(3, now);
      insert.bind(4, UtcTimeText(now));
      // exec returns the number of changed rows: 1 when this call made the room, 0 when OR IGNORE
      // met an existing code.
      if (insert.exec() == 1) return TAccess::kCreated;
      continue;  // another push created it first: judge this passkey against that one
    }
    // Refused before the costly verification. With locked_until at 1000, a request at 999 is
    // refused and one at 1000 is judged.
    if (guard->locked_until > now) throw TRefusal(429, kLocked);
    const bool correct = VerifyPasskey(passkey, guard->passkey_hash);

    std::lock_guard<std::mutex> hold(database_.Mutex());
    SQLite::Database& db = database_.Db();
    const std::optional<TRoomGuard> current = ReadGuard(db, room_code);
    if (!current) throw TRefusal(404, "Unknown room.");
    // Other requests may have locked the room while this one was hashing, so even a right passkey
    // is refused here.
    if (current->locked_until > clock_()) throw TRefusal(429, kLocked);
    if (correct) {
      // A right passkey ends the run: nine failures and then a success leave the count at 0.
      SQLite::Statement reset(db, "UPDATE rooms SET failures = 0, locked_until = 0 WHERE code = ?");
      reset.bind(1, room_code);
      reset.exec();
      return TAccess::kGranted;
    }
    SQLite::Statement count(db, "UPDATE rooms SET failures = failures + 1 WHERE code = ? RETURNING failures");
    count.bind(1, room_code);
    const int failures = count.executeStep() ? count.getColumn(0).getInt() : 0;
    // The statement still stands on its returned row; the reset finishes it, so its write is
    // complete before the next UPDATE.
    count.reset();
    // With the defaults, the tenth wrong passkey in a run locks the room for 900 seconds. That
    // request still gets 403; the ones after it get 429.
    if (failures >= limits_.failures_before_lock) {
      // The run starts over once the lock ends.
      SQLite::Statement lock(db, "UPDATE rooms SET failures = 0, locked_until = ? WHERE code = ?");
      lock.bind(1, clock_() + limits_.lock_seconds);
      lock.bind(2, room_code);
      lock.exec();
    }
    throw TRefusal(403, kWrongPasskey);
  }
  // Reached only when both rounds found no room and yet lost the insert, as when a room is removed
  // and created again in between.
  throw TRefusal(403, kWrongPasskey);
}

TJson TRoomStore::Push(const std::string& room_code, const std::string& passkey, const TJson& state,
                       bool consume_queue) {
  // Measured on the serialised text and before Authenticate, so an oversized push costs no hashing
  // and creates no room.
  const std::string snapshot = DumpJson(state);
  if (snapshot.size() > limits_.state_bytes) throw TRefusal(413, "The state snapshot is too large.");
  Authenticate(room_code, passkey, true);

  std::lock_guard<std::mutex> hold(database_.Mutex());
  SQLite::Database& db = database_.Db();
  const std::int64_t now = clock_();
  // If a step throws before commit, the destructor rolls back, and the former snapshot and queue
  // both stay.
  SQLite::Transaction transaction(db);
  SQLite::Statement store(db, "UPDATE rooms SET state = ?, state_at = ?, last_active = ? WHERE code = ?");
  store.bind(1, snapshot);
  store.bind(2, UtcTimeText(now));
  store.bind(3, now);
  store.bind(4, room_code);
  store.exec();
  TJson handed_over = TJson::array();
  if (consume_queue) {
    handed_over = ReadActions(db, room_code);
    // Reading and deleting happen under one hold of the mutex, so Queue cannot add an action in
    // between that would be deleted without being handed over.
    SQLite::Statement remove(db, "DELETE FROM room_actions WHERE room_code = ?");
    remove.bind(1, room_code);
    remove.exec();
  }
  transaction.commit();
  return handed_over;
}

TJson TRoomStore::Open(const std::string& room_code, const std::string& passkey) {
  Authenticate(room_code, passkey, false);
  std::lock_guard<std::mutex> hold(database_.Mutex());
  SQLite::Database& db = database_.Db();
  TJson room = TJson::object();
  room["room_code"] = room_code;
  room["state"] = nullptr;
  room["state_at"] = "";
  {
    SQLite::Statement query(db, "SELECT state, state_at FROM rooms WHERE code = ?");
    query.bind(1, room_code);
    if (query.executeStep()) {
      // The column is NULL between the insert in Authenticate and the first UPDATE in Push; the
      // room then opens with a null state.
      if (!query.getColumn(0).isNull()) {
        std::optional<TJson> state = ParseJsonWithinDepth(query.getColumn(0).getString());
        if (state) room["state"] = std::move(*state);
      }
      room["state_at"] = query.getColumn(1).getString();
    }
  }
  room["pending"] = ReadActions(db, room_code);
  Touch(db, room_code, clock_());
  return room;
}

std::string TRoomStore::Queue(const std::string& room_code, const std::string& passkey, const TJson& action) {
  // The limit applies to the action as given; the id and queued_at added below are not counted.
  if (DumpJson(action).size() > limits_.action_bytes) throw TRefusal(413, "The action is too large.");
  Authenticate(room_code, passkey, false);

  std::lock_guard<std::mutex> hold(database_.Mutex());
  SQLite::Database& db = database_.Db();
  SQLite::Transaction transaction(db);
  SQLite::Statement count(db, "SELECT COUNT(*) FROM room_actions WHERE room_code = ?");
  count.bind(1, room_code);
  count.executeStep();
  // Count and insert share one hold of the mutex: with 499 of 500 places taken, one of two phones
  // gets the last and the other is refused.
  if (static_cast<std::size_t>(count.getColumn(0).getInt64()) >= limits_.queue_length) {
    throw TRefusal(429, "This room's queue is full until the club's next sync.");
  }
  const std::int64_t now = clock_();
  TJson queued = TJson::object();
  queued["id"] = RandomHex(12);
  queued["method"] = action.at("method");
  queued["path"] = action.at("path");
  queued["body"] = action.at("body");
  queued["queued_at"] = UtcTimeText(now);
  SQLite::Statement insert(db, "INSERT INTO room_actions (id, room_code, action) VALUES (?, ?, ?)");
  insert.bind(1, queued["id"].get<std::string>());
  insert.bind(2, room_code);
  insert.bind(3, DumpJson(queued));
  insert.exec();
  Touch(db, room_code, now);
  transaction.commit();
  return queued["id"].get<std::string>();
}

int TRoomStore::RemoveIdleRooms() {
  std::lock_guard<std::mutex> hold(database_.Mutex());
  // The queues go through ON DELETE CASCADE, and the returned count covers rooms only, not the
  // actions deleted with them. By default a room goes after more than 7,776,000 seconds without
  // use.
  SQLite::Statement remove(database_.Db(), "DELETE FROM rooms WHERE last_active < ?");
  remove.bind(1, clock_() - limits_.idle_seconds);
  return remove.exec();
}
