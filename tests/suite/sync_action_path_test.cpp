// Which queued team-sync actions may be replayed, and where: the path as the server will read it decides.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "suite/backup/sync_action_path.h"

namespace {

// One path as it stands in a queued action, and the request target it must turn into.
struct TTargetCase {
  const char* path;
  std::optional<std::string> target;  // nothing: skipped
};

TEST(SyncReplayTarget, StaysUnderTheApiAndAwayFromTheSyncRoutes) {
  // Dot segments, also when percent-encoded, are resolved before the path is judged:
  // "/api/zevaro/sync/../info" ends as "/api/zevaro/info" and is kept, while "/api/%2e%2e/x" ends
  // as "/x" and is skipped. "%73ync" reads as "sync", so encoding a letter does not get past the
  // rule. Routes below "/api/zevaro/sync/" are skipped, but "/api/zevaro/sync" itself is not. A
  // fragment is dropped, and a second "?" is encoded because it belongs to the query.
  const TTargetCase cases[] = {
      {"/api/checkin", "/api/checkin"},
      {"  /api/checkin \t", "/api/checkin"},
      {"/api/checkin?_zvr_tok=ZVRSESS-0123", "/api/checkin?_zvr_tok=ZVRSESS-0123"},
      {"/api/zevaro/sync/../info", "/api/zevaro/info"},
      {"/api/./member", "/api/member"},
      {"/api/member photo", "/api/member%20photo"},
      {"/api/x?a b#fragment", "/api/x?a%20b"},
      {"/api/x?a=1?b=2", "/api/x?a=1%3Fb=2"},
      {"/api/zevaro/sync", "/api/zevaro/sync"},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"/", std::nullopt},
      {"/api", std::nullopt},
      {"api/checkin", std::nullopt},
      {"//api/checkin", std::nullopt},
      {"/API/checkin", std::nullopt},
      {"http://example.com/api/checkin", std::nullopt},
      {"/index.html", std::nullopt},
      {"/api/../x", std::nullopt},
      {"/api/../../etc/passwd", std::nullopt},
      {"/api/%2e%2e/x", std::nullopt},
      {"/api/%2E%2E/%2e%2e/x", std::nullopt},
      {"/api/%u002e%u002e/x", std::nullopt},
      {"/api/zevaro/sync/cloud-now", std::nullopt},
      {"/api/zevaro/sync/cloud-now?x=1", std::nullopt},
      {"/api/zevaro/sync/import", std::nullopt},
      {"/api/zevaro/sync/export", std::nullopt},
      {"/api/zevaro/%73ync/cloud-now", std::nullopt},
      {"/api/zevaro/x/../sync/import", std::nullopt},
      {"/api/zevaro/x/%2e%2e/sync/cloud-now", std::nullopt},
      {"?/api/checkin", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("path \"") + c.path + "\"");
    EXPECT_EQ(SyncReplayTarget(c.path), c.target);
  }
}

// Nothing as a result means that the action is not replayed; a blank method is not an error.
TEST(SyncReplayMethod, IsAPlainWordAndPostWhenBlank) {
  EXPECT_EQ(SyncReplayMethod(""), "POST");
  EXPECT_EQ(SyncReplayMethod("  "), "POST");
  EXPECT_EQ(SyncReplayMethod(" get "), "GET");
  EXPECT_EQ(SyncReplayMethod("Delete"), "DELETE");
  // Would be written into the request line as it stands.
  EXPECT_EQ(SyncReplayMethod("POST /api/checkin HTTP/1.1\r\nX-Extra: 1"), std::nullopt);
  EXPECT_EQ(SyncReplayMethod("PO ST"), std::nullopt);
  // Trimming comes before the check, so a line break at the end is harmless, while a blank or
  // break between characters refuses the method.
  EXPECT_EQ(SyncReplayMethod("GET\n"), "GET");
}

}  // namespace
