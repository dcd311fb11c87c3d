// The plain value records through which every part of the program exchanges rows with the club store,
// one per table, plus the dashboard figures. A record that was not found stays zeroed.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct TGymSettings {
  std::string club_name;
  std::string branch_name;
  std::string preset_type;
  std::string currency;
  std::string paybill_no;
  std::string till_no;
  std::string tax_pin;
  std::string phone;
  std::string receipt_footer;
  int expiry_alert_days = 0;
  bool freeze_allowed = false;
  std::string brand_color;
  std::string address_line;
  std::string tagline;
  std::string logo_data_uri;
};

struct TPlanRecord {
  int id = 0;
  std::string name;
  std::string category;
  int duration_days = 0;
  double price = 0;
  int stock_qty = 0;
  bool active = false;
};

struct TMemberRecord {
  int id = 0;
  std::string member_no;
  std::string full_name;
  std::string phone;
  std::string nfc_qr_code;
  int plan_id = 0;
  std::string plan_name;
  std::string start_date;
  std::string expiry_date;
  std::string status;
  std::string locker_no;
  std::string emergency_contact;
  int total_checkins = 0;
  int days_left = 0;  // computed on read: whole days from today to expiry_date
  std::string created_at;
};

struct TCheckinRecord {
  int id = 0;
  int member_id = 0;
  std::string member_no;
  std::string member_name;
  std::string checkin_time;
  std::string method;
  std::string access_result;
  std::string notes;
};

struct TTrainerRecord {
  int id = 0;
  std::string full_name;
  std::string phone;
  std::string specialty;
  double commission_pct = 0;
  bool active = false;
};

struct TPTSessionRecord {
  int id = 0;
  int trainer_id = 0;
  std::string trainer_name;
  std::string member_name;
  std::string session_date;
  double fee = 0;
  double trainer_cut = 0;
  std::string status;
  std::string notes;
};

struct TPaymentRecord {
  int id = 0;
  std::string receipt_no;
  int member_id = 0;
  std::string member_no;
  std::string member_name;
  std::string item_name;
  std::string category;
  double amount = 0;
  std::string payment_method;
  std::string reference_no;
  std::string valid_until;
  std::string nfc_qr_code;  // joined on read: the paying member's check-in code, or empty
  std::string created_at;
};

// The payments of one category added up (unrounded).
struct TCategoryRevenue {
  std::string category;
  double total = 0;
};

// The dashboard figures.
struct TClubKpis {
  int active_members = 0;
  int expiring_soon = 0;
  int expired_count = 0;
  int frozen_count = 0;
  int total_members = 0;
  double monthly_revenue = 0;
  double total_revenue = 0;
  int checkins_today = 0;
  int pt_sessions_count = 0;
  double trainer_payouts = 0;
  int low_stock_supplements = 0;
  // What total_revenue is added up from: one entry per payment category, largest total first, equal totals
  // alphabetically.
  std::vector<TCategoryRevenue> revenue_by_category;
};

// What the desk submits for the operations that take many fields at once.

struct TRegistrationRequest {
  std::string full_name;
  std::string phone;
  int plan_id = 0;
  std::string locker_no;
  std::string emergency_contact;
  std::string start_date;
  std::string payment_method;
  std::string reference_no;
};

struct TMemberActionRequest {
  int member_id = 0;
  std::string member_code;
  int plan_id = 0;
  std::string action;  // "freeze", "unfreeze", anything else renews
  std::string payment_method;
  std::string reference_no;
};

struct TCheckinRequest {
  int member_id = 0;
  std::string code;
  std::string method;  // "search", "walk-in" or how the code was read
  bool walk_in = false;
  std::string guest_name;
  std::string payment_method;
  std::string reference_no;
  std::string notes;
};

struct TCheckinOutcome {
  TCheckinRecord checkin;
  TMemberRecord member;
  TPaymentRecord payment;  // walk-in day passes only
  bool granted = false;
  std::string result_code = "DENIED";  // GRANTED, EXPIRING_SOON, EXPIRED, FROZEN, DAY_PASS
  std::string message;                 // set only when nobody matched
};

struct TPTSessionRequest {
  int session_id = 0;  // below 1 books a new session
  int trainer_id = 0;
  std::string member_name;
  std::string session_date;
  double fee = 0;
  std::string status;
  std::string payment_method;
  std::string reference_no;
  std::string notes;
};

struct TSaleRequest {
  int plan_id = 0;
  int quantity = 0;
  std::string customer_name;
  std::string payment_method;
  std::string reference_no;
};

// What the desk's member list, check-in chooser and desk panel ask for and get back.

// The status words the store keeps, in the order the member list shows its filters.
inline constexpr std::array<std::string_view, 4> kMemberStatusWords = {"Active", "Expiring", "Expired", "Frozen"};

enum class TMemberSort {
  Newest,  // id, highest first
  Name,    // full_name ignoring ASCII case, then id
  Expiry,  // expiry_date, earliest first, then id
  Number,  // member_no ignoring ASCII case, then id
};

struct TMemberSearchRequest {
  std::string text;                   // found inside name, number, card code or phone, ignoring ASCII case
  std::vector<std::string> statuses;  // stored status words; empty means every status
  TMemberSort sort = TMemberSort::Newest;
  int offset = 0;
  int limit = 50;
};

struct TMemberSearchResult {
  int total = 0;  // members matching the text and the statuses
  int all = 0;    // members matching the text, whatever their status
  // Members matching the text, per word of kMemberStatusWords (the status filter left out).
  std::array<int, kMemberStatusWords.size()> by_status{};
  std::vector<TMemberRecord> members;  // the requested page
};

// The members a typed code could mean, found as the check-in finds its member.
struct TCheckinCandidates {
  bool exact = false;  // the code is a member number, card code or phone: the one member the check-in takes
  int total = 0;       // every member it could mean
  std::vector<TMemberRecord> members;  // the first of them, oldest first: the check-in takes the first
};

// The desk panel's figures and lists.
struct TDeskSnapshot {
  int checkins_today = 0;
  double revenue_today = 0;                    // rounded to cents
  std::vector<TCheckinRecord> latest;          // newest first
  std::vector<TCheckinRecord> member_today;    // one member's check-ins today, newest first
};
