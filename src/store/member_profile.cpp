// A member's profile: the history it lists, corrections of the member's details, the phone owners
// registration warns about, and the member's photo.
#include <string_view>

#include "store/change_notes.h"
#include "store/gym_fit_db.h"
#include "store/member_profile_sql.h"
#include "store/row_reading.h"
#include "common/text.h"

namespace {

// The same number as the index keeps it: "+254 712-345-678", "0712 345678" and "712345678" all give
// "712345678".
std::string PhoneDigits(std::string_view phone) {
  // FindPhoneOwners compares the result with the phone index's expression, so the two have to
  // change together. Spaces and hyphens are the only characters dropped; brackets or letters stay
  // in.
  std::string digits;
  for (const char c : phone) {
    if (c != ' ' && c != '-') digits += c;
  }
  // No two of these prefixes can fit the same text, so their order does not matter and at most one
  // is cut. A bare "0" or "+254" leaves an empty text, which FindPhoneOwners handles apart.
  for (std::string_view prefix : {"+254", "254", "0"}) {
    if (digits.starts_with(prefix)) return digits.substr(prefix.size());
  }
  return digits;
}

int CountOf(SQLite::Statement& count) { return count.executeStep() ? ColumnInt(count, "cnt") : 0; }

}  // namespace

bool TGymFitDB::ReadMemberHistory(int member_id, int limit, TMemberHistory& history) {
  history = {};
  if (!GetMember(member_id, history.member)) return false;
  {
    auto photo = Prepared("SELECT COUNT(*) AS cnt FROM member_photos WHERE member_id = :id;");
    photo->bind(":id", member_id);
    history.has_photo = CountOf(*photo) > 0;
  }
  {
    // Counted apart from the list because the list stops at limit: with 120 visits and a limit of
    // 50, checkin_count is 120 and checkins holds 50.
    auto count = Prepared(kMemberCheckinCount);
    count->bind(":id", member_id);
    history.checkin_count = CountOf(*count);
    auto rows = Prepared(kMemberCheckins);
    rows->bind(":id", member_id);
    rows->bind(":n", limit);
    while (rows->executeStep()) ReadCheckinRow(*rows, history.checkins.emplace_back());
  }
  {
    auto count = Prepared(kMemberPaymentCount);
    count->bind(":id", member_id);
    history.payment_count = CountOf(*count);
    auto rows = Prepared(kMemberPayments);
    rows->bind(":code", history.member.nfc_qr_code);
    rows->bind(":id", member_id);
    rows->bind(":n", limit);
    while (rows->executeStep()) ReadPaymentRow(*rows, history.payments.emplace_back());
  }
  {
    auto count = Prepared(kMemberSessionCount);
    // Sessions are looked up by the name GetMember just read, not by member_id, so that read has
    // to come first.
    count->bind(":nm", history.member.full_name);
    history.pt_session_count = CountOf(*count);
    auto rows = Prepared(kMemberSessions);
    rows->bind(":nm", history.member.full_name);
    rows->bind(":n", limit);
    while (rows->executeStep()) ReadSessionRow(*rows, history.pt_sessions.emplace_back());
  }
  return true;
}

// Merges the sent fields into a copy of the stored record, checks the result and writes it, all in
// one transaction. The checks come before the UPDATE, so a refused correction has changed nothing,
// and error says why.
bool TGymFitDB::UpdateMember(const TMemberUpdate& update, TMemberRecord& member, std::string& error) {
  member = {};
  error.clear();
  return InOneTransaction([&] {
    TMemberRecord before;
    if (!GetMember(update.member_id, before)) {
      error = "Member not found.";
      return false;
    }
    TMemberRecord after = before;
    // Each pair ties a sent field to its place in the record. A sent blank is a value, unlike
    // nullopt: a blank phone clears the stored one, while a blank name or code is refused below.
    for (auto [sent, field] : {std::pair{&update.full_name, &TMemberRecord::full_name},
                               {&update.phone, &TMemberRecord::phone},
                               {&update.locker_no, &TMemberRecord::locker_no},
                               {&update.emergency_contact, &TMemberRecord::emergency_contact},
                               {&update.nfc_qr_code, &TMemberRecord::nfc_qr_code}}) {
      if (sent->has_value()) after.*field = Trim(**sent);
    }
    // Checked on the merged record, so a stored blank name also stops a correction that sends only
    // a phone.
    if (after.full_name.empty()) {
      error = "Member full name is required.";
      return false;
    }
    if (after.nfc_qr_code.empty()) {
      error = "Member check-in code is required.";
      return false;
    }
    // The desk finds a member by code or number in any letter case, so a code may be neither of another
    // member's. A code left as it was is not questioned.
    if (after.nfc_qr_code != before.nfc_qr_code) {
      // Leaving out the member's own row lets them take their own number as code, or change only
      // the letter case, "ab12" to "AB12".
      auto owner = Prepared(
          "SELECT member_no, full_name FROM members WHERE id <> :id AND (UPPER(nfc_qr_code) = :uq OR "
          "UPPER(member_no) = :uq) LIMIT 1;");
      owner->bind(":id", before.id);
      owner->bind(":uq", AsciiUpper(after.nfc_qr_code));
      if (owner->executeStep()) {
        error = "That code already belongs to " +
                MemberAuditSubject(ColumnText(*owner, "member_no"), ColumnText(*owner, "full_name")) + ".";
        return false;
      }
    }

    TChangeNotes changes;
    changes.Text("full_name", before.full_name, after.full_name);
    changes.Text("phone", before.phone, after.phone);
    changes.Text("locker_no", before.locker_no, after.locker_no);
    changes.Text("emergency_contact", before.emergency_contact, after.emergency_contact);
    changes.Text("nfc_qr_code", before.nfc_qr_code, after.nfc_qr_code);
    if (!changes.Empty()) {
      auto write = Prepared(
          "UPDATE members SET full_name = :fn, phone = :ph, locker_no = :lk, emergency_contact = :em, "
          "nfc_qr_code = :qr WHERE id = :id;");
      write->bind(":fn", after.full_name);
      write->bind(":ph", after.phone);
      write->bind(":lk", after.locker_no);
      write->bind(":em", after.emergency_contact);
      write->bind(":qr", after.nfc_qr_code);
      write->bind(":id", before.id);
      write->exec();
      // Named as the member was before, so a rename is filed under the old name.
      RecordAudit(NAuditAction::kMemberEdit, MemberAuditSubject(before.member_no, before.full_name),
                  changes.Joined());
    }
    return GetMember(before.id, member);
  });
}

void TGymFitDB::FindPhoneOwners(const std::string& phone, int max_members, std::vector<TMemberRecord>& members) {
  members.clear();
  const std::string typed = Trim(phone);
  if (typed.empty()) return;
  const std::string digits = PhoneDigits(typed);
  // Typed "0712-345-678" is bound to :exact as it stands and to :digits as "712345678", so a phone
  // stored as "+254712345678" is found too. A bare "+254" has no digits left and takes the query
  // without :digits.
  auto rows = Prepared(digits.empty() ? kExactPhoneOwnersQuery : kPhoneOwnersQuery);
  rows->bind(":exact", typed);
  if (!digits.empty()) rows->bind(":digits", digits);
  rows->bind(":n", max_members);
  while (rows->executeStep()) ReadMemberRow(*rows, members.emplace_back());
}

bool TGymFitDB::SetMemberPhoto(int member_id, const std::string& bytes, bool& has_photo, std::string& error) {
  error.clear();
  has_photo = false;
  const std::string mime = MemberPhotoMime(bytes);
  // Empty bytes mean removal, and MemberPhotoMime gives them an empty type too, so without the
  // first test a removal would be refused.
  if (!bytes.empty() && mime.empty()) {
    error = "The photo must be a JPEG, PNG or WebP image.";
    return false;
  }
  // Exactly 307200 bytes still passes. The limit also keeps the size well within the int that the
  // bind below takes.
  if (bytes.size() > kMaxMemberPhotoBytes) {
    error = "The photo is too large: keep it under 300 KB.";
    return false;
  }
  return InOneTransaction([&] {
    TMemberRecord member;
    if (!GetMember(member_id, member)) {
      error = "Member not found.";
      return false;
    }
    TMemberPhoto before;
    GetMemberPhoto(member_id, before);
    if (bytes.empty()) {
      auto remove = Prepared("DELETE FROM member_photos WHERE member_id = :id;");
      remove->bind(":id", member_id);
      remove->exec();
    } else {
      auto write = Prepared(
          "INSERT OR REPLACE INTO member_photos (member_id, mime, data, updated_at) VALUES (:id, :mm, :dt, :at);");
      write->bind(":id", member_id);
      write->bind(":mm", mime);
      // Bound by pointer and length, as a blob, since image data can hold zero bytes that would
      // end a C string.
      write->bind(":dt", bytes.data(), static_cast<int>(bytes.size()));
      write->bind(":at", NowStr());
      write->exec();
    }
    TChangeNotes changes;
    changes.Blob("photo", before.bytes, bytes);
    // Only the audit entry depends on a change; a photo sent again is still written above with a
    // new updated_at.
    if (!changes.Empty()) {
      RecordAudit(NAuditAction::kPhotoChange, MemberAuditSubject(member.member_no, member.full_name),
                  changes.Joined());
    }
    has_photo = !bytes.empty();
    return true;
  });
}

// Returns false with photo emptied when the member has none; SetMemberPhoto ignores the result and
// takes those empty bytes as the old value.
bool TGymFitDB::GetMemberPhoto(int member_id, TMemberPhoto& photo) {
  photo = {};
  auto row = Prepared("SELECT mime, data, updated_at FROM member_photos WHERE member_id = :id;");
  row->bind(":id", member_id);
  if (!row->executeStep()) return false;
  const SQLite::Column data = row->getColumn("data");
  photo.mime = ColumnText(*row, "mime");
  photo.bytes.assign(static_cast<const char*>(data.getBlob()), static_cast<std::size_t>(data.getBytes()));
  photo.updated_at = ColumnText(*row, "updated_at");
  return true;
}
