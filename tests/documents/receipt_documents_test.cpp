// Receipts: the HTML card, the printable page and the 42-column text, pinned against fixture documents,
// plus the rules that decide what a receipt shows.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "badge_reader.h"
#include "documents/receipt_formatter.h"
#include "text_search.h"
#include "receipt_cases.h"

namespace {

using F = TReceiptFormatter;

// Binary mode keeps the CR LF pairs of the text fixtures as they are on disk. A missing file is
// recorded as a failure without stopping the test; the function then returns an empty string, so
// the document comparison fails too.
std::string ReadFixture(const std::string& name) {
  std::ifstream file(std::string(ZEVARO_DOCUMENT_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file) << "missing fixture " << name;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Points at the first difference, which a plain comparison of two long documents hides.
void ExpectSameDocument(const std::string& actual, const std::string& expected, const std::string& name) {
  if (actual == expected) return;
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  // Shows up to 40 bytes of shared text before the difference: one at byte 100 prints bytes 60 to
  // 159 of both documents. When one document is a prefix of the other, the scan stops at the
  // shorter length, so the start never lies past either end and substr cannot throw.
  const size_t from = at < 40 ? 0 : at - 40;
  ADD_FAILURE() << name << " differs at byte " << at << "\n  expected: ..." << expected.substr(from, 100)
                << "\n  actual:   ..." << actual.substr(from, 100);
}

// Returns a copy, which lets a test change the payment or settings without touching other tests.
// An unknown name records a failure and yields an empty case, so the caller carries on with blank
// fields.
TReceiptCase Case(const std::string& name) {
  for (const TReceiptCase& c : ReceiptCases()) {
    if (c.name == name) return c;
  }
  ADD_FAILURE() << "no receipt case " << name;
  return {};
}

TEST(ReceiptDocuments, MatchTheFixtureDocuments) {
  for (const TReceiptCase& c : ReceiptCases()) {
    ExpectSameDocument(F::BuildReceiptHtml(c.payment, c.settings), ReadFixture(c.name + ".html"), c.name + ".html");
    ExpectSameDocument(F::BuildReceiptText(c.payment, c.settings), ReadFixture(c.name + ".txt"), c.name + ".txt");
  }
}

TEST(ReceiptDocuments, TextLinesFitFortyTwoColumnsJoinedByCrLf) {
  for (const TReceiptCase& c : ReceiptCases()) {
    const std::string text = F::BuildReceiptText(c.payment, c.settings);
    EXPECT_FALSE(text.ends_with("\n")) << c.name;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      // getline reaches the end of the stream only on the last line, because the text has no
      // closing line feed. That line is therefore excused from the carriage return check, and
      // every earlier one must have it.
      if (!lines.eof()) {
        ASSERT_TRUE(line.ends_with("\r")) << c.name << ": a bare line feed";
        // The carriage return is dropped before counting, or a full 42-column line would measure
        // 43.
        line.pop_back();
      }
      size_t columns = 0;
      // Counts UTF-8 characters, not bytes, by skipping continuation bytes (those of the form
      // 10xxxxxx). The em dash in the pt_payment item takes three bytes, E2 80 94, but counts as
      // one column.
      for (unsigned char byte : line) columns += (byte & 0xC0) != 0x80;
      EXPECT_LE(columns, 42u) << c.name << ": '" << line << "'";
    }
  }
}

TEST(ReceiptDocuments, BadgeScansToTheCheckinCodeShownUnderIt) {
  struct Expected {
    const char* name;
    const char* code;
  };
  // The three cases reach the code by different routes: member_payment has its own check-in code,
  // day_pass has only the member number WALK-IN, which gains the prefix QR-, and pt_payment has
  // neither and falls back to its receipt number.
  for (const Expected e : {Expected{"member_payment", "QR-GF-1001"}, Expected{"day_pass", "QR-WALK-IN"},
                           Expected{"pt_payment", "GF-PAY-1234"}}) {
    const TReceiptCase c = Case(e.name);
    const std::string html = F::BuildReceiptHtml(c.payment, c.settings);
    EXPECT_TRUE(Contains(html, std::string("<div class=\"gf-qr-code\">") + e.code + "</div>")) << e.name;
    EXPECT_EQ(DecodeBadge(ParseBadge(html)), std::vector<std::string>{e.code}) << e.name;
    EXPECT_TRUE(Contains(F::BuildReceiptText(c.payment, c.settings), std::string("[ ") + e.code + " ]")) << e.name;
  }
}

TEST(ReceiptDocuments, CheckinCodeIsMemberCodeThenMemberNumberThenReceipt) {
  struct Row {
    const char* nfc_qr_code;
    const char* member_no;
    const char* shown;
  };
  // The rows walk down the order of preference. Spaces around a value are trimmed before it is
  // judged, so " GF-1002 " becomes QR-GF-1002 and a check-in code of one space counts as empty,
  // which leaves the receipt number.
  for (const Row& row : {Row{"  QR-GF-1001 ", "GF-1001", "QR-GF-1001"}, Row{"", " GF-1002 ", "QR-GF-1002"},
                         Row{"", "WALK-IN", "QR-WALK-IN"}, Row{" ", "", "GF-PAY-099"}}) {
    TReceiptCase c = Case("member_payment");
    c.payment.receipt_no = "GF-PAY-099";
    c.payment.nfc_qr_code = row.nfc_qr_code;
    c.payment.member_no = row.member_no;
    EXPECT_TRUE(Contains(F::BuildReceiptHtml(c.payment, c.settings),
                         std::string("<div class=\"gf-qr-code\">") + row.shown + "</div>"))
        << row.shown;
    EXPECT_TRUE(Contains(F::BuildReceiptText(c.payment, c.settings), std::string("[ ") + row.shown + " ]"))
        << row.shown;
  }
}

TEST(ReceiptDocuments, EscapesClubTextInHtmlButNotInText) {
  TReceiptCase c = Case("member_payment");
  c.settings.club_name = "Fit & \"Strong\" <Gym>";
  c.settings.receipt_footer = "Renew <today> & save";
  // The colour lands inside a style attribute, where a raw double quote would end the attribute
  // and let the rest be read as markup. It has to come out escaped there, just like visible text.
  c.settings.brand_color = "red\"><script>";
  c.payment.item_name = "Whey 'Vanilla' & <Choc>";
  const std::string html = F::BuildReceiptHtml(c.payment, c.settings);
  EXPECT_TRUE(Contains(html, "<h2 class=\"gf-rcpt-club\">Fit &amp; &quot;Strong&quot; &lt;Gym&gt;</h2>"));
  EXPECT_TRUE(Contains(html, "<strong>Whey 'Vanilla' &amp; &lt;Choc&gt;</strong>"));
  EXPECT_TRUE(Contains(html, "<div class=\"gf-foot\">Renew &lt;today&gt; &amp; save<br>"));
  EXPECT_TRUE(Contains(html, "border-bottom:2px solid red&quot;&gt;&lt;script&gt;;"));
  EXPECT_FALSE(Contains(html, "<script>"));

  const std::string text = F::BuildReceiptText(c.payment, c.settings);
  // The text receipt prints the club name in capitals and leaves special characters alone, since
  // nothing reads it as HTML.
  EXPECT_TRUE(Contains(text, "FIT & \"STRONG\" <GYM>"));
  EXPECT_TRUE(Contains(text, "Item: Whey 'Vanilla' & <Choc>"));
  EXPECT_TRUE(Contains(text, "Renew <today> & save"));
  EXPECT_FALSE(Contains(text, "&amp;"));
}

TEST(HtmlEscape, EscapesEachSpecialCharacterOnce) {
  EXPECT_EQ(F::HtmlEscape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f");
  // Text that already looks like an entity is escaped again, so callers must pass raw text and
  // escape it just once.
  EXPECT_EQ(F::HtmlEscape("&amp;"), "&amp;amp;");
  EXPECT_EQ(F::HtmlEscape(""), "");
}

TEST(ReceiptDocuments, ShowsOnlyInlineImageLogos) {
  struct Row {
    std::string logo;
    std::string shown;  // the img source, or empty when no logo is shown
  };
  // Only values starting as an inline image are shown; web addresses, file paths and other data
  // types give no img element. In the second row the outer spaces are trimmed and the inner double
  // quotes removed, turning a="1" into a=1, because the value sits in a double-quoted src
  // attribute.
  const Row rows[] = {
      {"data:image/png;base64,AAAA", "data:image/png;base64,AAAA"},
      {"  data:image/svg+xml;utf8,<svg a=\"1\"/>  ", "data:image/svg+xml;utf8,<svg a=1/>"},
      {"https://club.example/logo.png", ""},
      {"C:\\Club\\logo.png", ""},
      {"data:text/html,<b>", ""},
      {"", ""},
  };
  for (const Row& row : rows) {
    TReceiptCase c = Case("member_payment");
    c.settings.logo_data_uri = row.logo;
    const std::string html = F::BuildReceiptHtml(c.payment, c.settings);
    if (row.shown.empty()) {
      EXPECT_FALSE(Contains(html, "<img")) << row.logo;
    } else {
      EXPECT_TRUE(Contains(html, "    <div style=\"margin:0 auto 6px\"><img src=\"" + row.shown +
                                     "\" alt=\"Logo\" style=\"max-height:52px;max-width:160px;object-fit:contain;"
                                     "border-radius:8px\"></div>    <h2 class=\"gf-rcpt-club\">"))
          << row.logo;
    }
  }
}

TEST(ReceiptDocuments, PaybillAndTillLinesDifferBetweenHtmlAndText) {
  struct Row {
    const char* paybill;
    const char* till;
    std::string html_line;  // empty: none
    std::string text_line;  // empty: none
  };
  // The HTML line appears when either number is set and leaves the other blank. The text line
  // depends on the paybill alone, so a till by itself prints nothing. The padding fills the 42
  // columns: 15 for the label, 19 spaces and 8 for "247247 /", or 15, 14 and 13 with both numbers.
  const Row rows[] = {
      {"", "", "", ""},
      {"247247", "", "<div class=\"gf-sub\">Paybill: 247247 &bull; Till: </div>",
       "Paybill / Till:" + std::string(19, ' ') + "247247 /"},
      {"", "5544", "<div class=\"gf-sub\">Paybill:  &bull; Till: 5544</div>", ""},
      {"247247", "5544", "<div class=\"gf-sub\">Paybill: 247247 &bull; Till: 5544</div>",
       "Paybill / Till:" + std::string(14, ' ') + "247247 / 5544"},
  };
  for (const Row& row : rows) {
    TReceiptCase c = Case("member_payment");
    c.settings.paybill_no = row.paybill;
    c.settings.till_no = row.till;
    const std::string html = F::BuildReceiptHtml(c.payment, c.settings);
    const std::string text = F::BuildReceiptText(c.payment, c.settings);
    const std::string context = std::string("paybill '") + row.paybill + "', till '" + row.till + "'";
    if (row.html_line.empty()) {
      EXPECT_FALSE(Contains(html, "Paybill:")) << context;
    } else {
      EXPECT_TRUE(Contains(html, row.html_line)) << context;
    }
    if (row.text_line.empty()) {
      EXPECT_FALSE(Contains(text, "Paybill / Till:")) << context;
    } else {
      EXPECT_TRUE(Contains(text, row.text_line + "\r\n")) << context;
    }
  }
}

// WALK-IN in the HTML is only a display fallback: it does not feed the check-in code, which
// becomes the receipt number and not QR-WALK-IN. The text receipt drops the member number line but
// keeps the member line, with 7 characters of label and 35 spaces making 42 columns.
TEST(ReceiptDocuments, PaymentWithoutMemberShowsWalkInAndReceiptCode) {
  TReceiptCase c = Case("member_payment");
  c.payment.member_id = 0;
  c.payment.member_no = "";
  c.payment.member_name = "";
  c.payment.nfc_qr_code = "";
  const std::string html = F::BuildReceiptHtml(c.payment, c.settings);
  EXPECT_TRUE(Contains(html, "<span>Member #:</span><strong>WALK-IN</strong>"));
  EXPECT_TRUE(Contains(html, "<div class=\"gf-qr-code\">GF-PAY-007</div>"));
  const std::string text = F::BuildReceiptText(c.payment, c.settings);
  EXPECT_FALSE(Contains(text, "Member #:"));
  EXPECT_TRUE(Contains(text, "\r\nMember:" + std::string(35, ' ') + "\r\n"));
}

TEST(ReceiptPage, WrapsTheCardWithFixedGreenButtons) {
  TReceiptCase c = Case("member_payment");
  c.settings.club_name = "Fit & Co";
  // A red brand colour is set so that the expected #16a34a in the button styles proves the page
  // buttons do not follow the club's colour.
  c.settings.brand_color = "#dc2626";
  const std::string page = F::BuildReceiptPage(c.payment, c.settings);
  const std::string head =
      "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
      "content=\"width=device-width,initial-scale=1\"><title>Receipt GF-PAY-007 \xE2\x80\x94 Fit &amp; Co</title>"
      "<style>body{margin:0;padding:18px;background:#f1f5f9;font-family:Inter,system-ui,sans-serif}"
      ".gf-bar{max-width:330px;margin:0 auto 12px;display:flex;gap:8px;justify-content:center}"
      ".gf-btn{padding:8px 14px;border-radius:8px;border:1px solid #16a34a;background:#16a34a;color:#fff;"
      "font-weight:800;cursor:pointer;font-size:12.5px;text-decoration:none}"
      ".gf-btn.sec{background:#fff;color:#0f172a;border-color:#94a3b8}"
      "@media print{body{background:#fff;padding:0}.gf-bar{display:none!important}.gf-rcpt{border:none!important}}"
      "</style></head><body><div class=\"gf-bar\">  <button type=\"button\" class=\"gf-btn\" "
      "onclick=\"window.print()\">Print 58mm/80mm Receipt</button>  <a class=\"gf-btn sec\" "
      "href=\"?format=escpos\">ESC/POS Text</a></div>";
  // The card is built by a second call with the same input, so this pins the page around it and
  // requires the card to be embedded unchanged; the card's own markup is pinned by the fixture
  // test.
  EXPECT_EQ(page, head + F::BuildReceiptHtml(c.payment, c.settings) + "</body></html>");
}

}  // namespace
