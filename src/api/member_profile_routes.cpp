// A member's profile: the history, corrections of the member's details, the photo, and the phone owners
// registration warns about before it charges.
#include <limits>
#include <optional>

#include "api/club_routes.h"
#include "api/conditional_reply.h"
#include "api/data_uri.h"
#include "api/http_replies.h"
#include "api/json_body.h"
#include "api/record_json.h"
#include "store/gym_fit_db.h"
#include "common/text.h"

namespace {

using Json = nlohmann::ordered_json;

// The limit handed to the store for the history lists; the counts in the reply come from fields of
// their own.
constexpr int kHistoryShown = 100;
constexpr int kPhoneOwnersShown = 10;
constexpr const char* kMemberNotFound = "Member not found.";
constexpr const char* kNotAPhoto = "The photo must be a JPEG, PNG or WebP image.";

// The member_id of a GET route; missing or not a member id is a bad request.
int QueryMemberId(const TClubCall& call) {
  // Zero lies outside the accepted range of 1 to the largest int, so it is free to mark an id that
  // is missing or unusable.
  const int id = QueryInt(call, "member_id", 0, 1, std::numeric_limits<int>::max());
  if (id == 0) throw TBadFieldValue("member_id");
  return id;
}

// A field the form did not send (or sent as null) is left as it is.
std::optional<std::string> SentText(const Json& body, const char* key) {
  // The contains test must come first, since operator[] on a const object is undefined for a
  // missing key. An empty text is not skipped: it counts as sent and reaches the store as a new
  // value.
  if (!body.contains(key) || body[key].is_null()) return std::nullopt;
  return JsonStr(body, key, "");
}

// Takes encoders that need nothing but the record. PaymentJson also wants a phone, so
// MemberProfileRoute builds its payment list in a loop instead.
template <typename Record>
Json ListOf(const std::vector<Record>& records, Json (*encode)(const Record&)) {
  // Starting from array() makes an empty list go out as []; a default Json would go out as null.
  Json list = Json::array();
  for (const Record& record : records) list.push_back(encode(record));
  return list;
}

}  // namespace

void MemberProfileRoute(TClubCall& call) {
  const int member_id = QueryMemberId(call);
  TMemberHistory history;
  if (!call.db.ReadMemberHistory(member_id, kHistoryShown, history)) {
    return SendRefusal(call, kMemberNotFound, 404);
  }
  Json payments = Json::array();
  for (const TPaymentRecord& payment : history.payments) {
    // Every row gets the phone of the one member whose history this is.
    payments.push_back(PaymentJson(payment, history.member.phone));
  }
  Json lists = Json::object();
  lists["checkins"] = ListOf(history.checkins, CheckinJson);
  lists["payments"] = std::move(payments);
  lists["pt_sessions"] = ListOf(history.pt_sessions, PTSessionJson);
  Json counts = Json::object();
  // Taken from the history's own counters, not from the list sizes, because the lists were read
  // with a limit of 100.
  counts["checkins"] = history.checkin_count;
  counts["payments"] = history.payment_count;
  counts["pt_sessions"] = history.pt_session_count;

  auto reply = OkReply();
  reply["member"] = MemberJson(history.member);
  reply["has_photo"] = history.has_photo;
  reply["history"] = std::move(lists);
  reply["counts"] = std::move(counts);
  SendReply(call, reply);
}

void MemberUpdateRoute(TClubCall& call) {
  const auto body = ReadBodyOrRefuse(call);
  // ReadBodyOrRefuse has then already answered, so the route must send nothing more.
  if (!body) return;
  TMemberUpdate update;
  update.member_id = JsonInt(*body, "member_id", 0);
  update.full_name = SentText(*body, "full_name");
  update.phone = SentText(*body, "phone");
  update.locker_no = SentText(*body, "locker_no");
  update.emergency_contact = SentText(*body, "emergency_contact");
  update.nfc_qr_code = SentText(*body, "nfc_qr_code");

  TMemberRecord member;
  // Looked up first so that an unknown member gets a 404, apart from the store's own refusals
  // below. A missing member_id is read as 0 and takes the same path.
  if (!call.db.GetMember(update.member_id, member)) return SendRefusal(call, kMemberNotFound, 404);
  std::string error;
  // The same record goes into the update and is encoded afterwards, so the reply shows what it
  // holds once UpdateMember has returned.
  if (!call.db.UpdateMember(update, member, error)) return SendRefusal(call, error);
  auto reply = OkReply();
  reply["member"] = MemberJson(member);
  SendReply(call, reply);
}

void MemberPhotoRoute(TClubCall& call) {
  const auto body = ReadBodyOrRefuse(call);
  if (!body) return;
  const int member_id = JsonInt(*body, "member_id", 0);
  // The key must be present because an empty text has a meaning of its own: "" or blanks skip the
  // decoding below and reach SetMemberPhoto as empty bytes, which is a removal. Without this test
  // a form that left the photo out would do the same.
  if (!body->contains("photo") || (*body)["photo"].is_null()) throw TBadFieldValue("photo");
  const std::string photo = Trim(JsonStr(*body, "photo", ""));

  TMemberRecord member;
  // The record itself is not used; the lookup only settles the 404 before any image is decoded.
  if (!call.db.GetMember(member_id, member)) return SendRefusal(call, kMemberNotFound, 404);
  std::string bytes;
  if (!photo.empty()) {
    // The type the page names must be an image type kept here; the store then checks the bytes themselves.
    auto image = ParseBase64DataUri(photo);
    if (!image || (image->mime != "image/jpeg" && image->mime != "image/png" && image->mime != "image/webp")) {
      return SendRefusal(call, kNotAPhoto);
    }
    bytes = std::move(image->bytes);
    // An image with nothing in it is no photo, not a removal.
    if (bytes.empty()) return SendRefusal(call, kNotAPhoto);
  }
  bool has_photo = false;
  std::string error;
  // has_photo is filled by the store and passed on, so the reply does not infer it from the bytes
  // sent.
  if (!call.db.SetMemberPhoto(member_id, bytes, has_photo, error)) return SendRefusal(call, error);
  auto reply = OkReply();
  reply["has_photo"] = has_photo;
  SendReply(call, reply);
}

void MemberPhotoImageRoute(TClubCall& call) {
  const int member_id = QueryMemberId(call);
  TMemberPhoto photo;
  if (!call.db.GetMemberPhoto(member_id, photo)) return SendRefusal(call, "No photo for this member.", 404);
  // Success sends the image bytes under their stored type instead of the JSON envelope; the bytes
  // are moved, as photo is not needed again.
  SendRevalidated(std::move(photo.bytes), photo.mime, call.request, call.response);
}

void PhoneOwnersRoute(TClubCall& call) {
  std::vector<TMemberRecord> members;
  // The phone is passed on as it was sent, and finding no owner is no error: the reply is still
  // ok, with an empty list.
  call.db.FindPhoneOwners(QueryParam(call, "phone"), kPhoneOwnersShown, members);
  auto reply = OkReply();
  reply["members"] = ListOf(members, MemberJson);
  SendReply(call, reply);
}
