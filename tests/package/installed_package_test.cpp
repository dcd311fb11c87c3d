// The built .deb unpacked into a temporary root: what it installs and declares, and the installed program
// run from there, headless, by a user who cannot write to its folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/file_reading.h"
#include "host/local_server_probe.h"
#include "host/program_fixture.h"
#include "platform/child_process.h"
#include "suite/services/suite_version.h"

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds kExitTimeout{30000};
// The account the installed program runs as when the tests run as root, who may write anywhere.
constexpr uid_t kNobody = 65534;

// The package of this version: a build folder keeps the packages of earlier versions beside it.
fs::path BuiltPackage() {
  // The closing underscore keeps longer versions out: for 1.2 the prefix "zevaro-fit_1.2_" does
  // not match a file that starts with "zevaro-fit_1.20_".
  const std::string prefix = std::string("zevaro-fit_") + kSuiteVersion + "_";
  for (const auto& entry : fs::directory_iterator(DEB_PACKAGE_FOLDER)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && entry.path().extension() == ".deb") return entry.path();
  }
  // An empty path means no match, which SetUp turns into a failure.
  return {};
}

// A failing tool is recorded as a test failure, but the caller still gets the output and goes on.
// argv needs at least two entries, because the message reads argv[1].
std::string RunTool(const std::vector<std::string>& argv) {
  const TChildProcessResult result = RunChildProcess(argv, 60000);
  EXPECT_EQ(result.exit_code, 0) << argv[0] << " " << argv[1] << ": " << result.output;
  return result.output;
}

// Sets the mode to exactly 0755, replacing what was there, so another account can pass through the
// folder and list it.
void OpenToOthers(const fs::path& folder) {
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

// Read-only for everyone, as a package's folders are for the users of the machine, or writable again for
// the clean-up.
void SetFoldersWritable(const fs::path& folder, bool writable) {
  // Taking away clears all three write bits, while giving back restores only the owner's, which is
  // enough to delete the contents.
  const fs::perms write = writable ? fs::perms::owner_write
                                   : fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  const fs::perm_options change = writable ? fs::perm_options::add : fs::perm_options::remove;
  // The recursive walk does not yield the starting folder itself, so it is changed separately.
  fs::permissions(folder, write, change);
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Links are left out because changing permissions follows them to their target. Files keep
    // their mode: creating or deleting an entry depends on the folder's write bit.
    if (entry.is_directory() && !entry.is_symlink()) fs::permissions(entry.path(), write, change);
  }
}

class InstalledPackageTest : public ProgramTest {
 protected:
  void SetUp() override {
    package_ = BuiltPackage();
    ASSERT_FALSE(package_.empty()) << "no .deb of version " << kSuiteVersion << " in " << DEB_PACKAGE_FOLDER;
    root_ = temp_.Path() / "root";
    RunTool({"dpkg-deb", "-x", package_.string(), root_.string()});
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when nothing may have been unpacked, hence the
    // check.
    if (fs::exists(root_ / "usr")) SetFoldersWritable(root_ / "usr", true);
  }
  fs::path Installed(const std::string& path) const { return root_ / path; }

  fs::path package_;
  fs::path root_;
};

TEST_F(InstalledPackageTest, InstallsTheProgramItsFilesAndALauncher) {
  for (const char* file : {"usr/lib/zevaro-fit/zevaro-fit", "usr/lib/zevaro-fit/libzevaro_webview.so",
                           "usr/lib/zevaro-fit/ui/index.html", "usr/lib/zevaro-fit/ui/fontawesome.ttf",
                           "usr/lib/zevaro-fit/ui/app-icon.png", "usr/share/applications/zevaro-fit.desktop",
                           "usr/share/icons/hicolor/256x256/apps/zevaro-fit.png",
                           "usr/share/icons/hicolor/scalable/apps/zevaro-fit.svg"}) {
    EXPECT_TRUE(fs::is_regular_file(Installed(file))) << file;
  }
  // A relative link stays inside the temporary root. An absolute one would lead to the machine's
  // own /usr/lib.
  EXPECT_EQ(fs::read_symlink(Installed("usr/bin/zevaro-fit")), "../lib/zevaro-fit/zevaro-fit");

  const std::string launcher = ReadWholeFile(Installed("usr/share/applications/zevaro-fit.desktop"));
  // The newline in each text rules out anything after the value, such as an argument behind
  // "Exec=zevaro-fit".
  for (const char* line : {"Type=Application\n", "Name=Zevaro Fit\n", "Exec=zevaro-fit\n", "Icon=zevaro-fit\n",
                           "Terminal=false\n", "StartupWMClass=zevaro-fit\n"}) {
    EXPECT_NE(launcher.find(line), std::string::npos) << line;
  }
  // apt compares this with the installed one; the program's update check compares its own.
  EXPECT_EQ(RunTool({"dpkg-deb", "--field", package_.string(), "Version"}), std::string(kSuiteVersion) + "\n");
  const std::string depends = RunTool({"dpkg-deb", "--field", package_.string(), "Depends"});
  for (const char* library : {"libgtk-3-0", "libwebkit2gtk-4.1-0", "libsqlite3-0", "libcurl4"}) {
    EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
  }
}

TEST_F(InstalledPackageTest, InstalledProgramKeepsItsDataInTheXdgDataFolder) {
  // Done even when the tests do not run as root, since the unpacked folders then belong to the
  // very user who starts the program.
  SetFoldersWritable(Installed("usr"), false);
  // Opens root_ and each folder above it up to the temporary one: for /tmp/x/root that is
  // /tmp/x/root and /tmp/x, but not /tmp. The usr folder below stays read-only.
  for (fs::path folder = root_; folder != temp_.Path().parent_path(); folder = folder.parent_path()) {
    OpenToOthers(folder);
  }
  const fs::path data_home = temp_.Path() / "xdg-data";
  const fs::path config_home = temp_.Path() / "xdg-config";
  const fs::path home = temp_.Path() / "home";
  std::vector<std::string> command;
  for (const fs::path& folder : {data_home, config_home, home}) {
    fs::create_directories(folder);
    // Only root can give folders away, and it has to, or the other account could not write its
    // data there.
    if (geteuid() == 0) {
      ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
    }
  }
  // Permission bits do not hold root back, so as root the program is started through setpriv under
  // the other account. Otherwise it is started directly.
  if (geteuid() == 0) {
    command = {"setpriv", "--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody),
               "--clear-groups", "--"};
  }
  command.push_back(Installed("usr/bin/zevaro-fit").string());
  // The first word of the command is the executable, either setpriv or the program's own path, and
  // the rest go in front of the program's options.
  TProgramLaunch launch{{}, {"XDG_DATA_HOME=" + data_home.string(), "XDG_CONFIG_HOME=" + config_home.string(),
                             "HOME=" + home.string()}, "", command.front()};
  launch.args.assign(command.begin() + 1, command.end());
  for (const std::string& arg : {std::string("--headless"), std::string("--port"), std::to_string(port_),
                                 std::string("--bind"), std::string("127.0.0.1")}) {
    launch.args.push_back(arg);
  }
  auto program = Launch(launch);
  const std::string url = WaitForListening(*program);
  ASSERT_EQ(url, LocalUrl("127.0.0.1", port_)) << program->Stderr();

  const THttpAnswer page = HttpGet(url, "");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, ReadWholeFile(Installed("usr/lib/zevaro-fit/ui/index.html")));
  // Changes a setting so that the program has something to store before it is stopped.
  EXPECT_EQ(HttpPost(url, "api/settings", R"({"tagline":"Installed"})").status, 200);
  // setpriv replaces itself with the program, so the process number is the program's and the
  // signal reaches it.
  program->Signal(SIGTERM);
  // An empty result also fails the comparison, so a program that hangs or dies from the signal
  // does not pass.
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 0) << program->Stderr();

  EXPECT_TRUE(fs::is_regular_file(data_home / "zevaro-fit" / "data" / "gym_fit.sqlite3"));
  EXPECT_TRUE(fs::is_directory(data_home / "zevaro-fit" / "backups"));
  EXPECT_FALSE(fs::exists(Installed("usr/lib/zevaro-fit/data")));
}

}  // namespace
