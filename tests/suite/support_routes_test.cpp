// The support routes through the real server, with the vendor service a fake on 127.0.0.1 (ZEVARO_API_BASE is
// set before the server starts and not changed while it runs) and the browser opener a stand-in on PATH.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fake_desktop_opener.h"
#include "suite/services/support/ticket_resend.h"
#include "suite/services/zevaro_manager.h"
#include "suite_server_fixture.h"
#include "support/environment_override.h"
#include "support/fake_http_server.h"

namespace {

using THandler = std::function<TCannedReply(const TReceivedRequest&)>;

// Puts a fake vendor behind the real server. The constructor sets the vendor's address, and
// GoogleTest calls SetUp, which starts the server, only after that.
class SupportRoutesTest : public SuiteServerTest {
 protected:
  SupportRoutesTest()
      : vendor_([this](const TReceivedRequest& request) {
          THandler handler;
          {
            // The handler is copied under the lock but called outside it. A handler may post to
            // the server, which contacts the vendor again before the first call has returned;
            // holding this non-recursive mutex throughout would deadlock that second request.
            const std::lock_guard<std::mutex> hold(mutex_);
            handler = handler_;
          }
          return handler(request);
        }) {
    environment_.Set("ZEVARO_API_BASE", vendor_.Url());
  }

  // Takes effect from the next request; one that has already copied its handler finishes with the
  // old one.
  void Answer(THandler handler) {
    const std::lock_guard<std::mutex> hold(mutex_);
    handler_ = std::move(handler);
  }
  void Answer(TCannedReply reply) {
    Answer([reply](const TReceivedRequest&) { return reply; });
  }

  // The stored ticket with this subject; null when there is none.
  std::optional<TJson> StoredTicket(const std::string& subject) {
    // The manager's own lock is held for the whole read, and the first match wins, so a test
    // should give its tickets distinct subjects.
    const std::lock_guard<std::recursive_mutex> hold(Manager().Lock());
    for (const TJson& ticket : LoadJsonArrayFile(Manager().TicketsPath())) {
      if (ticket.value("subject", "") == subject) return ticket;
    }
    return std::nullopt;
  }
  // Resends until the ticket is marked. The server's own start-up cycle may be running a resend at that
  // moment, and then a resend called here returns at once and the next round sends it.
  bool ResendUntilSynced(const std::string& subject) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < give_up) {
      SyncPendingTickets(Manager());
      const std::optional<TJson> ticket = StoredTicket(subject);
      // A ticket without a "synced" field counts as not yet sent.
      if (ticket && ticket->value("synced", false)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  std::mutex mutex_;  // guards handler_
  // Requests from the server's start-up cycle can arrive before a test calls Answer, so there is a
  // working reply from the beginning. This and the mutex are declared before vendor_, whose
  // callback uses both, so they are built before it and destroyed after it.
  THandler handler_ = [](const TReceivedRequest&) { return TCannedReply{200, R"({"ok":true})"}; };
  TFakeHttpServer vendor_;
  TEnvironmentOverride environment_;
};

TJson Ticket(const std::string& subject) {
  return TJson{{"name", "Amy"}, {"email", "amy@example.com"}, {"subject", subject}, {"message", "Help"}};
}

TEST_F(SupportRoutesTest, TheRoutesAnswerWithTheDesksMessages) {
  Answer(TCannedReply{200, R"({"ok":true,"ticket_ref":"ZV-1"})"});
  struct TCase {
    const char* path;
    std::string body;
    int status;
    const char* answer;
  };
  // The vendor accepts everything here, so each refusal comes from the desk's own checks.
  // Incomplete tickets are refused with status 200 and "ok":false, whereas a blank provider name
  // gives 422. A body that is not JSON gets the same answer as one with its fields missing.
  const TCase cases[] = {
      {"/api/zevaro/support-ticket", R"({"name":"Amy","email":"a@b.example"})", 200,
       R"({"ok":false,"error":"Please enter your name and describe how we can help."})"},
      {"/api/zevaro/support-ticket", R"({"name":"Amy","message":"Help"})", 200,
       R"({"ok":false,"error":"Please include your email or WhatsApp phone so we can reply."})"},
      {"/api/zevaro/support-ticket", "not json", 200,
       R"({"ok":false,"error":"Please enter your name and describe how we can help."})"},
      {"/api/zevaro/support-ticket", R"({"name":"Amy","phone":"0700000001","message":"Help"})", 200,
       R"({"ok":true,"synced":true,"ticketRef":"ZV-1"})"},
      {"/api/zevaro/provider-request", R"({"channel":"Email","providerName":"  "})", 422,
       R"({"ok":false,"error":"Enter the provider name you would like us to add."})"},
      {"/api/zevaro/provider-request", R"({"providerName":"Infobip","contact":"0700000001"})", 200,
       R"({"ok":true,"synced":true,"ticketRef":"ZV-1"})"},
      {"/api/zevaro/error-report", R"({"section":"members","error_message":"x is undefined"})", 200,
       R"({"ok":true,"sent":true,"message":"Our team at support@zevarocode.com has been notified."})"},
  };
  for (const TCase& c : cases) {
    const TCallReply reply = Call("POST", c.path, c.body);
    EXPECT_EQ(reply.status, c.status) << c.path << " " << c.body;
    EXPECT_EQ(reply.body, c.answer) << c.path << " " << c.body;
  }

  std::vector<std::string> subjects;
  // Of the seven posts only the fourth and sixth may reach the vendor as tickets; the refused ones
  // must never be sent. Filtering by target leaves out other traffic such as the error report.
  for (const TReceivedRequest& request : vendor_.Received()) {
    if (request.target == "/api/suite/support-ticket") subjects.push_back(TJson::parse(request.body)["subject"]);
  }
  // Neither request named these parts itself: the first sent no subject and the second no channel,
  // so both show the defaults, with SMS as the channel.
  EXPECT_EQ(subjects, (std::vector<std::string>{"Zevaro Fit: Gym & Club In-App Support Request",
                                                "[PROVIDER REQUEST] SMS: Infobip"}));
  const std::optional<TJson> request = StoredTicket("[PROVIDER REQUEST] SMS: Infobip");
  ASSERT_TRUE(request);
  // The contact was a phone number, so it is stored as the phone and the email is filled with a
  // default.
  EXPECT_EQ((*request)["email"], "providers@zevarocode.com");
  EXPECT_EQ((*request)["phone"], "0700000001");

  // An unreachable service is no error for the desk: the route still answers 200 with "ok":true,
  // and only "sent" changes. An empty report body is accepted too.
  Answer(TCannedReply{503, "<html>Service Unavailable</html>"});
  const TCallReply kept = Call("POST", "/api/zevaro/error-report", "");
  EXPECT_EQ(kept.status, 200);
  EXPECT_EQ(kept.body, R"({"ok":true,"sent":false,"message":"Error saved locally; will notify )"
                       R"(support@zevarocode.com when back online."})");
}

// A desk sends a ticket while the resend is waiting for the vendor's answer about an older one: the resend
// saves its result over a file that now holds one more ticket, which must survive, and be resent later.
TEST_F(SupportRoutesTest, ATicketSentThroughTheRouteDuringAResendIsKeptAndResentLater) {
  // With the vendor failing, the first ticket is stored unsynced, which gives the resend something
  // to do.
  Answer(TCannedReply{500, "<html>down</html>"});
  const TCallReply first = Call("POST", "/api/zevaro/support-ticket", Ticket("first").dump());
  ASSERT_EQ(first.status, 200);
  ASSERT_EQ(first.Json()["synced"], false) << first.body;

  std::atomic<bool> second_written{false};
  std::atomic<bool> take_second{false};
  std::atomic<int> first_taken{0};
  std::atomic<int> second_taken{0};
  std::promise<std::string> second_answer;
  Answer([&](const TReceivedRequest& request) {
    const TJson ticket = TJson::parse(request.body);
    // A stored ticket that is sent again carries its reference, while the route's first attempt
    // does not. That is how the handler tells the two apart.
    const bool resend = ticket.contains("ticketRef");
    if (resend && ticket["subject"] == "first") {
      // The exchange lets only the first resend post the second ticket, as setting the promise
      // twice would throw.
      if (!second_written.exchange(true)) {
        // The resend is blocked until this handler returns, so the second ticket is certain to be
        // written in the middle of it. Its own first attempt at the vendor falls through to the
        // 500 below, which leaves it stored as unsynced.
        second_answer.set_value(Call("POST", "/api/zevaro/support-ticket", Ticket("second").dump()).body);
      }
      ++first_taken;
      return TCannedReply{200, R"({"ok":true})"};
    }
    // Until the test sets take_second the vendor refuses this ticket, so a resend round that picks
    // it up early cannot mark it before the checks below.
    if (resend && ticket["subject"] == "second" && take_second.load()) {
      ++second_taken;
      return TCannedReply{200, R"({"ok":true})"};
    }
    return TCannedReply{500, "<html>down</html>"};
  });
  ASSERT_TRUE(ResendUntilSynced("first"));

  ASSERT_TRUE(second_written.load());
  const std::string second_reply = second_answer.get_future().get();
  EXPECT_EQ(TJson::parse(second_reply)["synced"], false) << second_reply;
  const std::optional<TJson> second = StoredTicket("second");
  ASSERT_TRUE(second) << "the ticket written during the resend was lost";
  EXPECT_EQ((*second)["synced"], false);
  EXPECT_EQ(LoadJsonArrayFile(Manager().TicketsPath())[0]["subject"], "second") << "newest first";
  // Exactly one delivery, even though the start-up cycle and this test may both have been
  // resending.
  EXPECT_EQ(first_taken.load(), 1);

  take_second = true;
  ASSERT_TRUE(ResendUntilSynced("second"));
  // Still one: a ticket marked as synced is not sent again while the second goes out.
  EXPECT_EQ(first_taken.load(), 1);
  EXPECT_EQ(second_taken.load(), 1);
  EXPECT_EQ(LoadJsonArrayFile(Manager().TicketsPath()).size(), 2u);
}

class OpenUrlRouteTest : public SuiteServerTest {
 protected:
  TFakeDesktopOpener opener_;
};

TEST_F(OpenUrlRouteTest, RefusesWhatIsNotAPlainWebAddressAndHandsTheRestOverAsOneArgument) {
  const char* refused_answer = R"({"ok":false,"opened":false,"error":"Invalid or unsupported browser URL."})";
  // These cover other schemes, characters a shell would act on, a line break inside the address,
  // text that looks like an option, a number in place of a string, and no url at all.
  const TJson refused[] = {
      {{"url", "ftp://files.example/x"}},
      {{"url", "file:///etc/passwd"}},
      {{"url", "https://example.com/`touch /tmp/x`"}},
      {{"url", "https://example.com/$(id)"}},
      {{"url", "https://example.com/\"quoted\""}},
      {{"url", "https://example.com/it's"}},
      {{"url", "https://example.com/\nsecond"}},
      {{"url", "--help"}},
      {{"url", 42}},
      TJson::object(),
  };
  for (const TJson& body : refused) {
    const TCallReply reply = Call("POST", "/api/zevaro/open-url", body.dump());
    EXPECT_EQ(reply.status, 422) << body.dump();
    EXPECT_EQ(reply.body, refused_answer) << body.dump();
  }

  // The scheme may be upper case, and "&", the space, "|" and ";" are allowed, although a shell
  // would split or chain commands on them. The blanks and line break added around the address
  // below must be trimmed off before it is judged.
  const std::string url = "HTTPS://Pay.Example/checkout?ref=GF-PAY-001&amount=1 500|x;y";
  const TCallReply opened = Call("POST", "/api/zevaro/open-url", TJson{{"url", "  " + url + "\n"}}.dump());
  EXPECT_EQ(opened.status, 200);
  EXPECT_EQ(opened.body, R"({"ok":true,"opened":true})");
  const std::vector<std::vector<std::string>> runs = opener_.WaitForRuns(1);
  // A run started by one of the ten refused addresses would be counted here as well.
  ASSERT_EQ(runs.size(), 1u) << "only the plain web address reached the opener";
  // A list with one element shows that the address arrived whole, as a single argument with its
  // case unchanged.
  EXPECT_EQ(runs[0], std::vector<std::string>{url});
}

}  // namespace
