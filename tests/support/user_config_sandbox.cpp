// Compiled into every test program: before main, XDG_CONFIG_HOME is pointed at a fresh temporary folder, so
// that nothing a test runs (the secrets key of saved integration settings, above all) reaches the
// developer's own ~/.config, and the programs the tests start inherit the same folder. The folder goes when
// the test program ends.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TUserConfigSandbox {
 public:
  TUserConfigSandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zevaro-test-config-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();  // better no test at all than one writing into ~/.config
    folder_ = pattern;
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  ~TUserConfigSandbox() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TUserConfigSandbox(const TUserConfigSandbox&) = delete;
  TUserConfigSandbox& operator=(const TUserConfigSandbox&) = delete;

 private:
  std::filesystem::path folder_;
};

const TUserConfigSandbox sandbox;

}  // namespace
