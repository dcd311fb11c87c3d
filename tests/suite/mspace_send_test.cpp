// MSpace bulk SMS: the three request forms, how its answers are read, the log entry of every send, and where
// the sends go.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "messaging_fixture.h"
#include "suite/services/messaging/messaging.h"
#include "suite/services/messaging/mspace_endpoint.h"
#include "suite/services/provider_hosts.h"
#include "support/environment_override.h"

namespace {

// The slash in the key and the space in the username make encoding visible: the GET form must
// write them as ms_key%2F1 and gym%20fit, while the JSON and XML bodies and the apikey header
// carry them as they are.
const TJson kAccount = {{"mspaceApiKey", "ms_key/1"}, {"mspaceUsername", "gym fit"}, {"mspaceSenderId", "ZEVARO"}};

using MspaceSendTest = MessagingTest;

// Each row stores a method, sends one message and compares the single request that reached the
// provider. The rows also fix how a method is read: letter case does not matter, so "post_xml"
// picks XML, and a text that names no form, such as "anything else", falls back to the JSON form.
TEST_F(MspaceSendTest, EachMethodSendsItsForm) {
  struct TCase {
    const char* method;  // stored
    TJson request;       // the sms/send body
    const char* http_method;
    const char* target;
    // For the three optional headers nullopt means the header must be absent, which is not the
    // same as empty. The GET form has no body to describe and carries the key in its path, so it
    // expects neither Content-Type nor apikey.
    std::optional<std::string> content_type;
    std::optional<std::string> accept;
    std::optional<std::string> api_key_header;
    const char* body;
  };
  // The message mixes a space, & and angle brackets because each form treats them differently:
  // JSON leaves them alone, XML turns & into &amp;, and the address turns it into %26.
  const TJson base = {{"recipients", "254712345678,254733000000"}, {"message", "Hi & <bye>"}};
  TJson typed = base;
  // Padded and in lower case, yet it must still select the GET form.
  typed["mspaceMethod"] = " get ";
  TJson hostile = base;
  // This is set beside the "recipients" taken from base and must win over it, since the expected
  // path holds this value alone. Its slashes, question mark, hash and percent sign all arrive
  // encoded, so "345/../x" becomes 345%2F..%2Fx and stays inside one path segment.
  hostile["recipient"] = "0712 345/../x?y#z%";
  hostile["mspaceMethod"] = "GET";
  const TCase cases[] = {
      {"POST_JSON", base, "POST", "/mspace/smsapi/v2/sendtext", "application/json", "application/json", "ms_key/1",
       R"({"username":"gym fit","senderId":"ZEVARO","recipient":"254712345678,254733000000","message":"Hi & <bye>"})"},
      {"anything else", base, "POST", "/mspace/smsapi/v2/sendtext", "application/json", "application/json",
       "ms_key/1",
       R"({"username":"gym fit","senderId":"ZEVARO","recipient":"254712345678,254733000000","message":"Hi & <bye>"})"},
      {"post_xml", base, "POST", "/mspace/smsapi/v2/sendtext", "application/xml", "application/xml", "ms_key/1",
       "<sms><username>gym fit</username><senderId>ZEVARO</senderId><recipient>254712345678,254733000000"
       "</recipient><message>Hi &amp; &lt;bye&gt;</message></sms>"},
      // The request's method wins over the stored one.
      {"POST_JSON", typed, "GET",
       "/mspace/smsapi/v2/sendtext/apikey=ms_key%2F1/username=gym%20fit/senderId=ZEVARO/"
       "recipient=254712345678,254733000000/message=Hi%20%26%20%3Cbye%3E",
       std::nullopt, "application/json", std::nullopt, ""},
      // A recipient cannot add path segments or a query to the address.
      {"POST_JSON", hostile, "GET",
       "/mspace/smsapi/v2/sendtext/apikey=ms_key%2F1/username=gym%20fit/senderId=ZEVARO/"
       "recipient=0712%20345%2F..%2Fx%3Fy%23z%25/message=Hi%20%26%20%3Cbye%3E",
       std::nullopt, "application/json", std::nullopt, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.method);
    SCOPED_TRACE(c.request.dump());
    TJson settings = kAccount;
    // The settings outlast a pass of the loop, so every row writes its own method over the one
    // before.
    settings["mspaceMethod"] = c.method;
    SaveSettings(settings);
    // Besides setting the answer, this has to forget the requests of the previous row; the check
    // for exactly one request below depends on it.
    Providers().Reset({200, R"({"message":[{"status":111}]})"});
    EXPECT_EQ(SendSms(Manager(), c.request).status, 200);
    const auto received = Providers().Received();
    // An assertion that stops the test, because the lines below index the first element.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, c.http_method);
    EXPECT_EQ(received[0].target, c.target);
    EXPECT_EQ(received[0].Header("Content-Type"), c.content_type);
    EXPECT_EQ(received[0].Header("Accept"), c.accept);
    EXPECT_EQ(received[0].Header("apikey"), c.api_key_header);
    EXPECT_EQ(received[0].body, c.body);
  }
}

// The same message to two numbers is sent for every row, so only the provider's answer changes. A
// list in the answer gives counts, any other 200 answer is passed on as raw text, and an error
// status becomes a 502 that names the provider's own status.
TEST_F(MspaceSendTest, TheAnswerDecidesTheReplyAndTheLogEntry) {
  struct TCase {
    const char* name;
    TCannedReply answer;
    int status;
    TJson reply;
    // Four values that are not key and value pairs make a JSON array, so the checks below read
    // them by position.
    TJson log;  // channel, recipients, status, summary
  };
  // Longer than the 240 characters that the reply keeps, so the expected raw text is a true cut.
  const std::string long_text(300, 'x');
  const TCase cases[] = {
      {"one of two accepted",
       {200, R"({"message":[{"status":111},{"status":222}]})"},
       200,
       {{"ok", true},
        {"channel", "mspace"},
        {"sentCount", 1},
        {"totalCount", 2},
        {"mspaceResponse", {{"message", {{{"status", 111}}, {{"status", 222}}}}}},
        {"message", "MSpace Bulk SMS v2 dispatched: 1/2 recipient(s) confirmed (status 111)."}},
       {"MSpace Bulk SMS v2", 2, "Sent (111)", "1/2 message(s) accepted by MSpace v2"}},
      // Only a JSON number 111 counts as accepted.
      {"none accepted",
       {200, R"({"message":[{"status":"111"},7,{"status":222}]})"},
       200,
       {{"ok", false},
        {"channel", "mspace"},
        {"sentCount", 0},
        {"totalCount", 3},
        {"mspaceResponse", {{"message", {{{"status", "111"}}, 7, {{"status", 222}}}}}},
        {"message", "MSpace Bulk SMS v2 dispatched: 0/3 recipient(s) confirmed (status 111)."}},
       {"MSpace Bulk SMS v2", 3, "Rejected", "0/3 message(s) accepted by MSpace v2"}},
      {"an empty list",
       {200, R"({"message":[]})"},
       200,
       {{"ok", false},
        {"channel", "mspace"},
        {"sentCount", 0},
        {"totalCount", 0},
        {"mspaceResponse", {{"message", TJson::array()}}},
        {"message", "MSpace Bulk SMS v2 dispatched: 0/0 recipient(s) confirmed (status 111)."}},
       {"MSpace Bulk SMS v2", 0, "Rejected", "0/0 message(s) accepted by MSpace v2"}},
      {"plain text",
       {200, long_text},
       200,
       {{"ok", true}, {"channel", "mspace"}, {"message", "Message sent via MSpace."}, {"raw", long_text.substr(0, 240)}},
       {"MSpace Bulk SMS v2", 1, "Dispatched", "MSpace response received"}},
      // 240 characters, not bytes: a two-byte character is never cut in two.
      {"plain text in two-byte characters",
       {200, [] {
          std::string text;
          // 250 characters of two bytes each, 500 bytes in all.
          for (int i = 0; i < 250; ++i) text += "\xC3\xA9";
          return text;
        }()},
       200,
       {{"ok", true}, {"channel", "mspace"}, {"message", "Message sent via MSpace."}, {"raw", [] {
          std::string text;
          // The expected cut is 240 characters or 480 bytes; a cut at 240 bytes would leave only
          // 120 characters.
          for (int i = 0; i < 240; ++i) text += "\xC3\xA9";
          return text;
        }()}},
       {"MSpace Bulk SMS v2", 1, "Dispatched", "MSpace response received"}},
      {"a JSON answer without a list",
       {200, R"({"message":"queued"})"},
       200,
       {{"ok", true}, {"channel", "mspace"}, {"message", "Message sent via MSpace."}, {"raw", R"({"message":"queued"})"}},
       {"MSpace Bulk SMS v2", 1, "Dispatched", "MSpace response received"}},
      {"refused",
       {401, R"({"error":"unauthorised"})"},
       502,
       {{"ok", false},
        {"httpStatus", 401},
        {"error", "Could not send via MSpace (error 401). Check your Username, Secret Key, and Sender ID."}},
       {"MSpace Bulk SMS v2", 1, "Failed (HTTP 401)",
        "Check endpoint URL, lowercase apikey header, username & senderId."}},
  };
  SaveSettings(kAccount);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Providers().Reset(c.answer);
    // Two recipients go out every time, but the logged number follows the answer: its list length
    // when there is one, such as 3 for the row with three elements, and otherwise 1.
    const TMessagingReply reply = SendSms(Manager(), {{"recipients", "0712345678,0733000000"}, {"message", "Hi"}});
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.body, c.reply);
    // The log is not cleared between rows, so the entry of the send just made has to be the first
    // one.
    const TJson entry = SmsLog().at(0);
    EXPECT_EQ(entry["channel"], c.log[0]);
    EXPECT_EQ(entry["recipients"], c.log[1]);
    EXPECT_EQ(entry["status"], c.log[2]);
    EXPECT_EQ(entry["summary"], c.log[3]);
  }
  // One entry for each of the seven rows, the refused send included.
  EXPECT_EQ(SmsLog().size(), std::size(cases));
}

// A refused send and a missing answer both give 502; httpStatus tells them apart, with 0 where the
// provider sent no status at all.
TEST_F(MspaceSendTest, NoResponseIsA502WithStatus0AndIsLogged) {
  TEnvironmentOverride environment;
  // Nothing listens on this port, so the connection is refused at once and the test does not wait
  // for a time limit.
  environment.Set("ZEVARO_MSPACE_URL", "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()));
  SaveSettings(kAccount);
  const TMessagingReply reply = SendSms(Manager(), {{"recipients", "0712345678"}, {"message", "Hi"}});
  EXPECT_EQ(reply.status, 502);
  EXPECT_EQ(reply.body["httpStatus"], 0);
  EXPECT_EQ(SmsLog().at(0)["status"], "Failed (HTTP 0)");
}

// A setting present in the request is used even when it is blank. It does not fall back to the
// stored value, so a blank key is refused although the stored account has one.
TEST_F(MspaceSendTest, TheRequestsAccountReplacesTheStoredOneAndEverySettingIsNeeded) {
  SaveSettings(kAccount);
  // The key is padded to show that it is trimmed before it becomes a header. The modem port must
  // change nothing: the send still goes to MSpace, and the port does not appear in the body.
  const TJson typed = {{"recipients", "0712345678"},     {"message", "Hi"},
                       {"mspaceApiKey", " typed_key "},  {"mspaceUsername", "typed user"},
                       {"mspaceSenderId", "TYPED"},      {"modemPort", "/dev/ttyUSB0"}};
  EXPECT_EQ(SendSms(Manager(), typed).status, 200);
  auto received = Providers().Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Header("apikey"), "typed_key");
  EXPECT_EQ(received[0].body, R"({"username":"typed user","senderId":"TYPED","recipient":"0712345678","message":"Hi"})");

  // One setting at a time is blank while the other two come from the stored account, so each is
  // shown to be required by itself.
  for (const char* key : {"mspaceApiKey", "mspaceUsername", "mspaceSenderId"}) {
    TJson request = {{"recipients", "0712345678"}, {"message", "Hi"}};
    request[key] = "  ";
    const TMessagingReply reply = SendSms(Manager(), request);
    EXPECT_EQ(reply.status, 422) << key;
    EXPECT_EQ(reply.body, TJson({{"ok", false},
                                 {"error", "Enter your MSpace Username, Secret Key, and Sender ID first."}}))
        << key;
  }
  // Still the one request from the first send: the three refusals happen before anything is sent.
  EXPECT_EQ(Providers().Received().size(), 1u);
  EXPECT_EQ(SmsLog().size(), 1u) << "a send refused for its settings is not logged";
}

TEST_F(MspaceSendTest, TheMessagingRouteSendsThroughMspaceWithTheSameRules) {
  SaveSettings(kAccount);  // no smsProvider stored: MSpace
  Providers().Reset({200, R"({"message":[{"status":111}]})"});
  // This route is given "recipient", where most sends above use "recipients".
  const TMessagingReply reply = SendMessage(Manager(), {{"recipient", "0712345678"}, {"message", "Hi"}});
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body["sentCount"], 1);
  ASSERT_EQ(Providers().Received().size(), 1u);
  EXPECT_EQ(SmsLog().at(0)["status"], "Sent (111)");
}

TEST_F(MspaceSendTest, SendsGoToTheStoredEndpointUnlessTheEnvironmentNamesAnother) {
  SaveSettings(kAccount);
  // Only the endpoint is saved here, yet the send below needs the whole account, so saving must
  // keep the settings it is not given.
  SaveSettings({{"mspaceEndpoint", Providers().Url("/own-gateway/send/")}});
  EXPECT_EQ(SendSms(Manager(), {{"recipients", "0712345678"}, {"message", "Hi"}}).status, 200);
  TEnvironmentOverride environment;
  // The value has a blank at each end and one trailing backslash, and all of that must be gone
  // from the address used.
  environment.Set("ZEVARO_MSPACE_URL", std::string(" ").append(Providers().Url("/from-environment\\")).append(" "));
  EXPECT_EQ(SendSms(Manager(), {{"recipients", "0712345678"}, {"message", "Hi"}}).status, 200);
  const auto received = Providers().Received();
  // Both sends are checked together; the order of arrival tells the stored endpoint's request from
  // the environment's.
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].target, "/own-gateway/send");
  EXPECT_EQ(received[1].target, "/from-environment");
}

TEST(MspaceEndpoint, TakesTheFirstOfTheEnvironmentTheSettingAndTheDefault) {
  struct TCase {
    std::optional<std::string> variable;
    TJson settings;
    std::string endpoint;
  };
  const TCase cases[] = {
      {std::nullopt, TJson::object(), provider_hosts::kMspaceSendText},
      {std::nullopt, {{"mspaceEndpoint", "  "}}, provider_hosts::kMspaceSendText},
      {std::nullopt, {{"mspaceEndpoint", 12}}, provider_hosts::kMspaceSendText},
      {std::nullopt, {{"mspaceEndpoint", " https://sms.example/v2// "}}, "https://sms.example/v2/"},
      {"  ", {{"mspaceEndpoint", "https://sms.example/v2\\"}}, "https://sms.example/v2"},
      {"https://env.example/send/", {{"mspaceEndpoint", "https://sms.example/v2"}}, "https://env.example/send"},
      {"/", {{"mspaceEndpoint", "https://sms.example/v2"}}, "https://sms.example/v2"},
  };
  for (const TCase& c : cases) {
    TEnvironmentOverride environment;
    // An unset variable is put in place explicitly, so a value in the environment running the
    // tests cannot decide a row.
    environment.Set("ZEVARO_MSPACE_URL", c.variable);
    EXPECT_EQ(MspaceEndpoint(&c.settings), c.endpoint) << c.variable.value_or("(unset)") << " " << c.settings;
  }
  TEnvironmentOverride environment;
  environment.Set("ZEVARO_MSPACE_URL", std::nullopt);
  // A null pointer is accepted in place of settings and leads to the default.
  EXPECT_EQ(MspaceEndpoint(nullptr), provider_hosts::kMspaceSendText);
}

}  // namespace
