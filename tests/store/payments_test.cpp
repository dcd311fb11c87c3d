// Receipt numbering, point-of-sale sales with stock, generated references and receipt lookup.
#include <gtest/gtest.h>

#include "common/money_limits.h"
#include "store_fixture.h"

namespace {

class PaymentsTest : public StoreTest {
 protected:
  // Writes a payment row directly, which lets a test store receipt numbers that the numbering
  // would not produce itself. A member id of 0 stands for a payment without a member.
  void InsertReceipt(const std::string& receipt_no, int member_id = 0) {
    auto insert = Db().OpenQuery(
        "INSERT INTO payments (receipt_no, member_id, member_name, item_name, category, amount, payment_method, "
        "created_at) VALUES (:rn, :mi, 'x', 'y', 'Supplement', 1, 'Cash', '2025-06-01 10:00:00');");
    insert.bind(":rn", receipt_no);
    insert.bind(":mi", member_id);
    insert.exec();
  }
  // Returns the result instead of asserting it, so the same helper serves the sales that must
  // succeed and those that must be refused. The default blank customer and reference leave both
  // for the store to fill in.
  bool Sell(int plan_id, int quantity, TPaymentRecord& payment, int& remaining, std::string& error,
            const std::string& customer = "", const std::string& method = "cash", const std::string& reference = "") {
    return Db().RecordSupplementSale({plan_id, quantity, customer, method, reference}, payment, remaining, error);
  }
  int StockOf(int plan_id) {
    TPlanRecord plan;
    Db().GetPlan(plan_id, plan);
    return plan.stock_qty;
  }
};

TEST_F(PaymentsTest, ReceiptNumbersFollowTheHighestCleanSerial) {
  // With no payments the serial starts at 1, padded to three digits.
  EXPECT_EQ(Db().NextReceiptNo(), "GF-PAY-001");
  InsertReceipt("GF-PAY-041");
  EXPECT_EQ(Db().NextReceiptNo(), "GF-PAY-042");
  InsertReceipt("gf-pay-050");
  InsertReceipt("GF-PAY-7x00");  // not a number: counts as 0
  InsertReceipt("OLD-9999");
  // The lower-case receipt counts and the one with another prefix does not, so the highest serial
  // is 50, not 9999.
  EXPECT_EQ(Db().NextReceiptNo(), "GF-PAY-051");
  InsertReceipt("GF-PAY-999");
  EXPECT_EQ(Db().NextReceiptNo(), "GF-PAY-1000");
  InsertReceipt("GF-PAY-1000");
  // The serials must be compared as numbers. As text, "GF-PAY-999" sorts after "GF-PAY-1000", and
  // the numbering would hand out 1000 a second time.
  EXPECT_EQ(Db().NextReceiptNo(), "GF-PAY-1001");
}

TEST_F(PaymentsTest, SupplementSalesTakeStockAndRefuseWhatIsNotThere) {
  const int whey = AddPlan("Whey Protein 2kg", "Supplement", 0, 4500.5, 2);
  TPaymentRecord payment;
  int remaining = -1;
  std::string error;
  // One more than the shelf holds. The sale is refused whole, without selling the two that are
  // there, and neither stock nor payments change.
  EXPECT_FALSE(Sell(whey, 3, payment, remaining, error));
  EXPECT_EQ(error, "Insufficient stock for Whey Protein 2kg: only 2 unit(s) available.");
  EXPECT_EQ(StockOf(whey), 2);
  EXPECT_EQ(CountRows("payments"), 0);

  // Selling exactly what is left is allowed and brings the stock to 0. The blank customer becomes
  // the walk-in name, the reference is trimmed, and the amount is 2 x 4500.50 = 9001.
  ASSERT_TRUE(Sell(whey, 2, payment, remaining, error, "  ", "Card", " POS-1 ")) << error;
  EXPECT_EQ(remaining, 0);
  EXPECT_EQ(StockOf(whey), 0);
  EXPECT_EQ(payment.item_name, "2x Whey Protein 2kg");
  EXPECT_DOUBLE_EQ(payment.amount, 9001.0);
  EXPECT_EQ(payment.category, "Supplement");
  EXPECT_EQ(payment.member_name, "Walk-In Customer");
  EXPECT_EQ(payment.member_no, "");
  EXPECT_EQ(payment.valid_until, "");
  EXPECT_EQ(payment.reference_no, "POS-1");

  EXPECT_FALSE(Sell(whey, 1, payment, remaining, error));
  EXPECT_EQ(error, "Insufficient stock for Whey Protein 2kg: only 0 unit(s) available.");
}

TEST_F(PaymentsTest, PassesAndPackagesSellWithoutStock) {
  const int day_pass = AddPlan("Day Pass", "Day Pass", 1, 500, 3);
  // Saved as inactive, and still sold when asked for by id.
  const int pt_pack = AddPlan("PT x10", "PT Package", 60, 20000, 0, false);
  const int no_days = AddPlan("Locker rental", "Membership", 0, 150, 0);
  struct Case {
    int plan_id;
    int quantity;
    const char* item;
    const char* category;
    const char* valid_until;
    const char* member_no;
    double amount;
    int remaining;
  };
  // Counting from 10 June, a one-day pass ends the same day, while the 60-day package ends 60 days
  // later, on 9 August. A plan without days gets no end date. The pass alone is marked WALK-IN,
  // and `remaining` gives the plan's stock, which these sales leave untouched.
  for (const Case& c : {Case{day_pass, 1, "Day Pass", "Day Pass", "2025-06-10", "WALK-IN", 500, 3},
                        Case{pt_pack, 1, "PT x10", "PT Package", "2025-08-09", "", 20000, 0},
                        Case{no_days, 3, "3x Locker rental", "Membership", "", "", 450, 0}}) {
    TPaymentRecord payment;
    int remaining = -1;
    std::string error;
    ASSERT_TRUE(Sell(c.plan_id, c.quantity, payment, remaining, error, "Zawadi")) << error;
    EXPECT_EQ(payment.item_name, c.item);
    EXPECT_EQ(payment.category, c.category);
    EXPECT_EQ(payment.valid_until, c.valid_until);
    EXPECT_EQ(payment.member_no, c.member_no);
    EXPECT_EQ(payment.member_name, "Zawadi");
    EXPECT_DOUBLE_EQ(payment.amount, c.amount);
    EXPECT_EQ(remaining, c.remaining);
  }
  EXPECT_EQ(StockOf(day_pass), 3);
  EXPECT_EQ(CountRows("members"), 0);
}

TEST_F(PaymentsTest, SaleRefusals) {
  const int whey = AddPlan("Whey", "Supplement", 0, 10, 5);
  const int bullion = AddPlan("Gold bar", "Supplement", 0, 600'000'000, 5);
  // Written straight into the table, as a database from before the ceiling may hold.
  Exec("INSERT INTO plans (name, category, price, stock_qty) VALUES ('Old import', 'Supplement', 1e300, 5);");
  // Must follow the insert directly, before another insert changes the last id.
  const int old_import = Db().LastInsertId();
  struct Case {
    int plan_id;
    int quantity;
    const char* error;
  };
  // Two bars come to 1,200,000,000, above the ceiling, although five are in stock. The two billion
  // tubs break both the ceiling and the stock and must get the amount message, so the amount is
  // checked first.
  for (const Case& c : {Case{999, 1, "Selected supplement or pass item was not found."},
                        Case{0, 1, "Selected supplement or pass item was not found."},
                        Case{whey, 0, "Sale quantity must be at least 1."},
                        Case{whey, -2, "Sale quantity must be at least 1."},
                        Case{bullion, 2, "Amount is too large."},
                        Case{whey, 2'000'000'000, "Amount is too large."},
                        Case{old_import, 1, "Amount is too large."}}) {
    TPaymentRecord payment;
    int remaining = 0;
    std::string error;
    EXPECT_FALSE(Sell(c.plan_id, c.quantity, payment, remaining, error));
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(StockOf(whey), 5);
  EXPECT_EQ(StockOf(bullion), 5);
  EXPECT_EQ(StockOf(old_import), 5);
  EXPECT_EQ(CountRows("payments"), 0);

  // One bar is within the ceiling.
  TPaymentRecord payment;
  int remaining = 0;
  std::string error;
  ASSERT_TRUE(Sell(bullion, 1, payment, remaining, error)) << error;
  EXPECT_DOUBLE_EQ(payment.amount, 600'000'000);
  EXPECT_EQ(remaining, 4);
}

TEST_F(PaymentsTest, GeneratedReferencesUseTwoLettersOfTheMethod) {
  // Not a supplement, so its stock of 0 does not stop the four sales.
  const int item = AddPlan("Towel", "Membership", 0, 100, 0);
  struct Case {
    const char* method;
    const char* stored_method;
    const char* reference;
  };
  // The letters come from the stored method, not the typed one: a blank method is stored as Cash
  // and gives CA. For M-Pesa the first two characters are "M-", and the separator follows, hence
  // "M--004". The number runs on across the methods, so the order of the cases matters.
  for (const Case& c : {Case{"", "Cash", "CA-001"}, Case{"card", "Card", "CA-002"}, Case{"bank", "Bank", "BA-003"},
                        Case{"mpesa", "M-Pesa", "M--004"}}) {
    TPaymentRecord payment;
    int remaining = 0;
    std::string error;
    ASSERT_TRUE(Sell(item, 1, payment, remaining, error, "", c.method));
    EXPECT_EQ(payment.payment_method, c.stored_method);
    EXPECT_EQ(payment.reference_no, c.reference);
  }
}

TEST_F(PaymentsTest, FindPaymentByIdOrByReceiptInAnyCase) {
  const int plan_id = AddPlan("Monthly", "Membership", 30, 3000);
  const TMemberRecord member = Register("Amina", plan_id);  // payment id 1, GF-PAY-001
  InsertReceipt("GF-PAY-002");
  InsertReceipt("GF-PAY-003", 999);  // a member that does not exist
  // This row gets id 4, and its receipt number looks like a negative id. It must be found by the
  // receipt text.
  InsertReceipt("-4");
  struct Case {
    const char* key;
    int id;
    const char* code;
  };
  // An expected id of 0 means not found, and the record's id must then be 0 as well. The code
  // comes from the member, so it is empty both for a payment without a member and for one whose
  // member does not exist.
  for (const Case& c : {Case{"gf-pay-003", 3, ""}, Case{" 3 ", 3, ""}, Case{"1", 1, "QR-GF-1001"},
                        Case{"GF-PAY-001", 1, "QR-GF-1001"}, Case{"2", 2, ""}, Case{"0", 0, ""}, Case{"-4", 4, ""},
                        Case{"12", 0, ""}, Case{"", 0, ""}, Case{"GF-PAY-404", 0, ""}}) {
    TPaymentRecord payment;
    EXPECT_EQ(Db().FindPayment(c.key, payment), c.id != 0) << c.key;
    EXPECT_EQ(payment.id, c.id) << c.key;
    EXPECT_EQ(payment.nfc_qr_code, c.code) << c.key;
  }
  EXPECT_EQ(member.member_no, "GF-1001");
}

}  // namespace
