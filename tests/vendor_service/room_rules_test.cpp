/*
 * Runs the room code and queued action normalisers directly, without a running service. Each takes
 * text or JSON as a client might send it and either returns one canonical form or refuses. The two
 * refuse differently: a bad room code comes back as an empty result, while a bad action throws
 * TRefusal.
 */
#include <gtest/gtest.h>

#include "vendor_service/core/refusal.h"
#include "vendor_service/rooms/room_rules.h"

TEST(RoomCode, TrimmedUpperCasedAndLimitedToASafeAlphabet) {
  EXPECT_EQ(NormaliseRoomCode("  front-desk-1 "), "FRONT-DESK-1");
  EXPECT_EQ(NormaliseRoomCode("abcd"), "ABCD");
  EXPECT_EQ(NormaliseRoomCode(std::string(32, 'A')), std::string(32, 'A'));
  // Four characters pass above and three fail here; 32 pass and 33 fail. The outer blanks of the
  // first example are trimmed, but a blank inside the code is refused.
  for (const std::string& bad : {std::string("ABC"), std::string(33, 'A'), std::string("../ROOM"), std::string("AB/CD"),
                                std::string("AB CD"), std::string("ROOM%2F"), std::string("ROOM.1"),
                                std::string("ROOM\\1"), std::string("RÖÖM")}) {
    EXPECT_FALSE(NormaliseRoomCode(bad)) << bad;
  }
}

TEST(QueuedAction, MethodPathAndBodyAreNormalisedOrRefused) {
  const TJson action = NormaliseQueuedAction(TJson{{"method", " put "}, {"path", "/api/members/4"}});
  EXPECT_EQ(action["method"], "PUT");
  EXPECT_EQ(action["path"], "/api/members/4");
  EXPECT_EQ(action["body"], TJson::object());
  // The body may arrive as JSON text, and a missing method becomes POST.
  EXPECT_EQ(NormaliseQueuedAction(TJson{{"path", "/api/checkin?x=1"}, {"body", "{\"a\":1}"}})["method"], "POST");

  const struct {
    TJson action;
    const char* why;
  } refused[] = {
      {TJson{{"path", "/api/../x"}}, "climbs out of /api/"},
      {TJson{{"path", "/api/./members"}}, "dot segment"},
      {TJson{{"path", "/api/%2e%2e/zevaro/sync/cloud-now"}}, "encoded climb"},
      {TJson{{"path", "/api/zevaro/sync/cloud-now"}}, "sync route"},
      {TJson{{"path", "/api/zevaro%2fsync/cloud-now"}}, "encoded sync route"},
      {TJson{{"path", "/api//members"}}, "empty segment"},
      {TJson{{"path", "/admin/"}}, "outside /api/"},
      {TJson{{"path", ""}}, "no path"},
      {TJson{{"path", "/api/members\\..\\x"}}, "backslash"},
      {TJson{{"path", "/api/a\r\nX: y"}}, "line break"},
      {TJson{{"path", "/api/members"}, {"method", "PATCH"}}, "method"},
      {TJson{{"path", "/api/members"}, {"method", 7}}, "method type"},
      {TJson{{"path", "/api/members"}, {"body", 12}}, "body type"},
      {TJson{{"path", 12}}, "path type"},
      {TJson::array(), "not an object"},
  };
  // The percent-encoded rows matter because comparing only the raw path would miss a climb or sync
  // route hidden behind %2e or %2f.
  for (const auto& c : refused) {
    EXPECT_THROW(NormaliseQueuedAction(c.action), TRefusal) << c.why;
  }
}
