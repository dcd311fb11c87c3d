#include "host/webview_launch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/file_reading.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A runtime folder with, optionally, a web-view library copied into it.
class WebViewFolder : public testing::Test {
 protected:
  // The closing slash matters: the expected records join file names such as "ui/app-icon.ico"
  // directly to this text.
  std::string Folder() const { return temp_.Path().string() + "/"; }
  void InstallLibrary(const char* built_library) {
    fs::copy_file(built_library, temp_.Path() / kWebViewLibraryName);
  }
  void SetResult(int result) { std::ofstream(temp_.Path() / "webview_result") << result; }
  std::string RecordedCall() const { return ReadWholeFile(temp_.Path() / "webview_call.txt"); }

  TTempDir temp_;
};

TEST_F(WebViewFolder, HandsTheSixArgumentsToTheEntry) {
  InstallLibrary(FAKE_WEBVIEW_LIBRARY);
  fs::create_directories(temp_.Path() / "ui");
  std::ofstream(temp_.Path() / "ui" / "app-icon.ico") << "icon";
  EXPECT_TRUE(TryRunWebView(Folder(), Folder(), "Zevaro Fit \u2014 Club", "http://127.0.0.1:19028/", 1380, 860));
  EXPECT_EQ(RecordedCall(), "Zevaro Fit \u2014 Club\nhttp://127.0.0.1:19028/\n1380\n860\n" + Folder() + "\n" +
                                Folder() + "ui/app-icon.ico\n");
}

// An installed program: the library and its icon where the program lies, the folder it writes elsewhere.
TEST_F(WebViewFolder, LoadsFromTheProgramFolderAndHandsOverTheDataFolder) {
  InstallLibrary(FAKE_WEBVIEW_LIBRARY);
  // The icon lies beside the library here, not in ui as in the test above, and still has to be
  // found.
  std::ofstream(temp_.Path() / "club.ico") << "icon";
  TTempDir data;
  const std::string data_dir = data.Path().string() + "/";
  EXPECT_TRUE(TryRunWebView(Folder(), data_dir, "t", "u", 1, 2));
  EXPECT_EQ(ReadWholeFile(data.Path() / "webview_call.txt"),
            "t\nu\n1\n2\n" + data_dir + "\n" + Folder() + "club.ico\n");
  // With two different folders, this shows that the data folder was handed over and not the
  // program's.
  EXPECT_FALSE(fs::exists(temp_.Path() / "webview_call.txt"));
}

TEST_F(WebViewFolder, PassesAnEmptyIconPathWhenThereIsNoIcon) {
  InstallLibrary(FAKE_WEBVIEW_LIBRARY);
  EXPECT_TRUE(TryRunWebView(Folder(), Folder(), "t", "u", 1, 2));
  // The first of the two last newlines ends the folder's line, the second an empty icon line.
  EXPECT_EQ(RecordedCall(), "t\nu\n1\n2\n" + Folder() + "\n\n");
}

TEST_F(WebViewFolder, OnlyResultOneMeansTheWindowRan) {
  InstallLibrary(FAKE_WEBVIEW_LIBRARY);
  // 2 and -1 are there because a plain non-zero check would take them for success.
  for (const int result : {0, 2, -1}) {
    SetResult(result);
    EXPECT_FALSE(TryRunWebView(Folder(), Folder(), "t", "u", 1380, 860)) << result;
  }
  SetResult(1);
  EXPECT_TRUE(TryRunWebView(Folder(), Folder(), "t", "u", 1380, 860));
}

TEST_F(WebViewFolder, MissingLibraryIsFalse) {
  EXPECT_FALSE(TryRunWebView(Folder(), Folder(), "t", "u", 1380, 860));
}

TEST_F(WebViewFolder, FileThatIsNoLibraryIsFalse) {
  // The file exists under the right name, so the false answer has to come from the failed load.
  std::ofstream(temp_.Path() / kWebViewLibraryName) << "not a shared library";
  EXPECT_FALSE(TryRunWebView(Folder(), Folder(), "t", "u", 1380, 860));
}

TEST_F(WebViewFolder, LibraryWithoutTheEntryIsFalse) {
  InstallLibrary(FAKE_WEBVIEW_WITHOUT_ENTRY_LIBRARY);
  EXPECT_FALSE(TryRunWebView(Folder(), Folder(), "t", "u", 1380, 860));
}

}  // namespace
