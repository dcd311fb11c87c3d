// Voids and refunds: a correction is a payment of its own with a negative amount, so that every sum over the
// payments (dashboard, daily flow, reports, exports, the cash-up) takes it into account, while the payment
// it corrects stays exactly as it was printed on the customer's receipt.
#include <cctype>

#include "store/gym_fit_db.h"
#include "store/money_audit.h"
#include "store/payment_audit_note.h"
#include "store/row_reading.h"
#include "common/text.h"

namespace {

// A sale made one item at a time names its quantity in front of the plan's name: "3x Whey Protein 2kg".
// Nothing when the name has no such prefix.
std::optional<std::pair<int, std::string>> QuantityPrefix(const std::string& item_name) {
  std::size_t digits = 0;
  while (digits < item_name.size() && std::isdigit(static_cast<unsigned char>(item_name[digits]))) ++digits;
  if (digits == 0 || item_name.compare(digits, 2, "x ") != 0) return std::nullopt;
  const std::optional<int> quantity = ParseDecimalInt(std::string_view(item_name).substr(0, digits));
  if (!quantity || *quantity < 1) return std::nullopt;
  return std::make_pair(*quantity, item_name.substr(digits + 2));
}

}  // namespace

bool TGymFitDB::CorrectPayment(const TCorrectionRequest& request, TCorrectionOutcome& outcome, std::string& error) {
  outcome = {};
  error.clear();
  // What is left of a payment is read where the correction is written, so two refunds at two desks cannot
  // both take the same remainder.
  const bool written = InAllOrNothingTransaction([&] { return WriteCorrection(request, outcome, error); });
  if (!written) outcome = {};
  return written;
}

bool TGymFitDB::WriteCorrection(const TCorrectionRequest& request, TCorrectionOutcome& outcome, std::string& error) {
  const std::string reason = Trim(request.reason);
  if (reason.empty()) {
    error = "Please give a reason for the correction.";
    return false;
  }
  const std::string kind = AsciiLower(Trim(request.kind));
  if (kind != "void" && kind != "refund") {
    error = "A correction is either a void or a refund.";
    return false;
  }
  TPaymentRecord original;
  if (!FindPayment(request.payment_key, original)) {
    error = "Payment not found.";
    return false;
  }
  {
    auto is_correction = Prepared("SELECT 1 FROM payment_corrections WHERE correction_payment_id = :id;");
    is_correction->bind(":id", original.id);
    if (is_correction->executeStep()) {
      error = "A correction cannot itself be corrected.";
      return false;
    }
  }
  int earlier = 0;
  int voids = 0;
  double taken = 0;  // the earlier corrections, negative
  {
    auto earlier_rows = Prepared(
        "SELECT COUNT(*) AS cnt, COALESCE(SUM(CASE WHEN kind = 'void' THEN 1 ELSE 0 END), 0) AS voids, "
        "COALESCE(SUM(amount), 0) AS taken FROM payment_corrections WHERE payment_id = :id;");
    earlier_rows->bind(":id", original.id);
    if (earlier_rows->executeStep()) {
      earlier = ColumnInt(*earlier_rows, "cnt");
      voids = ColumnInt(*earlier_rows, "voids");
      taken = ColumnReal(*earlier_rows, "taken");
    }
  }
  if (voids > 0) {
    error = "This payment was already voided.";
    return false;
  }

  double amount = 0;
  if (kind == "void") {
    // A void undoes a sale made by mistake while the day's till is still open; later, money that went back
    // to the customer is a refund.
    if (original.created_at.substr(0, 10) != TodayStr()) {
      error = "Only today's payments can be voided; refund it instead.";
      return false;
    }
    if (earlier > 0) {
      error = "Part of this payment was already refunded; refund the rest instead.";
      return false;
    }
    amount = original.amount;
  } else {
    const double left = RoundMoney(original.amount + taken);
    amount = request.amount ? RoundMoney(*request.amount) : left;
    if (request.amount && !(amount > 0)) {
      error = "The refund amount must be greater than zero.";
      return false;
    }
    if (!(amount <= left) || !(amount > 0)) {
      TGymSettings settings;
      GetSettings(settings);
      error = "The refund is more than what is left of this payment (" + FormatMoney(left, settings.currency) + ").";
      return false;
    }
  }

  const std::string label = kind == "void" ? "VOID of " : "REFUND of ";
  RecordPayment({original.member_id, original.member_no, original.member_name,
                 label + original.receipt_no + ": " + original.item_name, original.category, 0.0 - amount,
                 original.payment_method, "", "", NowStr()},
                outcome.correction);
  {
    auto link = Prepared(
        "INSERT INTO payment_corrections (payment_id, correction_payment_id, kind, amount, reason, staff, "
        "created_at) VALUES (:pi, :ci, :kd, :am, :rs, :st, :ca);");
    link->bind(":pi", original.id);
    link->bind(":ci", outcome.correction.id);
    link->bind(":kd", kind);
    link->bind(":am", outcome.correction.amount);
    link->bind(":rs", reason);
    link->bind(":st", acting_staff_);
    link->bind(":ca", outcome.correction.created_at);
    link->exec();
  }
  if (kind == "void" && original.category == "Supplement") RestockVoidedSupplement(original);
  TGymSettings settings;
  GetSettings(settings);
  RecordAudit(kind == "void" ? NAuditAction::kVoid : NAuditAction::kRefund, PaymentAuditSubject(original),
              original.item_name + ", " + FormatMoney(original.amount, settings.currency) + "; " +
                  PaymentAuditNote(outcome.correction, settings) + "; reason: " + reason);
  outcome.kind = kind;
  outcome.original = original;
  return true;
}

void TGymFitDB::RestockVoidedSupplement(const TPaymentRecord& original) {
  int plan_id = 0;
  int quantity = 0;
  {
    auto line = Prepared("SELECT plan_id, qty FROM till_sale_lines WHERE payment_id = :id LIMIT 1;");
    line->bind(":id", original.id);
    if (line->executeStep()) {
      plan_id = ColumnInt(*line, "plan_id");
      quantity = ColumnInt(*line, "qty");
    }
  }
  if (plan_id < 1) {
    // A plan whose own name looks like a quantity ("2x Shaker") is matched whole before the prefix is read.
    const auto find_plan = [this](const std::string& name) {
      auto plan = Prepared("SELECT id FROM plans WHERE name = :nm AND category = 'Supplement' ORDER BY id LIMIT 1;");
      plan->bind(":nm", name);
      return plan->executeStep() ? ColumnInt(*plan, "id") : 0;
    };
    plan_id = find_plan(original.item_name);
    quantity = 1;
    if (plan_id < 1) {
      if (const auto prefix = QuantityPrefix(original.item_name)) {
        plan_id = find_plan(prefix->second);
        quantity = prefix->first;
      }
    }
  }
  if (plan_id < 1 || quantity < 1) return;  // the item is no longer in the catalogue under that name
  auto restock = Prepared("UPDATE plans SET stock_qty = stock_qty + :q WHERE id = :id;");
  restock->bind(":q", quantity);
  restock->bind(":id", plan_id);
  restock->exec();
}
