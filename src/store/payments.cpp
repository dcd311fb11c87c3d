// Payments and receipt numbers, point-of-sale sales with supplement stock, and receipt lookup.
#include <cstdio>

#include "store/gym_fit_db.h"
#include "store/money_audit.h"
#include "store/payment_audit_note.h"
#include "store/row_reading.h"
#include "common/money_limits.h"
#include "common/text.h"

namespace {

constexpr std::string_view kReceiptPrefix = "GF-PAY-";

}  // namespace

std::string TGymFitDB::NextReceiptNo() {
  // Same walk as the member numbers: the first clean serial from the top of the index is the largest.
  long long highest = 0;
  auto serials = Prepared(
      "SELECT receipt_no FROM payments WHERE UPPER(substr(receipt_no, 1, 7)) = 'GF-PAY-' "
      "ORDER BY CAST(substr(receipt_no, 8) AS INTEGER) DESC;");
  while (serials->executeStep()) {
    const std::string receipt_no = ColumnText(*serials, "receipt_no");
    if (const auto serial = ParseDecimalInt(std::string_view(receipt_no).substr(kReceiptPrefix.size()))) {
      if (*serial > highest) highest = *serial;
      break;
    }
  }
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "GF-PAY-%.3lld", highest + 1);
  return buffer;
}

// Runs inside the caller's transaction, which keeps the receipt number just read from being taken by
// another write before the row is in.
bool TGymFitDB::RecordPayment(const TPaymentDraft& draft, TPaymentRecord& payment) {
  payment = {};
  const std::string receipt_no = NextReceiptNo();
  const std::string method = NormalizePaymentMethod(draft.payment_method);
  std::string reference = Trim(draft.reference_no);
  if (reference.empty()) {
    // Two letters of the method and the receipt serial, e.g. "CA-007" or "M--007".
    reference = AsciiUpper(method).substr(0, 2) + "-" + receipt_no.substr(kReceiptPrefix.size());
  }
  std::string created_at = Trim(draft.created_at);
  if (created_at.empty()) created_at = NowStr();

  auto insert = Prepared(
      "INSERT INTO payments (receipt_no, member_id, member_no, member_name, item_name, category, "
      "amount, payment_method, reference_no, valid_until, created_at) VALUES (:rn, :mi, :mn, "
      ":nm, :it, :ct, :am, :pm, :rf, :vu, :ca);");
  insert->bind(":rn", receipt_no);
  insert->bind(":mi", draft.member_id);
  insert->bind(":mn", Trim(draft.member_no));
  insert->bind(":nm", Trim(draft.member_name));
  insert->bind(":it", Trim(draft.item_name));
  insert->bind(":ct", Trim(draft.category));
  insert->bind(":am", RoundMoney(draft.amount));
  insert->bind(":pm", method);
  insert->bind(":rf", reference);
  insert->bind(":vu", Trim(draft.valid_until));
  insert->bind(":ca", created_at);
  insert->exec();
  const int payment_id = LastInsertId();
  auto staff = Prepared("INSERT INTO payment_staff (payment_id, staff) VALUES (:id, :st);");
  staff->bind(":id", payment_id);
  staff->bind(":st", acting_staff_);
  staff->exec();
  return FindPayment(std::to_string(payment_id), payment);
}

bool TGymFitDB::RecordSupplementSale(const TSaleRequest& request, TPaymentRecord& payment, int& remaining_stock,
                                     std::string& error) {
  payment = {};
  remaining_stock = 0;
  error.clear();
  // The stock is read where it is taken, and the stock taken and the sale's payment land together or not
  // at all: no unit leaves the shelf without its receipt.
  return InOneTransaction([&] {
    if (!SellItem(request, nullptr, payment, remaining_stock, error)) return false;
    TGymSettings settings;
    GetSettings(settings);
    RecordAudit(NAuditAction::kSale, payment.member_name, payment.item_name + "; " + PaymentAuditNote(payment, settings));
    return true;
  });
}

bool TGymFitDB::SellItem(const TSaleRequest& request, const TMemberRecord* buyer, TPaymentRecord& payment,
                         int& remaining_stock, std::string& error) {
  TPlanRecord plan;
  if (!GetPlan(request.plan_id, plan)) {
    error = "Selected supplement or pass item was not found.";
    return false;
  }
  if (request.quantity < 1) {
    error = "Sale quantity must be at least 1.";
    return false;
  }
  const double total = request.quantity * plan.price;
  if (!(total <= kMoneyCeiling)) {  // also refuses a total that is not a number at all
    error = "Amount is too large.";
    return false;
  }

  std::string category;
  std::string valid_until;
  remaining_stock = plan.stock_qty;
  if (plan.category == "Supplement") {
    if (plan.stock_qty < request.quantity) {
      remaining_stock = 0;
      error = "Insufficient stock for " + plan.name + ": only " + std::to_string(plan.stock_qty) +
              " unit(s) available.";
      return false;
    }
    auto take = Prepared("UPDATE plans SET stock_qty = stock_qty - :q WHERE id = :id;");
    take->bind(":q", request.quantity);
    take->bind(":id", plan.id);
    take->exec();
    remaining_stock = plan.stock_qty - request.quantity;
    category = "Supplement";
  } else if (plan.category == "Day Pass") {
    category = "Day Pass";
    valid_until = TodayStr();
  } else {
    // Selling a membership here is a sale only: no member is created or extended.
    category = plan.category;
    if (plan.duration_days >= 1) valid_until = DateStrOffset(plan.duration_days);
  }

  std::string customer = Trim(request.customer_name);
  if (customer.empty()) customer = "Walk-In Customer";
  const std::string item =
      request.quantity == 1 ? plan.name : std::to_string(request.quantity) + "x " + plan.name;
  const bool for_member = buyer != nullptr && buyer->id > 0;
  const std::string member_no = for_member ? buyer->member_no : category == "Day Pass" ? "WALK-IN" : "";
  return RecordPayment({for_member ? buyer->id : 0, member_no, customer, item, category, RoundMoney(total),
                        request.payment_method, request.reference_no, valid_until, NowStr()},
                       payment);
}

bool TGymFitDB::FindPayment(const std::string& key, TPaymentRecord& payment) {
  payment = {};
  const std::string trimmed = Trim(key);
  if (trimmed.empty()) return false;
  const auto id = ParseDecimalInt(trimmed);
  const bool by_id = id && *id >= 1;
  auto row = Prepared(by_id ? "SELECT p.*, COALESCE(m.nfc_qr_code, '') AS nfc_qr_code FROM payments p LEFT JOIN "
                              "members m ON m.id = p.member_id WHERE p.id = :id LIMIT 1;"
                            : "SELECT p.*, COALESCE(m.nfc_qr_code, '') AS nfc_qr_code FROM payments p LEFT JOIN "
                              "members m ON m.id = p.member_id WHERE UPPER(p.receipt_no) = :rn LIMIT 1;");
  if (by_id) {
    row->bind(":id", *id);
  } else {
    row->bind(":rn", AsciiUpper(trimmed));
  }
  if (!row->executeStep()) return false;
  ReadPaymentRow(*row, payment);
  return true;
}
