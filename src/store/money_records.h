// The records of the money desk: payment corrections (voids and refunds), till sales of several lines, and
// the day's cash-up figures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/records.h"

// What a void or refund asks for. A void always takes the whole payment back; a refund takes the given
// amount, or all that is left of the payment when none is given.
struct TCorrectionRequest {
  std::string payment_key;  // payment id or receipt number, as FindPayment reads it
  std::string kind;         // "void" or "refund"
  std::optional<double> amount;
  std::string reason;
};

struct TCorrectionOutcome {
  std::string kind;
  TPaymentRecord correction;  // the new payment row, with its negative amount
  TPaymentRecord original;    // the corrected payment, unchanged
};

// One line of a till sale as the desk sends it.
struct TTillLineRequest {
  int plan_id = 0;
  int qty = 1;
};

struct TTillSaleRequest {
  int member_id = 0;  // 0: a sale without a member
  std::string customer_name;
  std::string payment_method;
  std::string reference_no;
  std::vector<TTillLineRequest> lines;
};

struct TTillSaleLine {
  int line_no = 0;
  int payment_id = 0;
  std::string payment_receipt_no;  // the line's own payment receipt
  int plan_id = 0;
  std::string item_name;
  std::string category;
  int qty = 0;
  double unit_price = 0;
  double amount = 0;
  std::string valid_until;  // of the line's payment; empty for goods
};

struct TTillSale {
  int id = 0;
  std::string receipt_no;  // "GF-SALE-" and six digits
  int member_id = 0;
  std::string member_no;    // joined on read: empty without a member
  std::string member_code;  // joined on read: the member's check-in code
  std::string customer_name;
  std::string payment_method;
  std::string reference_no;
  double total = 0;
  std::string staff;
  std::string created_at;
  std::vector<TTillSaleLine> lines;
};

// The day's payments of one method or one member of staff: corrections count as payments here, so the
// amount is what that drawer or that person should hold at the end of the day.
struct TCashUpTotal {
  std::string name;  // a payment method or a member of staff
  int count = 0;
  double amount = 0;
};

struct TCashUpCorrection {
  std::string receipt_no;
  std::string original_receipt_no;
  std::string kind;
  double amount = 0;  // negative
  std::string reason;
  std::string staff;
  std::string created_at;
};

// One day at the till. Gross counts the day's sales, corrections the day's voids and refunds (negative,
// whatever day the corrected payment was taken), net both: the day's takings as every revenue figure
// adds them up.
struct TCashUp {
  std::string date;
  std::string currency;
  double gross = 0;
  double corrections = 0;
  double net = 0;
  std::vector<TCashUpTotal> by_method;
  std::vector<TCashUpTotal> by_staff;
  std::vector<TCashUpCorrection> corrections_list;
  int checkins = 0;
  int new_members = 0;
};
