#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/data_folder.h"
#include "support/scratch_path.h"

namespace engine {
namespace {

// Sets an environment variable for the test's length, as it was afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The player's folder when no --data-dir is given: on Linux the folder players already have, by the
// XDG rule (SDL's per-user path would take an empty XDG_DATA_HOME for the root).
TEST(DataFolderTest, OnLinuxItIsTheXdgFolderPlayersHave) {
  const std::filesystem::path home = tavrin::test_support::TestScratchPath("tavrin-home");
  std::filesystem::create_directories(home);
  const std::string xdgFolder = (home / "xdg").string();
  const struct {
    const char* xdg;
    std::filesystem::path expected;
  } cases[] = {
      {xdgFolder.c_str(), home / "xdg" / "tavrin"},
      {nullptr, home / ".local" / "share" / "tavrin"},
      {"", home / ".local" / "share" / "tavrin"},
  };
  ScopedEnv homeEnv("HOME", home.c_str());
  for (const auto& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DefaultDataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace engine
