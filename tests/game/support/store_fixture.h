#pragma once
// A fixture for suites that read and write player state: a fresh temporary folder, a real SQLite
// prefs store in it installed as the current store, and a manual wall clock, both in the test's own
// runtime (tests/support/test_main.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/sqlite_prefs_store.h"
#include "engine/time/wall_clock.h"
#include "support/scratch_path.h"

namespace tavrin::test_support {

// The texts of the error lines a capture holds, in order (for ElementsAre).
inline std::vector<std::string> ErrorTexts(const engine::LogCapture& log) {
  std::vector<std::string> texts;
  for (const engine::LogLine& line : log.Lines()) {
    if (line.level == engine::LogLevel::Error) texts.push_back(line.text);
  }
  return texts;
}

class StoreFixture : public ::testing::Test {
 protected:
  // A Wednesday afternoon, far from any month or year end.
  static engine::DateTime DefaultStart() { return engine::DateTime::FromCivil(2024, 5, 15, 14, 30, 0); }

  void SetUp() override {
    dir_ = TestScratchPath("tavrin");
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    clock_ = std::make_shared<engine::ManualClock>(DefaultStart());
    engine::WallClock::Install(clock_);
    store_ = OpenStore(dir_ / "prefs.db");
    engine::PrefsStore::SetCurrent(store_.get());
  }

  void TearDown() override {
    engine::PrefsStore::SetCurrent(nullptr);
    store_.reset();
    std::filesystem::remove_all(dir_);
  }

  static std::unique_ptr<engine::SqlitePrefsStore> OpenStore(const std::filesystem::path& path) {
    auto result = engine::SqlitePrefsStore::Open(path);
    EXPECT_TRUE(result.store) << result.error;
    return std::move(result.store);
  }

  // What a process death would leave: the store files as they are on disk now (the open
  // transaction not committed), opened as a separate store. The current store is left alone.
  std::unique_ptr<engine::SqlitePrefsStore> OpenDiskCopy() {
    const std::filesystem::path copy = dir_ / "disk-copy";
    std::filesystem::remove_all(copy);
    std::filesystem::create_directories(copy);
    for (const char* name : {"prefs.db", "prefs.db-wal"}) {
      if (std::filesystem::exists(dir_ / name)) std::filesystem::copy_file(dir_ / name, copy / name);
    }
    return OpenStore(copy / "prefs.db");
  }

  void SetNow(const engine::DateTime& now) { clock_->Set(now); }
  engine::DateTime Now() const { return clock_->Now(); }

  std::filesystem::path dir_;
  std::shared_ptr<engine::ManualClock> clock_;
  std::unique_ptr<engine::SqlitePrefsStore> store_;
};

}  // namespace tavrin::test_support
