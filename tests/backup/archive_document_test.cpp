// The archive reader that leaves long "dataBase64" texts in place must read every document exactly as the
// plain JSON parser does: the same documents refused, the same values, only those texts kept aside.
#include "suite/backup/archive_document.h"

#include <gtest/gtest.h>

#include <string>

#include "common/json_limits.h"

namespace {

// Long enough to be kept at the threshold the tests use.
constexpr std::size_t kKeptFrom = 12;
const std::string kLong = "QUJDREVGR0hJSktMTU5PUA==";

// The document with each kept text put back as the string it stands for.
TJson Resolved(const TJson& value, const TArchiveDocument& document) {
  if (value.is_binary()) return std::string(document.kept_texts.at(value.get_binary().subtype()));
  if (!value.is_structured()) return value;
  TJson copy = value;
  for (auto& [key, member] : copy.items()) member = Resolved(member, document);
  return copy;
}

struct TDocumentCase {
  const char* what;
  std::string text;
  std::size_t kept;  // how many texts are left in place
};

TEST(ArchiveDocumentTest, ReadsEveryDocumentAsTheJsonParserDoes) {
  const TDocumentCase cases[] = {
      {"archive", R"({"magic":"M","files":[{"name":"a.db","dataBase64":")" + kLong + R"("},{"name":"b.json",)"
                  R"("dataBase64":"c2hvcnQ="}]})", 1},
      {"spaces around", " {\r\n \"dataBase64\" :\t\"" + kLong + "\" , \"x\" : 1 } ", 1},
      {"escape in the text", R"({"dataBase64":"QUJD\/REVGR0hJSktM"})", 0},
      {"long text of another member", R"({"note":")" + kLong + R"(","dataBase64":")" + kLong + R"("})", 1},
      {"long key", R"({")" + kLong + R"(":")" + kLong + R"("})", 0},
      {"long text in an array under the key", R"({"dataBase64":[")" + kLong + R"("]})", 0},
      {"duplicate key", R"({"dataBase64":")" + kLong + R"(","dataBase64":"x)" + kLong + R"("})", 2},
      {"quotes and escapes before", R"({"a":"say \"hi\" \\","dataBase64":")" + kLong + R"("})", 1},
      {"not JSON after the text", R"({"dataBase64":")" + kLong + R"(" "x":1})", 0},
      {"text used as a key", R"({"a":")" + kLong + R"(":1})", 0},
      {"unterminated", R"({"dataBase64":")" + kLong, 0},
      {"control character", "{\"dataBase64\":\"" + kLong + "\x01\"}", 0},
      {"invalid UTF-8", "{\"dataBase64\":\"" + kLong + "\xC3\x28\"}", 0},
      {"too deep", R"({"a":[[[[{"dataBase64":")" + kLong + R"("}]]]]})", 0},
      {"empty", "", 0},
  };
  for (const TDocumentCase& c : cases) {
    const auto expected = ParseJsonWithinDepth(c.text, 4);
    const auto document = ParseArchiveDocument(c.text, 4, kKeptFrom);
    ASSERT_EQ(document.has_value(), expected.has_value()) << c.what;
    if (!document) continue;
    EXPECT_EQ(document->kept_texts.size(), c.kept) << c.what;
    EXPECT_EQ(Resolved(document->root, *document), *expected) << c.what;
  }
}

TEST(ArchiveDocumentTest, GivesEachEntrysDataWhereverItIsKept) {
  const std::string text = R"({"files":[{"dataBase64":")" + kLong + R"("},{"dataBase64":"c2hvcnQ="},{"dataBase64":1},)"
                           R"({"name":"x"},{"dataBase64":"QUJD\/REVGR0hJSktM"}]})";
  const auto document = ParseArchiveDocument(text, 8, kKeptFrom);
  ASSERT_TRUE(document);
  const TJson& files = document->root["files"];
  EXPECT_EQ(document->DataText(files[0]), kLong);
  EXPECT_EQ(document->kept_texts[0].data(), text.data() + text.find(kLong));  // pointed at, not copied
  EXPECT_EQ(document->DataText(files[1]), "c2hvcnQ=");
  EXPECT_EQ(document->DataText(files[2]), "");
  EXPECT_EQ(document->DataText(files[3]), "");
  EXPECT_EQ(document->DataText(files[4]), "QUJD/REVGR0hJSktM");
}

}  // namespace
