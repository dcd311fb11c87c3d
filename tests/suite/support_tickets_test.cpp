// Support tickets, their resend and error reports against a fake vendor service on 127.0.0.1, reached through
// ZEVARO_API_BASE. Nothing here starts a thread that reads the environment: the manager's scheduler reaches
// its first vendor cycle only after a minute.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "suite/services/json_data_file.h"
#include "suite/services/support/error_report.h"
#include "suite/services/support/provider_request.h"
#include "suite/services/support/support_tickets.h"
#include "suite/services/support/ticket_resend.h"
#include "suite/services/zevaro_manager.h"
#include "support/environment_override.h"
#include "support/fake_http_server.h"
#include "support/temp_dir.h"

namespace {

// Six digits, then eight upper-case hex digits. regex_match has to cover the whole string, so
// "TCK-LOCAL-123456-0A1B2C3D" passes, while lower-case hex or trailing text fails.
const std::regex kLocalRef("TCK-LOCAL-[0-9]{6}-[0-9A-F]{8}");

// The keys come back in the order the object iterates them. The expected lists in the tests are
// not alphabetical, so they hold only while TJson keeps its keys in insertion order.
std::vector<std::string> KeysOf(const TJson& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// All five keys are present even when a value is blank. A test for a missing or mistyped key has
// to build its own object, as two of the refused cases do.
TJson Request(const std::string& name, const std::string& email, const std::string& phone,
              const std::string& subject, const std::string& message) {
  return TJson{{"name", name}, {"email", email}, {"phone", phone}, {"subject", subject}, {"message", message}};
}

// Runs a real manager against the fake vendor. A test sets the vendor's next answer with Answer,
// calls the function under test on its own thread, then compares what the vendor received with
// what is in the ticket file. The handler runs on the fake server's side, which is why handler_ is
// shared under mutex_.
class SupportTicketTest : public ::testing::Test {
 protected:
  SupportTicketTest()
      : vendor_([this](const TReceivedRequest& request) {
          THandler handler;
          {
            // The handler is copied under the lock and called after it is released. Run inside the
            // lock, a handler that causes another vendor request would block that request here,
            // and Answer would wait for as long as a reply takes.
            const std::lock_guard<std::mutex> hold(mutex_);
            handler = handler_;
          }
          return handler(request);
        }) {
    // The configuration directory and the vendor address are set before the manager is created, so
    // whatever its constructor reads from them already points into the test's own directory and at
    // the fake.
    environment_.Set("XDG_CONFIG_HOME", (dir_.Path() / "config").string());
    PointVendorAt(vendor_.Url());
    manager_ = std::make_unique<TZevaroManager>("zevaro-gym-fit", "Zevaro Fit: Gym & Club", dir_.Path().string(),
                                                19027);
  }

  using THandler = std::function<TCannedReply(const TReceivedRequest&)>;
  // Gives the same reply to each request until the next Answer call; the lambda holds its own
  // copy, so the caller's reply may be a temporary.
  void Answer(TCannedReply reply) {
    Answer([reply](const TReceivedRequest&) { return reply; });
  }
  // Counts for requests that have not yet copied the handler. One already being answered finishes
  // with the handler it took.
  void Answer(THandler handler) {
    const std::lock_guard<std::mutex> hold(mutex_);
    handler_ = std::move(handler);
  }
  // The base URL is read on every request; only the test's own thread changes it.
  void PointVendorAt(const std::string& base) { environment_.Set("ZEVARO_API_BASE", base); }

  TZevaroManager& Manager() { return *manager_; }
  // Read from disk on each call, so the tests see what was really written and not what the manager
  // may hold in memory.
  TJson StoredTickets() { return LoadJsonArrayFile(Manager().TicketsPath()); }
  // The tickets the vendor was sent, parsed, in the order they arrived.
  std::vector<TJson> TicketsSent() const {
    std::vector<TJson> sent;
    for (const TReceivedRequest& request : vendor_.Received()) {
      // Requests to other targets are left out, so counts taken from this list are counts of
      // tickets. A ticket body that is not JSON makes parse throw, which fails the test.
      if (request.target == "/api/suite/support-ticket") sent.push_back(TJson::parse(request.body));
    }
    return sent;
  }

  TTempDir dir_;
  TEnvironmentOverride environment_;
  std::mutex mutex_;  // guards handler_
  // The default accepts a ticket without naming a reference, so a test that never calls Answer
  // gets a synced ticket.
  THandler handler_ = [](const TReceivedRequest&) { return TCannedReply{200, R"({"ok":true})"}; };
  // Declared after mutex_ and handler_ because its callback uses both: they exist before the
  // server can take a request, and are destroyed after it.
  TFakeHttpServer vendor_;
  std::unique_ptr<TZevaroManager> manager_;
};

TEST_F(SupportTicketTest, TheVendorReceivesTheTicketAsOneLineOfJsonWithEveryCharacterIntact) {
  Answer(TCannedReply{200, R"({"ok":true,"ticket_ref":"ZV-1001"})"});
  // The quotes and the line break both need escaping in JSON. The break must travel as an escape
  // inside one line and come back as a real one when the body is parsed.
  const std::string subject = "Printer says \"offline\"\nsince Monday";
  const TJson answer = SubmitTicket(Manager(), Request("  Amy  ", "amy@example.com", "", subject, " Help \\ me "));

  // Comparing the dumped text pins the order of the keys as well as their values.
  EXPECT_EQ(answer.dump(), R"({"ok":true,"synced":true,"ticketRef":"ZV-1001"})");
  const std::vector<TReceivedRequest> received = vendor_.Received();
  ASSERT_EQ(received.size(), 1u);
  const TReceivedRequest& request = received[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/api/suite/support-ticket");
  EXPECT_EQ(request.Header("Content-Type"), "application/json");
  EXPECT_EQ(request.Header("Accept"), "application/json");
  EXPECT_EQ(request.body.find('\n'), std::string::npos) << request.body;
  const TJson ticket = TJson::parse(request.body);
  EXPECT_EQ(KeysOf(ticket), (std::vector<std::string>{"app_slug", "app_name", "app_version", "os", "machine_id",
                                                      "name", "email", "phone", "subject", "message"}));
  EXPECT_EQ(ticket["app_slug"], "zevaro-gym-fit");
  EXPECT_EQ(ticket["app_name"], "Zevaro Fit: Gym & Club");
  EXPECT_EQ(ticket["app_version"], TZevaroManager::SuiteVersion);
  EXPECT_EQ(ticket["os"], TZevaroManager::PlatformName);
  EXPECT_EQ(ticket["machine_id"], Manager().MachineId());
  EXPECT_EQ(ticket["name"], "Amy");
  EXPECT_EQ(ticket["email"], "amy@example.com");
  EXPECT_EQ(ticket["phone"], "");
  EXPECT_EQ(ticket["subject"], subject);
  EXPECT_EQ(ticket["message"], "Help \\ me");

  const TJson stored = StoredTickets();
  ASSERT_EQ(stored.size(), 1u);
  // The expected record starts from the ticket that went over the wire, so this compares the
  // stored copy with the sent one, followed by the three keys that are added for storage.
  TJson expected = ticket;
  expected["ticketRef"] = "ZV-1001";
  expected["synced"] = true;
  // Fatal if the key is missing, because the lookups on the const object below need it to exist.
  ASSERT_TRUE(stored[0].contains("createdAt"));
  EXPECT_TRUE(std::regex_match(stored[0]["createdAt"].get<std::string>(),
                               std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}")))
      << stored[0]["createdAt"];
  // The time depends on the clock, so once its form is checked the value is taken from the record
  // itself; the dump below then pins only its place as the last key.
  expected["createdAt"] = stored[0]["createdAt"];
  EXPECT_EQ(stored[0].dump(), expected.dump()) << "the ticket, then its reference, flag and time";
}

TEST_F(SupportTicketTest, ARefusedTicketIsNeitherSentNorStored) {
  struct TCase {
    TJson request;
    const char* error;  // nullptr: accepted
  };
  // Values are judged after trimming, and name and message come before contact, so the empty
  // object, which lacks all of them, is answered with the name and message error. The e-mail 42 is
  // not text and counts as absent; with no phone beside it, the contact error follows.
  const TCase cases[] = {
      {Request("", "amy@example.com", "", "", "Help"), kTicketNeedsNameAndMessage},
      {Request("   ", "amy@example.com", "", "", "Help"), kTicketNeedsNameAndMessage},
      {Request("Amy", "amy@example.com", "", "", " \n "), kTicketNeedsNameAndMessage},
      {Request("Amy", "", "", "", "Help"), kTicketNeedsContact},
      {Request("Amy", "  ", "\t", "", "Help"), kTicketNeedsContact},
      {TJson{{"name", "Amy"}, {"email", 42}, {"message", "Help"}}, kTicketNeedsContact},
      {TJson::object(), kTicketNeedsNameAndMessage},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.request.dump());
    const TJson answer = SubmitTicket(Manager(), c.request);
    EXPECT_EQ(answer.dump(), TJson({{"ok", false}, {"error", c.error}}).dump());
  }
  // This has to come before the accepted ticket below, which adds a request and creates the file.
  EXPECT_TRUE(vendor_.Received().empty());
  EXPECT_FALSE(std::filesystem::exists(Manager().TicketsPath()));

  // A phone alone is enough to be answered, and a missing subject is the program's own.
  const TJson answer = SubmitTicket(Manager(), Request("Amy", "", "+254700000001", "", "Help"));
  EXPECT_EQ(answer["ok"], true);
  ASSERT_EQ(TicketsSent().size(), 1u);
  // The default subject is the program's name followed by fixed words, here "Zevaro Fit: Gym &
  // Club" and " In-App Support Request".
  EXPECT_EQ(TicketsSent()[0]["subject"], "Zevaro Fit: Gym & Club In-App Support Request");
  EXPECT_EQ(StoredTickets().size(), 1u);
}

// Whatever way the vendor fails, the ticket is kept unsynced under a local reference, and the resend delivers
// it once the vendor answers again; until then a resend changes nothing.
TEST_F(SupportTicketTest, ATicketTheVendorDidNotTakeIsStoredUnsyncedAndResentOnceTheVendorIsBack) {
  struct TCase {
    const char* label;
    std::optional<TCannedReply> reply;  // nothing: the connection is refused
    bool synced;
    const char* ref;  // nullptr: a local reference
  };
  // A reply takes the ticket when it is a JSON object whose "ok" is the boolean true, and also
  // when it is a JSON array. The text "true", a page of HTML and an empty body do not. A reference
  // that comes with "ok" false is ignored, so that ticket gets a local one, as does a taken ticket
  // whose answer names none.
  const TCase cases[] = {
      {"refused", std::nullopt, false, nullptr},
      {"500 with an error page", TCannedReply{500, "<html><body>Internal error</body></html>"}, false, nullptr},
      {"200 with HTML", TCannedReply{200, "<!doctype html><p>maintenance</p>"}, false, nullptr},
      {"empty body", TCannedReply{200, ""}, false, nullptr},
      {"ok false", TCannedReply{200, R"({"ok":false,"ticket_ref":"ZV-NO"})"}, false, nullptr},
      {"ok as text", TCannedReply{200, R"({"ok":"true"})"}, false, nullptr},
      {"object without ok", TCannedReply{500, R"({"error":"boom"})"}, false, nullptr},
      {"ok without a reference", TCannedReply{200, R"({"ok":true})"}, true, nullptr},
      {"a JSON array", TCannedReply{200, "[1]"}, true, nullptr},
      {"ok with a reference", TCannedReply{200, R"({"ok":true,"ticket_ref":"ZV-7"})"}, true, "ZV-7"},
  };
  // Nothing listens on this port, so connecting fails at once and no reply of any kind exists.
  const std::string refused_base = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
  std::set<std::string> unsynced_refs;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.reply) {
      PointVendorAt(vendor_.Url());
      Answer(*c.reply);
    } else {
      PointVendorAt(refused_base);
    }
    // The label doubles as the subject, which lets the check below tie the newest stored ticket to
    // its own case.
    const TJson answer = SubmitTicket(Manager(), Request("Amy", "amy@example.com", "", c.label, "Help"));
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["synced"], c.synced);
    const std::string ref = answer["ticketRef"];
    if (c.ref != nullptr) {
      EXPECT_EQ(ref, c.ref);
    } else {
      EXPECT_TRUE(std::regex_match(ref, kLocalRef)) << ref;
    }
    // New tickets are put at the front of the list, so index 0 is the one just submitted.
    const TJson newest = StoredTickets()[0];
    EXPECT_EQ(newest["subject"], c.label);
    EXPECT_EQ(newest["ticketRef"], ref);
    EXPECT_EQ(newest["synced"], c.synced);
    // A set drops duplicates, so two tickets that shared a reference would leave it one short of
    // the expected size.
    if (!c.synced) unsynced_refs.insert(ref);
  }
  PointVendorAt(vendor_.Url());
  // Seven of the ten cases leave the ticket unsynced: the refused connection, the error page, the
  // HTML, the empty body, "ok" false, "ok" as text and the object without "ok".
  ASSERT_EQ(unsynced_refs.size(), 7u) << "every unsynced ticket has a reference of its own";

  // The vendor is still failing: nothing counts as delivered, not even an error page that is not empty.
  Answer(TCannedReply{502, "<html>Bad gateway</html>"});
  const std::size_t sent_before = TicketsSent().size();
  SyncPendingTickets(Manager());
  // Each of the seven is tried once, so a failure on one ticket does not end the round for those
  // after it.
  EXPECT_EQ(TicketsSent().size(), sent_before + unsynced_refs.size());
  for (const TJson& ticket : StoredTickets()) {
    // The seven must still be unsynced and the other three still synced. Two of those three also
    // carry local references, so the flag decides what is resent and not the look of the
    // reference.
    EXPECT_EQ(ticket["synced"], !unsynced_refs.contains(ticket["ticketRef"])) << ticket["ticketRef"];
  }

  Answer(TCannedReply{200, R"({"ok":true,"ticket_ref":"IGNORED"})"});
  const std::size_t sent_before_up = TicketsSent().size();
  SyncPendingTickets(Manager());
  const std::vector<TJson> all_sent = TicketsSent();
  // A multiset keeps repeats, so a ticket sent twice in one round would show up here. It also
  // leaves the order of the resends open.
  std::multiset<std::string> resent;
  for (std::size_t i = sent_before_up; i < all_sent.size(); ++i) {
    const TJson& ticket = all_sent[i];
    resent.insert(ticket["ticketRef"].get<std::string>());
    // A first send ends with "message"; a resend carries the whole stored record, including the
    // reference, the flag and the time. The flag still reads false on the wire because it changes
    // only after the vendor has answered.
    EXPECT_EQ(KeysOf(ticket).back(), "createdAt") << "sent as stored";
    EXPECT_EQ(ticket["synced"], false) << "sent as stored";
  }
  EXPECT_EQ(resent, std::multiset<std::string>(unsynced_refs.begin(), unsynced_refs.end()));
  const TJson stored = StoredTickets();
  // Tickets are marked where they stand: the ten submitted are still ten, with none added or
  // removed by the two resends.
  EXPECT_EQ(stored.size(), std::size(cases));
  for (const TJson& ticket : stored) EXPECT_EQ(ticket["synced"], true) << ticket["ticketRef"];

  // Nothing is left to send.
  const std::size_t sent_after = TicketsSent().size();
  SyncPendingTickets(Manager());
  EXPECT_EQ(TicketsSent().size(), sent_after);
}

// The two submissions run back to back, so a reference taken only from a clock that counts seconds
// would usually repeat. The resend check above relies on references being distinct.
TEST_F(SupportTicketTest, TwoTicketsInOneSecondWhileTheVendorIsDownKeepReferencesOfTheirOwn) {
  PointVendorAt("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()));
  const std::string first = SubmitTicket(Manager(), Request("Amy", "a@example.com", "", "", "One"))["ticketRef"];
  const std::string second = SubmitTicket(Manager(), Request("Amy", "a@example.com", "", "", "Two"))["ticketRef"];
  EXPECT_NE(first, second);
  const TJson stored = StoredTickets();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]["message"], "Two") << "newest first";
  EXPECT_EQ(stored[1]["message"], "One");
}

// A second resend that starts while one is sending (here: from the vendor's side, while it holds the first
// ticket) must leave the tickets to the first, or the vendor gets each one twice.
TEST_F(SupportTicketTest, AResendStartedWhileAnotherIsSendingSendsNothing) {
  // Both tickets are refused first, which leaves two unsynced ones for the resend to pick up.
  Answer(TCannedReply{500, "down"});
  SubmitTicket(Manager(), Request("Amy", "a@example.com", "", "", "One"));
  SubmitTicket(Manager(), Request("Bo", "b@example.com", "", "", "Two"));
  const std::size_t sent_before = TicketsSent().size();

  // Atomic because it is set on the server's side and read on the test's thread.
  std::atomic<bool> nested_ran{false};
  Answer([this, &nested_ran](const TReceivedRequest&) {
    // The exchange lets only the first request start a nested resend; otherwise each ticket a
    // nested resend sent would start one more. The call runs while the outer resend waits for this
    // very answer, so it has to return and not wait its turn, or the two would wait for each
    // other.
    if (!nested_ran.exchange(true)) SyncPendingTickets(Manager());
    return TCannedReply{200, R"({"ok":true})"};
  });
  SyncPendingTickets(Manager());

  // Without this the counts below could pass although no second resend had ever been started.
  ASSERT_TRUE(nested_ran.load());
  const std::vector<TJson> sent = TicketsSent();
  std::multiset<std::string> messages;
  // Counting starts after the two refused first sends, so the list holds only what the resends
  // sent.
  for (std::size_t i = sent_before; i < sent.size(); ++i) messages.insert(sent[i]["message"].get<std::string>());
  EXPECT_EQ(messages, (std::multiset<std::string>{"One", "Two"}));
  for (const TJson& ticket : StoredTickets()) EXPECT_EQ(ticket["synced"], true);
}

// The three texts are an object that looks like an unsynced ticket but is not in a list, text that
// does not parse, and a list whose elements are not objects.
TEST_F(SupportTicketTest, AStoredFileThatIsNotAListOfTicketsIsLeftAsItIs) {
  for (const char* text : {"{\"synced\":false}", "not json", "[1,\"two\",null]"}) {
    SCOPED_TRACE(text);
    // No ticket has been submitted in this test, so the directory may not exist yet, and opening
    // the file for writing would not create it.
    std::filesystem::create_directories(Manager().TicketsPath().parent_path());
    { std::ofstream(Manager().TicketsPath(), std::ios::binary) << text; }
    SyncPendingTickets(Manager());
    EXPECT_TRUE(TicketsSent().empty());
    std::ifstream in(Manager().TicketsPath(), std::ios::binary);
    // The comparison is byte for byte, in binary mode on both sides, so writing the file back in
    // another layout would fail as well.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), text);
  }
}

// Only the conversion is tested, and nothing is sent, so a manager in a temporary directory is
// enough and no vendor is started.
TEST(ProviderRequest, BecomesATicketWithTheFixedLayout) {
  TTempDir dir;
  TEnvironmentOverride environment;
  environment.Set("XDG_CONFIG_HOME", (dir.Path() / "config").string());
  const TZevaroManager manager("zevaro-gym-fit", "Zevaro Fit: Gym & Club", dir.Path().string(), 19027);
  struct TCase {
    TJson request;
    std::optional<TJson> ticket;
  };
  // A contact with an e-mail address fills both "email" and "phone"; a phone number fills only
  // "phone" and leaves a default address in "email". A blank channel becomes SMS. A blank country
  // drops the brackets from the subject, but its label stays in the message, which gives "Region:
  // |" with two spaces. Without a provider name there is no ticket at all.
  const TCase cases[] = {
      {{{"channel", "WhatsApp"},
        {"providerName", " Gupshup "},
        {"country", "Kenya"},
        {"contact", "owner@club.example"},
        {"notes", "Cheaper rates"},
        {"businessName", " Iron Gym "}},
       TJson{{"name", "Iron Gym"},
             {"email", "owner@club.example"},
             {"phone", "owner@club.example"},
             {"subject", "[PROVIDER REQUEST] WhatsApp: Gupshup (Kenya)"},
             {"message",
              "Channel: WhatsApp | Provider: Gupshup | Region: Kenya | Contact: owner@club.example | Notes: "
              "Cheaper rates"}}},
      // No channel, country, e-mail or business name.
      {{{"providerName", "Infobip"}, {"contact", "+254700000001"}},
       TJson{{"name", "Zevaro Fit: Gym & Club User"},
             {"email", "providers@zevarocode.com"},
             {"phone", "+254700000001"},
             {"subject", "[PROVIDER REQUEST] SMS: Infobip"},
             {"message", "Channel: SMS | Provider: Infobip | Region:  | Contact: +254700000001 | Notes: "}}},
      {{{"channel", " "}, {"providerName", "A \"B\""}, {"country", " "}},
       TJson{{"name", "Zevaro Fit: Gym & Club User"},
             {"email", "providers@zevarocode.com"},
             {"phone", ""},
             {"subject", "[PROVIDER REQUEST] SMS: A \"B\""},
             {"message", "Channel: SMS | Provider: A \"B\" | Region:  | Contact:  | Notes: "}}},
      {{{"channel", "Email"}, {"providerName", "  "}}, std::nullopt},
      {TJson::object(), std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.request.dump());
    const std::optional<TJson> ticket = ProviderRequestTicket(manager, c.request);
    // Fatal on a mismatch, so the comparison below never reads an expected ticket that is not
    // there.
    ASSERT_EQ(ticket.has_value(), c.ticket.has_value());
    if (ticket) {
      EXPECT_EQ(ticket->dump(), c.ticket->dump());
    }
  }
}

TEST_F(SupportTicketTest, AnErrorReportIsSentAsBuiltAndTheAnswerSaysWhetherTheVendorTookIt) {
  // One input for several rules: a blank section becomes "workspace", the missing error message
  // gets a default text, outer blanks are trimmed but the line break inside the stack stays, and a
  // key outside the fixed set is dropped.
  const TJson report = BuildErrorReport(Manager(), TJson{{"section", "  "},
                                                         {"error_stack", " at x\n at y "},
                                                         {"url", " http://127.0.0.1:19027/#members "},
                                                         {"user_agent", "Test \"UA\""},
                                                         {"unexpected", "dropped"}});
  EXPECT_EQ(report.dump(), TJson({{"app_slug", "zevaro-gym-fit"},
                                  {"app_name", "Zevaro Fit: Gym & Club"},
                                  {"app_version", TZevaroManager::SuiteVersion},
                                  {"os", TZevaroManager::PlatformName},
                                  {"machine_id", Manager().MachineId()},
                                  {"section", "workspace"},
                                  {"error_message", "Unexpected display issue"},
                                  {"error_stack", "at x\n at y"},
                                  {"url", "http://127.0.0.1:19027/#members"},
                                  {"user_agent", "Test \"UA\""}})
                               .dump());

  const std::string sent =
      R"({"ok":true,"sent":true,"message":"Our team at support@zevarocode.com has been notified."})";
  const std::string kept = R"({"ok":true,"sent":false,"message":"Error saved locally; will notify )"
                           R"(support@zevarocode.com when back online."})";
  struct TCase {
    const char* label;
    std::optional<TCannedReply> reply;  // nothing: the connection is refused
    // Refers to one of the two strings above, which live until the end of the test and so outlast
    // the cases.
    const std::string& answer;
  };
  // Reports are judged by status and by whether the body is empty, not by its content: 202 with
  // "queued" is taken, although a ticket answered with plain text is not. A 200 with an empty body
  // and a 500 with a page both count as not taken.
  const TCase cases[] = {
      {"taken", TCannedReply{200, R"({"ok":true})"}, sent},
      {"taken, answered with text", TCannedReply{202, "queued"}, sent},
      {"refused", std::nullopt, kept},
      {"server error page", TCannedReply{500, "<html>oops</html>"}, kept},
      {"empty answer", TCannedReply{200, ""}, kept},
  };
  const std::string refused_base = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.label);
    PointVendorAt(c.reply ? vendor_.Url() : refused_base);
    if (c.reply) Answer(*c.reply);
    // Requests add up over the cases, so each one is measured against the count just before it.
    const std::size_t before = vendor_.Received().size();
    EXPECT_EQ(SendErrorReport(Manager(), TJson{{"section", "members"}, {"error_message", c.label}}).dump(),
              c.answer);
    // A refused connection never reaches the fake, so there is no request to look at.
    if (!c.reply) continue;
    const std::vector<TReceivedRequest> received = vendor_.Received();
    ASSERT_EQ(received.size(), before + 1);
    EXPECT_EQ(received.back().method, "POST");
    EXPECT_EQ(received.back().target, "/api/suite/error-report");
    EXPECT_EQ(received.back().Header("Content-Type"), "application/json");
    EXPECT_EQ(TJson::parse(received.back().body)["error_message"], c.label);
  }
  EXPECT_FALSE(std::filesystem::exists(Manager().TicketsPath())) << "reports are kept nowhere";
}

}  // namespace
