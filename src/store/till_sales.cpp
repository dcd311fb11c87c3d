// The till: several catalogue lines paid at once. Each line is sold exactly as the single-item sale or the
// renewal sells it (its own payment, its stock taken, its member renewed); the sale's rows tie the lines to
// one receipt.
#include <cstdio>

#include "store/gym_fit_db.h"
#include "store/money_audit.h"
#include "store/row_reading.h"
#include "common/text.h"

namespace {

// Both limits are also written out in the error texts of RecordTillSale, so they change together.
constexpr std::size_t kMaxTillLines = 50;
constexpr int kMaxLineQuantity = 999;

// The width of six is a minimum: 42 gives GF-SALE-000042, while a serial of seven digits is
// printed whole. The number depends on the sale id alone, so it can be built again wherever it is
// needed.
std::string SaleReceiptNo(int serial) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "GF-SALE-%06d", serial);
  return buffer;
}

}  // namespace

// Checks the request's shape, sells every line and writes the sale in one transaction, then loads
// the result through FindTillSale. A refused sale returns false with the error set, and both sale
// and member empty.
bool TGymFitDB::RecordTillSale(const TTillSaleRequest& request, TTillSale& sale, TMemberRecord& member,
                               std::string& error) {
  sale = {};
  member = {};
  error.clear();
  if (request.lines.empty() || request.lines.size() > kMaxTillLines) {
    error = "A sale has from 1 to 50 lines.";
    return false;
  }
  for (const TTillLineRequest& line : request.lines) {
    if (line.qty < 1 || line.qty > kMaxLineQuantity) {
      error = "Sale quantity must be from 1 to 999.";
      return false;
    }
  }

  // Kept outside the transaction's function because the read-back after it needs the id.
  int sale_id = 0;
  // A line can be refused after earlier ones were already sold, so the payments, stock and
  // renewals of all lines have to stand or fall with the sale's own rows.
  const bool written = InAllOrNothingTransaction([&] {
    TMemberRecord buyer;
    // A member id below 1 means a walk-in: the buyer is not loaded, and the later checks of
    // buyer.id tell the two cases apart.
    if (request.member_id >= 1 && !GetMember(request.member_id, buyer)) {
      error = "Member not found.";
      return false;
    }
    TGymSettings settings;
    GetSettings(settings);
    std::string customer = Trim(request.customer_name);
    // A name given in the request wins, then the member's own name, then the walk-in label.
    if (customer.empty()) customer = buyer.id > 0 ? buyer.full_name : "Walk-In Customer";
    // Without a reference of its own the whole sale shares the one its first payment is given.
    std::string reference = Trim(request.reference_no);

    std::vector<TTillSaleLine> lines;
    double total = 0;
    for (std::size_t i = 0; i < request.lines.size(); ++i) {
      const TTillLineRequest& wanted = request.lines[i];
      TPlanRecord plan;
      if (!GetPlan(wanted.plan_id, plan)) {
        error = "Selected supplement or pass item was not found.";
        return false;
      }
      TPaymentRecord payment;
      // Memberships go through the renewal and need a loaded buyer; any other category is sold as
      // an item, which a walk-in may buy as well.
      if (plan.category == "Membership") {
        if (buyer.id < 1) {
          error = "Choose the member this membership is for.";
          return false;
        }
        // Two memberships in one sale are therefore two lines, each with its own payment.
        if (wanted.qty != 1) {
          error = "A membership is sold one at a time: set its quantity to 1.";
          return false;
        }
        if (!RenewMember(buyer, plan.id, settings, request.payment_method, reference, payment, error)) return false;
        GetMember(buyer.id, buyer);  // a second membership line extends from the new expiry
      } else {
        int remaining_stock = 0;
        if (!SellItem({plan.id, wanted.qty, customer, request.payment_method, reference}, &buyer, payment,
                      remaining_stock, error)) {
          return false;
        }
      }
      // Taken from the first payment only; from then on the reference is no longer empty, so later
      // lines pass it on and keep it.
      if (reference.empty()) reference = payment.reference_no;
      TTillSaleLine line;
      // Line numbers follow the request's order from 1, and together with the sale id they form
      // the primary key of till_sale_lines.
      line.line_no = static_cast<int>(i) + 1;
      line.payment_id = payment.id;
      line.payment_receipt_no = payment.receipt_no;
      line.plan_id = plan.id;
      line.item_name = payment.item_name;
      line.category = payment.category;
      line.qty = wanted.qty;
      // The price comes from the plan but the amount from the payment just made, so the sale's
      // total is the sum of its payments and not a separate calculation.
      line.unit_price = RoundMoney(plan.price);
      line.amount = payment.amount;
      line.valid_until = payment.valid_until;
      total += payment.amount;
      lines.push_back(std::move(line));
    }

    // Sales are never deleted and a rolled-back sale takes its id back, so the next id is one past the
    // largest, and the receipt carries it.
    {
      // COALESCE gives the first sale id 1, as MAX over an empty table is NULL. The id is needed
      // before the insert because the receipt number is built from it: a largest id of 41 leads to
      // 42 and GF-SALE-000042.
      auto next = Prepared("SELECT COALESCE(MAX(id), 0) + 1 AS next_id FROM till_sales;");
      if (next->executeStep()) sale_id = ColumnInt(*next, "next_id");
    }
    {
      // Written after the lines are sold, since the total and perhaps the reference are known only
      // then.
      auto insert = Prepared(
          "INSERT INTO till_sales (id, receipt_no, member_id, customer_name, payment_method, reference_no, total, "
          "staff, created_at) VALUES (:id, :rn, :mi, :cn, :pm, :rf, :tt, :st, :ca);");
      insert->bind(":id", sale_id);
      insert->bind(":rn", SaleReceiptNo(sale_id));
      insert->bind(":mi", buyer.id);
      insert->bind(":cn", customer);
      insert->bind(":pm", NormalizePaymentMethod(request.payment_method));
      insert->bind(":rf", reference);
      insert->bind(":tt", RoundMoney(total));
      insert->bind(":st", acting_staff_);
      insert->bind(":ca", NowStr());
      insert->exec();
    }
    for (const TTillSaleLine& line : lines) {
      auto insert = Prepared(
          "INSERT INTO till_sale_lines (sale_id, line_no, payment_id, plan_id, item_name, category, qty, "
          "unit_price, amount) VALUES (:si, :ln, :pi, :pl, :it, :ct, :q, :up, :am);");
      insert->bind(":si", sale_id);
      insert->bind(":ln", line.line_no);
      insert->bind(":pi", line.payment_id);
      insert->bind(":pl", line.plan_id);
      insert->bind(":it", line.item_name);
      insert->bind(":ct", line.category);
      insert->bind(":q", line.qty);
      insert->bind(":up", line.unit_price);
      insert->bind(":am", line.amount);
      insert->exec();
    }
    std::string items;
    // Joins the item names in line order, with a comma before each but the first. Quantities are
    // not part of the audit text.
    for (const TTillSaleLine& line : lines) items += (items.empty() ? "" : ", ") + line.item_name;
    RecordAudit(NAuditAction::kTillSale,
                buyer.id > 0 ? MemberAuditSubject(buyer.member_no, buyer.full_name) : customer,
                SaleReceiptNo(sale_id) + ": " + items + "; " + FormatMoney(total, settings.currency) + " by " +
                    NormalizePaymentMethod(request.payment_method));
    // The buyer as last reloaded, so a renewal in this sale shows in the record handed back.
    member = buyer;
    return true;
  });
  // The member is filled in at the end of the transaction's function, so it is cleared again in
  // case the transaction fails after that.
  if (!written) {
    member = {};
    return false;
  }
  // Reading the rows back gives the caller the same sale that a later lookup would show. The id is
  // at least 1, so the text is taken as an id and not as a receipt number.
  return FindTillSale(std::to_string(sale_id), sale);
}

// Finds a sale by id or by receipt number, ignoring surrounding spaces: "42" and "gf-sale-000042"
// lead to the same sale. An empty or unknown key returns false and leaves the sale empty.
bool TGymFitDB::FindTillSale(const std::string& key, TTillSale& sale) {
  sale = {};
  const std::string trimmed = Trim(key);
  if (trimmed.empty()) return false;
  const auto id = ParseDecimalInt(trimmed);
  // Text that is no number, or a number below 1, is looked up as a receipt number instead.
  const bool by_id = id && *id >= 1;
  {
    // The LEFT JOIN keeps sales without a member row, with an empty number and code. The
    // customer's name is the one stored with the sale, so a later change to the member does not
    // alter it.
    const std::string select =
        "SELECT s.*, COALESCE(m.member_no, '') AS member_no, COALESCE(m.nfc_qr_code, '') AS member_code "
        "FROM till_sales s LEFT JOIN members m ON m.id = s.member_id ";
    auto row = Prepared(select + (by_id ? "WHERE s.id = :id LIMIT 1;" : "WHERE UPPER(s.receipt_no) = :rn LIMIT 1;"));
    if (by_id) {
      row->bind(":id", *id);
    } else {
      row->bind(":rn", AsciiUpper(trimmed));
    }
    if (!row->executeStep()) return false;
    sale.id = ColumnInt(*row, "id");
    sale.receipt_no = ColumnText(*row, "receipt_no");
    sale.member_id = ColumnInt(*row, "member_id");
    sale.member_no = ColumnText(*row, "member_no");
    sale.member_code = ColumnText(*row, "member_code");
    sale.customer_name = ColumnText(*row, "customer_name");
    sale.payment_method = ColumnText(*row, "payment_method");
    sale.reference_no = ColumnText(*row, "reference_no");
    sale.total = ColumnReal(*row, "total");
    sale.staff = ColumnText(*row, "staff");
    sale.created_at = ColumnText(*row, "created_at");
  }
  // The payment's receipt number and validity date are not stored on the line, so they are joined
  // from payments and read as empty if that row is absent.
  auto lines = Prepared(
      "SELECT l.*, COALESCE(p.receipt_no, '') AS payment_receipt_no, COALESCE(p.valid_until, '') AS valid_until "
      "FROM till_sale_lines l LEFT JOIN payments p ON p.id = l.payment_id WHERE l.sale_id = :id "
      "ORDER BY l.line_no;");
  lines->bind(":id", sale.id);
  while (lines->executeStep()) {
    TTillSaleLine line;
    line.line_no = ColumnInt(*lines, "line_no");
    line.payment_id = ColumnInt(*lines, "payment_id");
    line.payment_receipt_no = ColumnText(*lines, "payment_receipt_no");
    line.plan_id = ColumnInt(*lines, "plan_id");
    line.item_name = ColumnText(*lines, "item_name");
    line.category = ColumnText(*lines, "category");
    line.qty = ColumnInt(*lines, "qty");
    line.unit_price = ColumnReal(*lines, "unit_price");
    line.amount = ColumnReal(*lines, "amount");
    line.valid_until = ColumnText(*lines, "valid_until");
    sale.lines.push_back(std::move(line));
  }
  return true;
}
