// The owner's day-end figures, as JSON for the screen and as a CSV download.
#include "api/club_routes.h"
#include "api/http_replies.h"
#include "api/json_body.h"
#include "documents/cash_up_export.h"
#include "store/gym_fit_db.h"
#include "common/text.h"

namespace {

// The "date" parameter as a real "yyyy-mm-dd" day, or today when it is missing or blank; a text that is
// not such a day throws TBadFieldValue, which the club routes answer as a bad request.
std::string CashUpDate(const TClubCall& call) {
  const std::string text = Trim(QueryParam(call, "date"));
  if (text.empty()) return TGymFitDB::TodayStr();
  std::chrono::sys_days day;
  if (text.size() != 10 || !TGymFitDB::ParseIsoDate(text, day) || TGymFitDB::DateStr(day) != text) {
    throw TBadFieldValue("date");
  }
  return text;
}

nlohmann::ordered_json TotalsJson(const std::vector<TCashUpTotal>& totals, const char* name_key) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const TCashUpTotal& total : totals) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object[name_key] = total.name;
    object["count"] = total.count;
    object["amount"] = total.amount;
    list.push_back(std::move(object));
  }
  return list;
}

nlohmann::ordered_json CorrectionsJson(const std::vector<TCashUpCorrection>& corrections) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const TCashUpCorrection& correction : corrections) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["receipt_no"] = correction.receipt_no;
    object["original_receipt_no"] = correction.original_receipt_no;
    object["kind"] = correction.kind;
    object["amount"] = correction.amount;
    object["reason"] = correction.reason;
    object["staff"] = correction.staff;
    object["created_at"] = correction.created_at;
    list.push_back(std::move(object));
  }
  return list;
}

}  // namespace

void CashUpRoute(TClubCall& call) {
  TCashUp cash_up;
  call.db.ReadCashUp(CashUpDate(call), cash_up);
  auto reply = OkReply();
  reply["date"] = cash_up.date;
  reply["currency"] = cash_up.currency;
  reply["gross"] = cash_up.gross;
  reply["corrections"] = cash_up.corrections;
  reply["net"] = cash_up.net;
  reply["by_method"] = TotalsJson(cash_up.by_method, "method");
  reply["by_staff"] = TotalsJson(cash_up.by_staff, "staff");
  reply["corrections_list"] = CorrectionsJson(cash_up.corrections_list);
  reply["checkins"] = cash_up.checkins;
  reply["new_members"] = cash_up.new_members;
  SendReply(call, reply);
}

void CashUpExportRoute(TClubCall& call) {
  TCashUp cash_up;
  call.db.ReadCashUp(CashUpDate(call), cash_up);
  SendText(BuildCashUpCsv(cash_up), "text/csv; charset=utf-8", 200, call.response,
           "zevaro_fit_cash_up_" + cash_up.date + ".csv");
}
