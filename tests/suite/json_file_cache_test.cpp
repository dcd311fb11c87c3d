// The kept copy of a data file read on every request: a change to the file, whichever way it was made, is
// seen on the very next load, and a copy handed out never changes what the next load gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "suite/services/json_file_cache.h"
#include "support/temp_dir.h"

namespace {

class JsonFileCacheTest : public ::testing::Test {
 protected:
  enum class TChange { Save, Rewrite, Delete };

  std::filesystem::path File(const char* name = "zevaro_rbac.json") const { return dir_.Path() / name; }

  // As a hand edit or a restore tool does it: the same file truncated and written again.
  void RewriteInPlace(const std::string& text, const char* name = "zevaro_rbac.json") {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out << text;
  }

  void Apply(TChange change, const std::string& text) {
    switch (change) {
      case TChange::Save: SaveJsonFile(File(), TJson::parse(text)); return;
      case TChange::Rewrite: RewriteInPlace(text); return;
      case TChange::Delete: std::filesystem::remove(File()); return;
    }
  }

  // The loaded object as compact text, or "nothing".
  std::string Load(const char* name = "zevaro_rbac.json") {
    const auto loaded = cache_.LoadObject(File(name));
    return loaded ? loaded->dump() : "nothing";
  }

  TTempDir dir_;
  TJsonFileCache cache_;
};

TEST_F(JsonFileCacheTest, EveryChangeToTheFileIsSeenOnTheNextLoad) {
  struct TStep {
    TChange change;
    const char* text;
    const char* loaded;
  };
  // Each step follows a load of the file as the step before left it, so the cache holds a copy to go stale.
  const TStep steps[] = {
      {TChange::Delete, "", "nothing"},
      {TChange::Save, R"({"enabled":false})", R"({"enabled":false})"},
      {TChange::Save, R"({"enabled":true})", R"({"enabled":true})"},
      {TChange::Save, R"({"enabled":1})", R"({"enabled":1})"},
      {TChange::Save, R"({"enabled":2})", R"({"enabled":2})"},
      {TChange::Rewrite, R"({"v":1})", R"({"v":1})"},
      {TChange::Rewrite, R"({"v":2})", R"({"v":2})"},  // same size
      {TChange::Rewrite, R"({"w":2})", R"({"w":2})"},  // same size
      {TChange::Rewrite, R"({"v":2,"w":30})", R"({"v":2,"w":30})"},
      {TChange::Rewrite, R"({"v":3})", R"({"v":3})"},
      {TChange::Rewrite, R"({"v":3,)", "nothing"},  // damaged, same size
      {TChange::Rewrite, R"({"v":4})", R"({"v":4})"},
      {TChange::Rewrite, "[1,2,3]", "nothing"},
      {TChange::Save, R"({"v":5})", R"({"v":5})"},
      {TChange::Delete, "", "nothing"},
      {TChange::Rewrite, R"({"v":5})", R"({"v":5})"},  // back with the content it had before it was deleted
      {TChange::Save, R"({"v":6})", R"({"v":6})"},
      {TChange::Rewrite, "", "nothing"},
      {TChange::Rewrite, R"({"v":6})", R"({"v":6})"},
  };
  int at = 0;
  for (const TStep& step : steps) {
    Apply(step.change, step.text);
    EXPECT_EQ(Load(), step.loaded) << "step " << at;
    EXPECT_EQ(Load(), step.loaded) << "step " << at << ", loaded again unchanged";
    ++at;
  }
}

TEST_F(JsonFileCacheTest, ACopyHandedOutDoesNotChangeTheNextLoad) {
  SaveJsonFile(File(), TJson{{"enabled", false}, {"users", TJson::array()}});
  auto first = cache_.LoadObject(File());
  ASSERT_TRUE(first.has_value());
  (*first)["enabled"] = true;
  (*first)["users"].push_back("intruder");
  EXPECT_EQ(Load(), R"({"enabled":false,"users":[]})");
}

TEST_F(JsonFileCacheTest, EachFileHasItsOwnCopy) {
  RewriteInPlace(R"({"file":"a"})", "a.json");
  RewriteInPlace(R"({"file":"b"})", "b.json");
  EXPECT_EQ(Load("a.json"), R"({"file":"a"})");
  EXPECT_EQ(Load("b.json"), R"({"file":"b"})");
  EXPECT_EQ(Load("a.json"), R"({"file":"a"})");
  std::filesystem::remove(File("b.json"));
  EXPECT_EQ(Load("b.json"), "nothing");
  EXPECT_EQ(Load("a.json"), R"({"file":"a"})");
}

}  // namespace
