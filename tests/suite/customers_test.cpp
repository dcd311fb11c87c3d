// The customer list and the business profile: saving, replacing, removal, search and their files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "suite/services/business_profile.h"
#include "suite/services/customers.h"
#include "suite/services/zevaro_manager.h"
#include "support/temp_dir.h"

namespace {

// Runs customer and business profile calls against a TZevaroManager rooted in a temporary folder,
// then checks both the returned JSON and what a fresh load or the raw file holds. GoogleTest
// builds a new fixture for each test, so no list or profile carries over. Most customer tests
// plant a file with Store, call one service function and compare ids in order, because position in
// the list is part of the result. Profile tests compare dumped text, which also pins the order of
// the members.
class CustomersTest : public ::testing::Test {
 protected:
  // Plants raw text as the list file without going through SaveCustomer, so a test can start from
  // damaged or mixed content. The folder is made first because an ofstream does not create one,
  // and the temporary stream closes at the end of its statement, so the text is on disk before the
  // next call.
  void Store(const std::string& json) {
    std::filesystem::create_directories(manager_.CustomersPath().parent_path());
    std::ofstream(manager_.CustomersPath()) << json;
  }
  // An object without an id shows as "?", which keeps it apart from an empty id. value() throws on
  // an element that is not an object, so passing a result through here also proves such elements
  // are gone.
  static std::vector<std::string> Ids(const TJson& customers) {
    std::vector<std::string> ids;
    for (const auto& customer : customers) ids.push_back(customer.value("id", "?"));
    return ids;
  }
  std::vector<std::string> StoredIds() { return Ids(LoadCustomers(manager_)); }
  std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Must stay declared before manager_, whose initializer uses its path; members are built in
  // declaration order and destroyed in reverse.
  TTempDir dir_;
  TZevaroManager manager_{"zevaro-gym-fit", "Zevaro Fit: Gym & Club", dir_.Path().string(), 19027};
};

TEST_F(CustomersTest, ACustomerIsStoredTrimmedInItsOrderWithTaxPinAndTagUpperCased) {
  const TJson body = {{"notes", " likes mornings "}, {"nfcTag", " 04a1b2 "}, {"name", "  Amy Wanjiru "},
                      {"phone", " 0712 345 678 "}, {"email", " amy@example.com"}, {"kraPin", "p051234567x"},
                      {"address", " Ngong Rd "}, {"extra", "dropped"}, {"id", 42}};
  const auto saved = SaveCustomer(manager_, body);
  ASSERT_TRUE(saved);
  const TJson& customer = saved->customer;
  // The body lists its members in another order, so matching this list shows that the save sets
  // the order itself, leaves out "extra" and adds updatedAt.
  std::vector<std::string> keys;
  for (const auto& [key, value] : customer.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "phone", "email", "kraPin", "address", "nfcTag", "notes",
                                            "updatedAt"}));
  EXPECT_TRUE(std::regex_match(customer["id"].get<std::string>(), std::regex(R"(CUST-\d{17})")))
      << "an id that is not text counts as none: " << customer["id"];
  EXPECT_EQ(customer["name"], "Amy Wanjiru");
  EXPECT_EQ(customer["phone"], "0712 345 678") << "stored as typed";
  EXPECT_EQ(customer["email"], "amy@example.com");
  EXPECT_EQ(customer["kraPin"], "P051234567X");
  EXPECT_EQ(customer["address"], "Ngong Rd");
  EXPECT_EQ(customer["nfcTag"], "04A1B2");
  EXPECT_EQ(customer["notes"], "likes mornings");
  EXPECT_TRUE(std::regex_match(customer["updatedAt"].get<std::string>(),
                               std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
  EXPECT_EQ(LoadCustomers(manager_), saved->customers);
  EXPECT_EQ(saved->customers, TJson::array({customer}));
}

TEST_F(CustomersTest, CustomersSavedOneAfterAnotherGetDistinctIdsNewestFirst) {
  std::vector<std::string> ids;
  // The names differ, so the rule that replaces the same name and phone cannot merge these
  // customers, and five must remain.
  for (int i = 0; i < 5; ++i) ids.push_back(SaveCustomer(manager_, {{"name", "Customer " + std::to_string(i)}})->customer["id"]);
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
  EXPECT_EQ(StoredIds(), (std::vector<std::string>{ids[4], ids[3], ids[2], ids[1], ids[0]}));
}

// One save against the same three stored customers; ids_after starts with the saved customer,
// followed by the survivors in their old order.
struct TSaveCase {
  const char* label;
  const char* body;
  std::vector<std::string> ids_after;  // stored before: A (Amy, 0711), B (Ben, 0722), C (Cy, 0733)
};

// A save drops each stored customer with the same id, or with the same name in any letter case and
// exactly the same phone, then puts the new one in front. In the last case id C drops Cy while
// "Ben" with 0722 drops B, so only A is left behind the new C.
TEST_F(CustomersTest, ASaveReplacesTheSameIdOrTheSameNameAndPhoneAndKeepsTheRest) {
  const TSaveCase cases[] = {
      {"an existing id moves to the front", R"({"id":"B","name":"Ben Otieno","phone":"0799"})", {"B", "A", "C"}},
      {"same name in other letter case and same phone replaces", R"({"id":"N","name":"AMY","phone":"0711"})",
       {"N", "B", "C"}},
      {"same name with another phone keeps both", R"({"id":"N","name":"amy","phone":"0712"})", {"N", "A", "B", "C"}},
      {"a phone compared exactly", R"({"id":"N","name":"Amy","phone":"+254711"})", {"N", "A", "B", "C"}},
      {"an id is compared exactly", R"({"id":"b","name":"Bea","phone":"0744"})", {"b", "A", "B", "C"}},
      {"both rules at once", R"({"id":"C","name":"Ben","phone":"0722"})", {"C", "A"}},
  };
  const char* stored = R"([{"id":"A","name":"Amy","phone":"0711"},7,{"id":"B","name":"Ben","phone":"0722"},
                           "text",{"id":"C","name":"Cy","phone":"0733"}])";
  for (const auto& c : cases) {
    // Written anew for each case, since the save before it changed the file.
    Store(stored);
    const auto saved = SaveCustomer(manager_, TJson::parse(c.body));
    ASSERT_TRUE(saved) << c.label;
    EXPECT_EQ(Ids(saved->customers), c.ids_after) << c.label << " (elements that are not objects are dropped)";
    EXPECT_EQ(StoredIds(), c.ids_after) << c.label;
  }
  Store(stored);
  SaveCustomer(manager_, TJson::parse(R"({"id":" B ","name":"Ben O","phone":"0722"})"));
  EXPECT_EQ(LoadCustomers(manager_)[0]["name"], "Ben O") << "the id is trimmed and takes the new values";
}

// A missing name, a blank one and one that is not text all count as no name, and the save returns
// nothing.
TEST_F(CustomersTest, ASaveWithoutANameChangesNothing) {
  // The 7 is there to reveal a rewrite: a save drops elements that are not objects, so unchanged
  // bytes mean that the file was not written.
  Store(R"([{"id":"A","name":"Amy"},7])");
  const std::string before = FileBytes(manager_.CustomersPath());
  for (const char* body : {R"({})", R"({"name":"   ","phone":"0711"})", R"({"name":5})", R"({"id":"A"})"}) {
    EXPECT_FALSE(SaveCustomer(manager_, TJson::parse(body))) << body;
  }
  EXPECT_EQ(FileBytes(manager_.CustomersPath()), before);
}

// CUST-1 is the start of CUST-10 and differs from cust-1 only in letter case, so neither a prefix
// match nor one that ignores case would pass. The null goes with the first removal although it has
// no id to match.
TEST_F(CustomersTest, RemovalTakesExactIdsAndDropsElementsThatAreNotObjects) {
  const char* stored = R"([{"id":"CUST-1","name":"A"},null,{"id":"CUST-10","name":"B"},{"name":"no id"},
                           {"id":"cust-1","name":"C"},{"id":"","name":"empty id"}])";
  Store(stored);
  EXPECT_EQ(Ids(RemoveCustomer(manager_, "CUST-1")), (std::vector<std::string>{"CUST-10", "?", "cust-1", ""}));
  EXPECT_EQ(StoredIds(), (std::vector<std::string>{"CUST-10", "?", "cust-1", ""}));
  // A missing id compares as empty, so this call takes both "?" and "" and leaves two of the four.
  EXPECT_EQ(Ids(RemoveCustomer(manager_, "")), (std::vector<std::string>{"CUST-10", "cust-1"}))
      << "an empty id removes only the customers without one";
  EXPECT_EQ(Ids(RemoveCustomer(manager_, "CUST-404")), (std::vector<std::string>{"CUST-10", "cust-1"}));
}

TEST_F(CustomersTest, TheListFileIsOwnerOnlyAndADamagedOneReadsAsEmpty) {
  Store("[{\"id\":");
  EXPECT_EQ(LoadCustomers(manager_), TJson::array());
  Store(R"({"id":"A"})");
  EXPECT_EQ(LoadCustomers(manager_), TJson::array());
  // Saving over a file that does not hold a list starts a new one: the stored object is not taken
  // in, so just Amy is there.
  SaveCustomer(manager_, {{"name", "Amy"}});
  EXPECT_EQ(LoadCustomers(manager_).size(), 1u);
  struct stat info {};
  ASSERT_EQ(stat(manager_.CustomersPath().c_str(), &info), 0);
  // Store had already created this file with default permissions, so the save has to narrow the
  // mode of an existing list too. The mask leaves only the permission bits.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// "zeta" occurs only in notes and address, which are not searched, so it finds nobody, while "0"
// is in both phones and finds both. The text element must be skipped, or Ids would throw on it.
TEST_F(CustomersTest, SearchMatchesAFragmentOfNamePhoneEmailTaxPinOrTagIgnoringCase) {
  const TJson customers = TJson::parse(R"([
    {"id":"1","name":"Amy Wanjiru","phone":"0711 000","email":"amy@mail.ke","kraPin":"P051","nfcTag":"04AA","notes":"zeta"},
    {"id":"2","name":"Ben","phone":"0722 111","email":"ben@work.com","kraPin":"A009","nfcTag":"FFEE","address":"zeta"},
    "not a customer"])");
  struct TSearchCase {
    const char* q;
    std::vector<std::string> ids;
  };
  const TSearchCase cases[] = {
      {"wanj", {"1"}}, {"AMY", {"1"}},     {"0722", {"2"}},   {"WORK.COM", {"2"}}, {"p05", {"1"}},
      {"ffe", {"2"}},  {"zeta", {}},       {"0", {"1", "2"}}, {" ben ", {"2"}},     {"nobody", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Ids(FindCustomers(customers, c.q)), c.ids) << c.q;
  // A blank query skips the filter altogether, so even the element that is not a customer comes
  // back.
  EXPECT_EQ(FindCustomers(customers, "  "), customers) << "no fragment: the whole list as stored";
}

// Works on a value in memory, so it needs no fixture. kraPin keeps its second place with the new
// value and phone stays untouched; name, vat, logo and x follow in the order given. The number,
// the null and the object each become empty text instead of being skipped.
TEST(BusinessProfileMerge, MembersAreTrimmedTextReplacedInPlaceOrAddedAtTheEnd) {
  TJson profile = TJson::parse(R"({"businessName":"Old","kraPin":"P1","phone":"0700"})");
  MergeBusinessProfile(profile, TJson::parse(R"({"name":"  Gym ","vat":16,"kraPin":" P2 ","logo":null,"x":{"a":1}})"));
  EXPECT_EQ(profile.dump(),
            R"({"businessName":"Old","kraPin":"P2","phone":"0700","name":"Gym","vat":"","logo":"","x":""})");
}

// The interface sends the staff session token inside the form's body; kept in the profile, it would be shown
// to every signed-in account through the info document and let them act as the owner.
TEST_F(CustomersTest, TheBusinessProfileNeverKeepsASessionToken) {
  const TJson saved = SaveBusinessProfile(manager_, {{"_zvrToken", "owner-session"}, {"businessName", "Iron Gym"}});
  EXPECT_EQ(saved.dump(), R"({"businessName":"Iron Gym"})");
  // Searches the raw bytes, since a load filters the token out and could not show whether it was
  // written.
  EXPECT_EQ(FileBytes(manager_.BusinessPath()).find("owner-session"), std::string::npos);

  // A file saved by an earlier version that kept one.
  std::ofstream(manager_.BusinessPath()) << R"({"businessName":"Iron Gym","_zvrToken":"old-session"})";
  EXPECT_EQ(LoadBusinessProfile(manager_).dump(), R"({"businessName":"Iron Gym"})");
  // This save names only the phone, yet it must also clear the old token from the stored profile
  // it merges into.
  SaveBusinessProfile(manager_, {{"phone", "0700"}});
  EXPECT_EQ(FileBytes(manager_.BusinessPath()).find("old-session"), std::string::npos);
}

TEST_F(CustomersTest, TheBusinessProfileSurvivesAReloadAndADamagedFileReadsAsEmpty) {
  EXPECT_EQ(LoadBusinessProfile(manager_), TJson::object());
  // No save has run yet, so the folder has to be made by hand before a file can be planted.
  std::filesystem::create_directories(manager_.BusinessPath().parent_path());
  // Valid JSON of the wrong kind: an array counts as no profile, and the save below starts from an
  // empty object.
  std::ofstream(manager_.BusinessPath()) << "[]";
  EXPECT_EQ(LoadBusinessProfile(manager_), TJson::object());

  const TJson saved = SaveBusinessProfile(manager_, {{"businessName", " Iron Gym "}, {"receiptFooter", "Asante"}});
  EXPECT_EQ(saved.dump(), R"({"businessName":"Iron Gym","receiptFooter":"Asante"})");
  // Sends one member only; the two saved before must survive, with phone added after them.
  SaveBusinessProfile(manager_, {{"phone", "0700"}});
  struct stat info {};
  ASSERT_EQ(stat(manager_.BusinessPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(LoadBusinessProfile(manager_).dump(), R"({"businessName":"Iron Gym","receiptFooter":"Asante","phone":"0700"})");
}

}  // namespace
