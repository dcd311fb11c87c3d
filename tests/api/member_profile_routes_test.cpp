// A member's profile over HTTP: the history, corrections of the member's details, the photo, the phone
// owners registration asks about, and the audit trail they leave.
#include <string>
#include <vector>

#include "api_fixture.h"
#include "raw_connection.h"

namespace {

constexpr const char* kBadRequest = R"({"ok":false,"error":"Please check the entered details and try again."})";
constexpr const char* kMemberNotFound = R"({"ok":false,"error":"Member not found."})";
constexpr const char* kNotAPhoto = "The photo must be a JPEG, PNG or WebP image.";
constexpr const char* kTooLarge = "The photo is too large: keep it under 300 KB.";

// Takes the bytes three at a time into a 24-bit group and writes it as four 6-bit letters, with
// '=' where no byte is left. The bytes FF D8 FF give 63, 61, 35 and 63, so "/9j/". Sixty-four
// bytes make 21 full groups and one holding a single byte: 88 characters ending in "==". Empty
// input gives empty text.
std::string Base64(const std::string& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
    // The cast comes before the shift because char may be signed: 0xFF would otherwise widen to -1
    // and overwrite the bits of the byte already in the group.
    if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
  }
  return text;
}

std::string DataUri(const std::string& type, const std::string& bytes) {
  return "data:" + type + ";base64," + Base64(bytes);
}

// The first bytes of each kind of image, padded out to the size asked for.
std::string Jpeg(std::size_t size = 64) {
  // The length is passed because the literal holds a zero byte: without it the string would end
  // after four bytes. The resize then pads, but would cut the signature if a size below 10 were
  // asked for.
  std::string bytes("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
  bytes.resize(size, '\x11');
  return bytes;
}
std::string Png(std::size_t size = 64) {
  std::string bytes("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16);
  bytes.resize(size, '\x22');
  return bytes;
}
std::string Webp(std::size_t size = 64) {
  std::string bytes("RIFF\x38\x00\x00\x00WEBPVP8 ", 16);
  bytes.resize(size, '\x33');
  return bytes;
}

// Starts each test with one plan and two members, who hold the numbers GF-1001 and GF-1002 that
// the tests write out. The set-up leaves one payment per member and three audit entries, so the
// counts expected in the tests begin from there and not from zero.
class MemberProfileRoutes : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    monthly_ = AddPlan("Monthly", "Membership", 30, 3000);
    amina_ = RegisterWith("Amina Njeri", "0712345678", {{"locker_no", "L-12"}, {"emergency_contact", "Mum 0700"}});
    brian_ = RegisterWith("Brian Otieno", "0722000111");
  }

  int RegisterWith(const std::string& name, const std::string& phone, Json extra = Json::object()) {
    Json body = {{"full_name", name}, {"phone", phone}, {"plan_id", monthly_}, {"payment_method", "Cash"}};
    body.update(extra);
    return PostJson("/api/member", body)["member"]["id"].get<int>();
  }
  // Uses EXPECT because a GoogleTest ASSERT returns without a value, which does not compile in a
  // function returning Json. When no reply comes, the failure is recorded and the caller gets a
  // null Json.
  Json GetJson(const std::string& target, int expected_status = 200) {
    const auto reply = Get(target);
    EXPECT_TRUE(reply) << target;
    if (!reply) return Json();
    EXPECT_EQ(reply->status, expected_status) << target << " answered " << reply->body;
    return BodyJson(reply);
  }
  Json Profile(int member_id) { return GetJson("/api/member-profile?member_id=" + std::to_string(member_id)); }
  Json Audit(const std::string& query = "") { return GetJson("/api/audit" + query); }
  Json NewestAudit() {
    const Json entries = Audit("?limit=1")["entries"];
    return entries.empty() ? Json() : entries[0];
  }
  Json SendPhoto(int member_id, const std::string& photo, int expected_status = 200) {
    return PostJson("/api/member-photo", {{"member_id", member_id}, {"photo", photo}}, expected_status);
  }
  void Exec(const std::string& sql) { Db().OpenQuery(sql).exec(); }

  int monthly_ = 0;
  int amina_ = 0;
  int brian_ = 0;
};

// Four check-ins are made over two days, but two are the first member's: one is the second
// member's and one is a walk-in guest who merely shares her name, so a check-in under the same
// name is not enough to count.
TEST_F(MemberProfileRoutes, TheProfileListsTheMembersOwnHistoryNewestFirst) {
  const int trainer = AddTrainer("Coach Otieno");
  TClubClock::Freeze({2025, 6, 11, 7, 0, 0});
  PostJson("/api/checkin", {{"query", "GF-1001"}});
  PostJson("/api/checkin", {{"query", "GF-1002"}});
  PostJson("/api/checkin", {{"walk_in", true}, {"guest_name", "Amina Njeri"}});
  TClubClock::Freeze({2025, 6, 12, 7, 0, 0});
  PostJson("/api/checkin", {{"query", "GF-1001"}});
  PostJson("/api/renew", {{"member_id", amina_}, {"payment_method", "Card"}});
  // PT sessions are booked by name: any letter case of the member's name is the member's.
  for (const char* name : {"AMINA NJERI", "Brian Otieno", "amina njeri", "Amina Njeri-Kamau"}) {
    // The last name begins with the member's full name but goes on, so it must stay out of her
    // history: the whole name is compared, and two of the four bookings are hers.
    PostJson("/api/pt-session", {{"trainer_id", trainer}, {"member_name", name}, {"fee", 1500}});
  }

  const Json profile = Profile(amina_);
  EXPECT_EQ(KeysOf(profile), (std::vector<std::string>{"ok", "member", "has_photo", "history", "counts"}));
  EXPECT_EQ(profile["member"]["member_no"], "GF-1001");
  EXPECT_EQ(profile["member"]["total_checkins"], 2);
  EXPECT_EQ(profile["has_photo"], false);
  EXPECT_EQ(KeysOf(profile["history"]), (std::vector<std::string>{"checkins", "payments", "pt_sessions"}));

  const Json& checkins = profile["history"]["checkins"];
  ASSERT_EQ(checkins.size(), 2u);
  EXPECT_EQ(checkins[0]["checkin_time"].get<std::string>().substr(0, 10), "2025-06-12");
  EXPECT_EQ(checkins[1]["checkin_time"].get<std::string>().substr(0, 10), "2025-06-11");

  // The payments are the state document's objects for the same rows.
  const Json& payments = profile["history"]["payments"];
  ASSERT_EQ(payments.size(), 2u);
  EXPECT_EQ(payments[0]["category"], "Renewal");
  EXPECT_EQ(payments[1]["category"], "Membership");
  const Json state = State();
  for (const Json& payment : payments) {
    // Without this flag a payment that the state document does not list would pass unnoticed,
    // because the comparison runs only on a matching id.
    bool found = false;
    for (const Json& listed : state["payments"]) {
      if (listed["id"] != payment["id"]) continue;
      found = true;
      EXPECT_EQ(listed, payment);
    }
    EXPECT_TRUE(found) << payment.dump();
  }

  const Json& sessions = profile["history"]["pt_sessions"];
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_EQ(sessions[0]["member_name"], "amina njeri");
  EXPECT_EQ(sessions[1]["member_name"], "AMINA NJERI");
  EXPECT_EQ(profile["counts"], (Json{{"checkins", 2}, {"payments", 2}, {"pt_sessions", 2}}));
}

// Puts 130 rows in each of the three lists. Payments count 131 because the registration in the
// set-up already took one.
TEST_F(MemberProfileRoutes, EachListStopsAtAHundredWhileTheCountsTellAll) {
  for (int i = 0; i < 130; ++i) {
    // The day runs from 01 to 28 and starts again: i = 8 gives 2025-05-09, i = 9 gives 2025-05-10
    // and i = 28 is back at 2025-05-01. Later rows can therefore carry earlier dates, which sets
    // the order by id apart from the order by time.
    const std::string stamp = "'2025-05-" + std::string(i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1) + " 08:00:00'";
    Exec("INSERT INTO checkins (member_id, member_no, member_name, checkin_time, method, access_result) VALUES (" +
         std::to_string(amina_) + ", 'GF-1001', 'Amina Njeri', " + stamp + ", 'QR/NFC', 'GRANTED');");
    Exec("INSERT INTO payments (receipt_no, member_id, member_no, member_name, item_name, category, amount, "
         "payment_method, created_at) VALUES ('OLD-" + std::to_string(i) + "', " + std::to_string(amina_) +
         ", 'GF-1001', 'Amina Njeri', 'Monthly', 'Renewal', 10, 'Cash', " + stamp + ");");
    Exec("INSERT INTO pt_sessions (trainer_id, trainer_name, member_name, session_date, fee, trainer_cut) VALUES "
         "(1, 'Coach', 'Amina Njeri', '2025-05-01', 100, 40);");
  }
  const Json profile = Profile(amina_);
  EXPECT_EQ(profile["counts"], (Json{{"checkins", 130}, {"payments", 131}, {"pt_sessions", 130}}));
  for (const char* list : {"checkins", "payments", "pt_sessions"}) {
    const Json& rows = profile["history"][list];
    ASSERT_EQ(rows.size(), 100u) << list;
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GT(rows[i - 1]["id"], rows[i]["id"]) << list;
  }
  // Row 129 falls on 2025-05-18, earlier than row 111 on 2025-05-28, yet it comes first because it
  // was put in last.
  EXPECT_EQ(profile["history"]["payments"][0]["receipt_no"], "OLD-129");
}

// An id that reads as a positive number but belongs to nobody is a 404; one that is missing,
// empty, zero, negative or not a number is a 400. The photo route follows the same split and
// answers an unknown member as JSON, although its success is an image.
TEST_F(MemberProfileRoutes, AnUnknownMemberIs404AndAnUnreadableIdIsABadRequest) {
  for (const char* target : {"/api/member-profile?member_id=999", "/api/member-photo?member_id=999"}) {
    const auto reply = Get(target);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404) << target;
    EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json; charset=utf-8") << target;
  }
  EXPECT_EQ(Get("/api/member-profile?member_id=999")->body, kMemberNotFound);
  for (const char* target : {"/api/member-profile", "/api/member-profile?member_id=", "/api/member-profile?member_id=0",
                             "/api/member-profile?member_id=abc", "/api/member-profile?member_id=-3",
                             "/api/member-photo?member_id=x", "/api/member-photo"}) {
    const auto reply = Get(target);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400) << target;
    EXPECT_EQ(reply->body, kBadRequest) << target;
  }
}

// The cases build on one another: expected starts as the stored member and takes over each case's
// changes, so a field changed by an earlier case must still hold its new value later. Comparing a
// fresh profile as well as the reply shows that the change was stored and not merely echoed.
TEST_F(MemberProfileRoutes, AnUpdateChangesTheFieldsSentAndKeepsTheRest) {
  struct TCase {
    Json sent;
    Json changes;  // the member's keys that change, with their new values
  };
  // Outer spaces are trimmed, an empty locker number clears the field, and a null value counts as
  // not sent: the case with a null full_name changes the phone alone.
  const TCase cases[] = {
      {{{"full_name", "  Amina W. Njeri "}}, {{"full_name", "Amina W. Njeri"}}},
      {{{"phone", " 0799 000 111 "}}, {{"phone", "0799 000 111"}}},
      {{{"locker_no", ""}}, {{"locker_no", ""}}},
      {{{"emergency_contact", "Dad 0711"}}, {{"emergency_contact", "Dad 0711"}}},
      {{{"nfc_qr_code", " card-77 "}}, {{"nfc_qr_code", "card-77"}}},
      // A code may differ from its old self in letter case only.
      {{{"nfc_qr_code", "CARD-77"}}, {{"nfc_qr_code", "CARD-77"}}},
      // The member's phone may be another member's too.
      {{{"phone", "0722000111"}, {"full_name", nullptr}}, {{"phone", "0722000111"}}},
      {Json::object(), Json::object()},
  };
  Json expected = Profile(amina_)["member"];
  for (const TCase& c : cases) {
    Json body = c.sent;
    body["member_id"] = amina_;
    const Json reply = PostJson("/api/member-update", body);
    EXPECT_EQ(KeysOf(reply), (std::vector<std::string>{"ok", "member"}));
    expected.update(c.changes);
    EXPECT_EQ(reply["member"], expected) << c.sent.dump();
    EXPECT_EQ(Profile(amina_)["member"], expected) << c.sent.dump();
  }
  // The new code is the one the desk scans.
  const Json checkin = PostJson("/api/checkin", {{"query", "card-77"}});
  EXPECT_EQ(checkin["member"]["id"], amina_);
}

// The third member, registered here, is GF-1003 with the code QR-GF-1003, which one case tries to
// take. The second member's code is set to BADGE-9 so that the same code in lower case can collide
// with it.
TEST_F(MemberProfileRoutes, AnUpdateTheMemberCannotTakeWritesNothing) {
  RegisterWith("Chebet", "0733");
  PostJson("/api/member-update", {{"member_id", brian_}, {"nfc_qr_code", "BADGE-9"}});
  struct TCase {
    Json body;
    int status;
    std::string error;
  };
  const std::string taken_by_brian = "That code already belongs to GF-1002 (Brian Otieno).";
  // An update is refused whole: the case that sends a new phone along with a taken code must leave
  // the phone alone too. A missing member_id is answered like an unknown one, with 404, while a
  // phone of the wrong JSON type is a bad request.
  const TCase cases[] = {
      {{{"member_id", amina_}, {"full_name", "  "}}, 400, "Member full name is required."},
      {{{"member_id", amina_}, {"nfc_qr_code", " "}}, 400, "Member check-in code is required."},
      {{{"member_id", amina_}, {"nfc_qr_code", "badge-9"}}, 400, taken_by_brian},
      // Another member's number is that member's code at the desk as well.
      {{{"member_id", amina_}, {"nfc_qr_code", "gf-1002"}}, 400, taken_by_brian},
      {{{"member_id", amina_}, {"nfc_qr_code", "QR-GF-1003"}, {"phone", "0700"}}, 400,
       "That code already belongs to GF-1003 (Chebet)."},
      {{{"member_id", 999}, {"full_name", "Ghost"}}, 404, "Member not found."},
      {{{"full_name", "Nobody"}}, 404, "Member not found."},
      {{{"member_id", amina_}, {"phone", Json::array({"0700"})}}, 400, "Please check the entered details and try again."},
  };
  const Json before = Profile(amina_)["member"];
  const int entries = Audit()["total"].get<int>();
  for (const TCase& c : cases) {
    const Json reply = PostJson("/api/member-update", c.body, c.status);
    EXPECT_EQ(reply, (Json{{"ok", false}, {"error", c.error}})) << c.body.dump();
  }
  const auto not_an_object = Post("/api/member-update", "[1]");
  ASSERT_TRUE(not_an_object);
  EXPECT_EQ(not_an_object->body, kBadRequest);
  EXPECT_EQ(Profile(amina_)["member"], before);
  EXPECT_EQ(Audit()["total"], entries);
}

// The locker number is sent with the value it already has, so the details leave it out. The name
// is listed first although the phone is sent first, and the subject keeps the name from before the
// edit.
TEST_F(MemberProfileRoutes, AnUpdateIsAuditedWithEachChangedField) {
  PostJson("/api/member-update", {{"member_id", amina_}, {"phone", "0799"}, {"locker_no", "L-12"}, {"full_name", "Amina W."}});
  const Json entry = NewestAudit();
  EXPECT_EQ(entry["action"], "Member edit");
  EXPECT_EQ(entry["actor"], "Front desk");
  EXPECT_EQ(entry["subject"], "GF-1001 (Amina Njeri)");
  EXPECT_EQ(entry["details"], "full_name: \"Amina Njeri\" -> \"Amina W.\"; phone: \"0712345678\" -> \"0799\"");
  // Nothing changed, nothing to tell.
  const int entries = Audit()["total"].get<int>();
  PostJson("/api/member-update", {{"member_id", amina_}, {"phone", "0799"}});
  EXPECT_EQ(Audit()["total"], entries);
}

// Both the declared type and the bytes have a say: JPEG bytes sent as text/plain are refused, and
// so is text sent as image/jpeg. Between accepted kinds the bytes win: JPEG bytes sent as
// image/png come back as image/jpeg.
TEST_F(MemberProfileRoutes, APhotoIsTakenByWhatItsBytesAreNotByWhatItIsCalled) {
  struct TCase {
    const char* name;
    std::string photo;
    int status;
    const char* error;  // nullptr: accepted
    const char* stored_type;
  };
  const std::string not_an_image = "hello, I am a text file renamed to photo.jpg";
  // The size limit applies to the decoded image: 300 * 1024 = 307200 bytes pass, though their
  // base64 text is 409600 characters long, and 307201 bytes are refused with the message about
  // size.
  const TCase cases[] = {
      {"jpeg", DataUri("image/jpeg", Jpeg()), 200, nullptr, "image/jpeg"},
      {"png", DataUri("image/png", Png()), 200, nullptr, "image/png"},
      {"webp", DataUri("image/webp", Webp()), 200, nullptr, "image/webp"},
      {"type in capitals", DataUri("IMAGE/PNG", Png()), 200, nullptr, "image/png"},
      {"kept as what its bytes are", DataUri("image/png", Jpeg()), 200, nullptr, "image/jpeg"},
      {"exactly 300 KB", DataUri("image/jpeg", Jpeg(300 * 1024)), 200, nullptr, "image/jpeg"},
      {"text named as an image", DataUri("image/jpeg", not_an_image), 400, kNotAPhoto, nullptr},
      {"image bytes named as text", DataUri("text/plain", Jpeg()), 400, kNotAPhoto, nullptr},
      {"gif", DataUri("image/gif", "GIF89a" + std::string(40, '\0')), 400, kNotAPhoto, nullptr},
      {"broken base64", "data:image/png;base64,iVBOR*w0K", 400, kNotAPhoto, nullptr},
      {"not base64", "data:image/png,iVBORw0KGgo", 400, kNotAPhoto, nullptr},
      {"not a data URI", "photo.jpg", 400, kNotAPhoto, nullptr},
      {"empty image", "data:image/jpeg;base64,", 400, kNotAPhoto, nullptr},
      {"one byte over 300 KB", DataUri("image/jpeg", Jpeg(300 * 1024 + 1)), 400, kTooLarge, nullptr},
  };
  for (const TCase& c : cases) {
    // Removes what the case before stored; otherwise a refused photo would still find the old one
    // and has_photo would be true.
    SendPhoto(amina_, "");
    const Json reply = SendPhoto(amina_, c.photo, c.status);
    const auto image = Get("/api/member-photo?member_id=" + std::to_string(amina_));
    ASSERT_TRUE(image);
    if (c.error != nullptr) {
      EXPECT_EQ(reply, (Json{{"ok", false}, {"error", c.error}})) << c.name;
      EXPECT_EQ(image->status, 404) << c.name;
      EXPECT_EQ(Profile(amina_)["has_photo"], false) << c.name;
      // A refused case has no stored_type, and comparing a string with a null pointer is
      // undefined, so the checks below must be skipped.
      continue;
    }
    EXPECT_EQ(reply, (Json{{"ok", true}, {"has_photo", true}})) << c.name;
    EXPECT_EQ(image->status, 200) << c.name;
    EXPECT_EQ(image->get_header_value("Content-Type"), c.stored_type) << c.name;
    EXPECT_EQ(Profile(amina_)["has_photo"], true) << c.name;
  }
}

// The padded PNG holds zero bytes and a byte beyond ASCII, so an equal body shows that nothing was
// cut or changed on the way in or out, even when the client offers gzip.
TEST_F(MemberProfileRoutes, ThePhotoComesBackAsItsBytesAndCanBeRevalidated) {
  const std::string png = Png(2000);
  SendPhoto(amina_, DataUri("image/png", png));
  const std::string target = "/api/member-photo?member_id=" + std::to_string(amina_);
  const auto image = Get(target, {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->status, 200);
  EXPECT_EQ(image->body, png);
  EXPECT_EQ(image->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(image->get_header_value("Cache-Control"), "no-cache");
  const std::string tag = image->get_header_value("ETag");
  ASSERT_FALSE(tag.empty());

  const auto unchanged = Get(target, {{"If-None-Match", tag}});
  ASSERT_TRUE(unchanged);
  EXPECT_EQ(unchanged->status, 304);
  EXPECT_TRUE(unchanged->body.empty());

  SendPhoto(amina_, DataUri("image/jpeg", Jpeg()));
  // The old tag is sent on purpose: after the photo has been replaced it must no longer match, so
  // the new bytes come back with 200 instead of a 304.
  const auto replaced = Get(target, {{"If-None-Match", tag}});
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->status, 200);
  EXPECT_EQ(replaced->body, Jpeg());
  // Another member's photo is that member's own.
  EXPECT_EQ(Get("/api/member-photo?member_id=" + std::to_string(brian_))->status, 404);
}

// The audit text depends on what was there before: a first photo is added, a second is changed and
// an empty one is removed. A photo of spaces counts as empty.
TEST_F(MemberProfileRoutes, AnEmptyPhotoRemovesItAndEachChangeIsAudited) {
  SendPhoto(amina_, DataUri("image/jpeg", Jpeg()));
  EXPECT_EQ(NewestAudit()["details"], "photo: added");
  SendPhoto(amina_, DataUri("image/png", Png()));
  EXPECT_EQ(NewestAudit()["details"], "photo: changed");
  EXPECT_EQ(SendPhoto(amina_, " "), (Json{{"ok", true}, {"has_photo", false}}));
  const Json entry = NewestAudit();
  EXPECT_EQ(entry["details"], "photo: removed");
  EXPECT_EQ(entry["action"], "Photo change");
  EXPECT_EQ(entry["subject"], "GF-1001 (Amina Njeri)");
  const auto gone = Get("/api/member-photo?member_id=" + std::to_string(amina_));
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->status, 404);
  EXPECT_EQ(BodyJson(gone)["ok"], false);
  EXPECT_EQ(Profile(amina_)["has_photo"], false);

  EXPECT_EQ(SendPhoto(999, DataUri("image/jpeg", Jpeg()), 404), Json::parse(kMemberNotFound));
  const auto no_photo_key = Post("/api/member-photo", Json{{"member_id", amina_}}.dump());
  ASSERT_TRUE(no_photo_key);
  EXPECT_EQ(no_photo_key->body, kBadRequest);
}

// Writes the request by hand over a raw connection, as an HTTP client would work out
// Content-Length from the body it sends. 20 << 20 is 20971520 bytes, and the answer has to be 413
// with a JSON error of its own, not the photo's size message.
TEST_F(MemberProfileRoutes, ATwentyMegabytePhotoIsRefusedBeforeItIsRead) {
  const std::size_t twenty_mb = std::size_t{20} << 20;
  // The declared length alone gets the answer: not a byte of the body is sent.
  const std::string answer = RawExchange(
      Port(), "POST /api/member-photo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
              "Content-Length: " + std::to_string(twenty_mb) + "\r\n\r\n");
  EXPECT_EQ(StatusOf(answer), 413) << answer;
  EXPECT_EQ(BodyOf(answer), R"({"ok":false,"error":"The request is too large."})") << answer;
  EXPECT_EQ(Profile(amina_)["has_photo"], false);
}

// The expected matches follow from setting aside spaces, hyphens, the plus sign and a leading 0 or
// 254: "+254 712-345-678" and "0712345678" both come down to 712345678. The whole rest must agree,
// so one digit more, one fewer or a different last digit is another number.
TEST_F(MemberProfileRoutes, PhoneOwnersAreFoundWhateverWayTheNumberIsWritten) {
  const int spaced = RegisterWith("Spaced", "+254 712-345-678");
  const int country = RegisterWith("Country", "254712345678");
  const int bare = RegisterWith("Bare", "712345678");
  RegisterWith("Other", "0712345679");
  RegisterWith("Longer", "07123456789");
  const int nothing = RegisterWith("Zero", "0");
  struct TCase {
    const char* phone;
    std::vector<int> owners;
  };
  const TCase cases[] = {
      {"0712345678", {amina_, spaced, country, bare}},
      {"  +254712345678 ", {amina_, spaced, country, bare}},
      {"254 712 345 678", {amina_, spaced, country, bare}},
      {"0712-345-678", {amina_, spaced, country, bare}},
      {"712345678", {amina_, spaced, country, bare}},
      {"0722000111", {brian_}},
      {"071234567", {}},
      // Only a prefix: nothing is left to compare but the text itself.
      {"0", {nothing}},
      {"+254", {}},
      {"", {}},
      {"   ", {}},
  };
  for (const TCase& c : cases) {
    // The encoding matters: a bare plus sign in a query is commonly read as a space, and the cases
    // with spaces would not make a valid request target.
    const Json reply = GetJson(std::string("/api/phone-owners?phone=") + httplib::detail::encode_query_param(c.phone));
    EXPECT_EQ(KeysOf(reply), (std::vector<std::string>{"ok", "members"}));
    std::vector<int> ids;
    for (const Json& member : reply["members"]) ids.push_back(member["id"].get<int>());
    EXPECT_EQ(ids, c.owners) << "'" << c.phone << "'";
  }
  const Json first = GetJson("/api/phone-owners?phone=0712345678")["members"][0];
  EXPECT_EQ(first, Profile(amina_)["member"]);
}

TEST_F(MemberProfileRoutes, AtMostTenPhoneOwnersAreListed) {
  for (int i = 0; i < 12; ++i) RegisterWith("Family " + std::to_string(i), "0700 555 000");
  EXPECT_EQ(GetJson("/api/phone-owners?phone=0700555000")["members"].size(), 10u);
}

TEST_F(MemberProfileRoutes, TheAuditTrailIsReadByDayTextAndPage) {
  TClubClock::Freeze({2025, 6, 11, 8, 0, 0});
  PostJson("/api/renew", {{"member_id", amina_}, {"action", "freeze"}});
  TClubClock::Freeze({2025, 6, 12, 8, 0, 0});
  PostJson("/api/renew", {{"member_id", amina_}, {"action", "unfreeze"}});

  const Json all = Audit();
  EXPECT_EQ(KeysOf(all), (std::vector<std::string>{"ok", "total", "entries"}));
  EXPECT_EQ(all["total"], 5);  // the plan, two registrations, the freeze and the unfreeze
  ASSERT_FALSE(all["entries"].empty());
  const Json& newest = all["entries"][0];
  EXPECT_EQ(KeysOf(newest), (std::vector<std::string>{"id", "at", "actor", "action", "subject", "details"}));
  EXPECT_EQ(newest["at"], "2025-06-12 08:00:00");
  EXPECT_EQ(newest["action"], "Unfreeze");

  struct TCase {
    const char* query;
    std::vector<std::string> actions;
    int total;
  };
  // Both ends of the range are included, and total counts what the filter matches, not what the
  // page shows: limit=1 returns one entry with a total of 5, and an offset beyond the end returns
  // none with the same total. FROZEN is in neither action name, so the search reaches other text
  // in the entry, whatever its letter case.
  const TCase cases[] = {
      {"?from=2025-06-11&to=2025-06-11", {"Freeze"}, 1},
      {"?from=2025-06-11", {"Unfreeze", "Freeze"}, 2},
      {"?to=2025-06-10&q=otieno", {"Registration"}, 1},
      {"?q=FROZEN", {"Unfreeze", "Freeze"}, 2},
      {"?limit=1&offset=1", {"Freeze"}, 5},
      {"?offset=50", {}, 5},
  };
  for (const TCase& c : cases) {
    const Json page = Audit(c.query);
    std::vector<std::string> actions;
    for (const Json& entry : page["entries"]) actions.push_back(entry["action"].get<std::string>());
    EXPECT_EQ(actions, c.actions) << c.query;
    EXPECT_EQ(page["total"], c.total) << c.query;
  }
  for (const char* query : {"?from=2025-13-01", "?to=2025/06/01", "?from=yesterday", "?from=2025-6-1", "?limit=0",
                            "?limit=501", "?offset=-1"}) {
    const auto reply = Get(std::string("/api/audit") + query);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400) << query;
    EXPECT_EQ(reply->body, kBadRequest) << query;
  }
}

}  // namespace
