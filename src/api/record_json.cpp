/*
 * Turns club records into the JSON of replies, copying each field under a fixed key. The ordered
 * JSON type keeps keys as they were assigned, so the order of the statements is the order on the
 * wire. Most functions return a tree for the caller to place in its reply, while AppendMemberJson
 * writes a member as text straight into the caller's string. Nothing is validated here, and values
 * pass unchanged except a payment's amount.
 */
#include "api/record_json.h"

#include "api/json_writer.h"
#include "store/gym_fit_db.h"

using Json = nlohmann::ordered_json;

// Keys are assigned one by one: building from an initializer list makes a temporary array per key, which
// doubles the time the member list of a large club takes.

Json SettingsJson(const TGymSettings& settings) {
  // The logo goes out under both spellings; pages of the interface read one or the other.
  Json object = Json::object();
  object["club_name"] = settings.club_name;
  object["branch_name"] = settings.branch_name;
  object["preset_type"] = settings.preset_type;
  object["currency"] = settings.currency;
  object["paybill_no"] = settings.paybill_no;
  object["till_no"] = settings.till_no;
  object["tax_pin"] = settings.tax_pin;
  object["phone"] = settings.phone;
  object["receipt_footer"] = settings.receipt_footer;
  object["expiry_alert_days"] = settings.expiry_alert_days;
  object["freeze_allowed"] = settings.freeze_allowed;
  object["brand_color"] = settings.brand_color;
  object["address_line"] = settings.address_line;
  object["tagline"] = settings.tagline;
  object["logo_data_uri"] = settings.logo_data_uri;
  // The same text is stored a second time, so a logo of 100 KB adds about 200 KB to each reply
  // that carries the settings.
  object["logoDataURI"] = settings.logo_data_uri;
  return object;
}

// AppendMemberJson repeats these keys by hand. A field added, renamed or moved here must be
// changed there too, or the two forms of a member differ.
Json MemberJson(const TMemberRecord& member) {
  Json object = Json::object();
  object["id"] = member.id;
  object["member_no"] = member.member_no;
  object["full_name"] = member.full_name;
  object["phone"] = member.phone;
  object["nfc_qr_code"] = member.nfc_qr_code;
  object["plan_id"] = member.plan_id;
  object["plan_name"] = member.plan_name;
  object["start_date"] = member.start_date;
  object["expiry_date"] = member.expiry_date;
  object["status"] = member.status;
  object["locker_no"] = member.locker_no;
  object["emergency_contact"] = member.emergency_contact;
  object["total_checkins"] = member.total_checkins;
  object["days_left"] = member.days_left;
  object["created_at"] = member.created_at;
  return object;
}

// Appends to out without clearing it and writes no separator after the object, so a caller listing
// several members puts the commas between them itself. Member 7 with number "M1" begins as
// {"id":7,"member_no":"M1".
void AppendMemberJson(std::string& out, const TMemberRecord& member) {
  const auto text = [&out](const char* key, const std::string& value) {
    // The key is appended raw; the literal must bring its own quotes, colon and leading comma.
    // Only the value is escaped.
    out += key;
    AppendJsonString(out, value);
  };
  // Takes whole numbers only: a double passed here would lose its fraction without an error.
  const auto number = [&out](const char* key, long long value) {
    out += key;
    AppendJsonInt(out, value);
  };
  // This fragment carries the opening brace and no comma, so id has to stay first; the others
  // start with a comma and can follow in any order that matches MemberJson.
  number("{\"id\":", member.id);
  text(",\"member_no\":", member.member_no);
  text(",\"full_name\":", member.full_name);
  text(",\"phone\":", member.phone);
  text(",\"nfc_qr_code\":", member.nfc_qr_code);
  number(",\"plan_id\":", member.plan_id);
  text(",\"plan_name\":", member.plan_name);
  text(",\"start_date\":", member.start_date);
  text(",\"expiry_date\":", member.expiry_date);
  text(",\"status\":", member.status);
  text(",\"locker_no\":", member.locker_no);
  text(",\"emergency_contact\":", member.emergency_contact);
  number(",\"total_checkins\":", member.total_checkins);
  number(",\"days_left\":", member.days_left);
  text(",\"created_at\":", member.created_at);
  out += '}';
}

Json CheckinJson(const TCheckinRecord& checkin) {
  Json object = Json::object();
  object["id"] = checkin.id;
  object["member_id"] = checkin.member_id;
  object["member_no"] = checkin.member_no;
  object["member_name"] = checkin.member_name;
  object["checkin_time"] = checkin.checkin_time;
  object["method"] = checkin.method;
  object["access_result"] = checkin.access_result;
  object["notes"] = checkin.notes;
  return object;
}

Json PTSessionJson(const TPTSessionRecord& session) {
  Json object = Json::object();
  object["id"] = session.id;
  object["trainer_id"] = session.trainer_id;
  object["trainer_name"] = session.trainer_name;
  object["member_name"] = session.member_name;
  object["session_date"] = session.session_date;
  // The fee and the trainer's cut go out as stored, unlike the amount in PaymentJson, which passes
  // through RoundMoney.
  object["fee"] = session.fee;
  object["trainer_cut"] = session.trainer_cut;
  object["status"] = session.status;
  object["notes"] = session.notes;
  return object;
}

// The phone is a parameter because it is not taken from the payment record; the caller supplies it
// from the member.
Json PaymentJson(const TPaymentRecord& payment, const std::string& member_phone) {
  Json object = Json::object();
  object["id"] = payment.id;
  object["receipt_no"] = payment.receipt_no;
  object["member_id"] = payment.member_id;
  object["member_no"] = payment.member_no;
  object["member_name"] = payment.member_name;
  object["member_phone"] = member_phone;
  object["item_name"] = payment.item_name;
  object["category"] = payment.category;
  // Rounded on the copy in the reply only; the record is const and keeps its stored amount.
  object["amount"] = TGymFitDB::RoundMoney(payment.amount);
  object["payment_method"] = payment.payment_method;
  object["reference_no"] = payment.reference_no;
  object["valid_until"] = payment.valid_until;
  object["created_at"] = payment.created_at;
  return object;
}
