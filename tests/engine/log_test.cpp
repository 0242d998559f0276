/*
 * Writes lines through a FileLogSink into a scratch folder and compares the resulting files byte
 * for byte. A manual clock, installed before each test, fixes the time stamps and with them the
 * line lengths the size limits rely on. The sinks live in inner scopes, so they are closed before
 * the final reads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/log.h"
#include "engine/res/resources.h"
#include "engine/time/wall_clock.h"
#include "support/scratch_path.h"

namespace engine {
namespace {

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing the folder first keeps files of an interrupted run from being counted or appended
    // to.
    dir_ = tavrin::test_support::TestScratchPath("tavrin-log");
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    WallClock::Install(clock_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The placeholder tells an absent file from an empty one.
  std::string Read(const std::string& name) const { return ReadFileText(dir_ / name).value_or("<missing>"); }

  std::filesystem::path dir_;
  // Shared with WallClock, so advancing it here changes the time the sink writes.
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>(DateTime::FromCivil(2024, 5, 15, 14, 30, 0));
};

TEST_F(LogFile, EachLineStartsWithTheClockTimeAndTheLevel) {
  {
    FileLogSink sink(dir_ / "tavrin.log");
    sink.Write(LogLevel::Info, "Loading finished at frame 12");
    // 61 seconds move both minute and second: 14:30:00 becomes 14:31:01.
    clock_->Advance(61);
    sink.Write(LogLevel::Warning, "slow");
    sink.Write(LogLevel::Error, "Script Error : x");
  }
  EXPECT_EQ(Read("tavrin.log"),
            "2024-05-15 14:30:00 [info] Loading finished at frame 12\n"
            "2024-05-15 14:31:01 [warning] slow\n"
            "2024-05-15 14:31:01 [error] Script Error : x\n");
}

TEST_F(LogFile, PastTheLimitTheFileMovesAsideKeepingOnePrevious) {
  // Each line is 34 bytes: three fit in 110, a fourth starts a new file.
  const std::string first = "2024-05-15 14:30:00 [info] line ";
  {
    FileLogSink sink(dir_ / "tavrin.log", 110);
    for (int i = 1; i <= 3; ++i) sink.Write(LogLevel::Info, "line " + std::to_string(i));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "tavrin.log.1"));
    for (int i = 4; i <= 7; ++i) sink.Write(LogLevel::Info, "line " + std::to_string(i));
  }
  EXPECT_EQ(Read("tavrin.log.1"), first + "4\n" + first + "5\n" + first + "6\n") << "the older file is replaced";
  EXPECT_EQ(Read("tavrin.log"), first + "7\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "tavrin.log.2"));
  // A later run counts what the file already holds.
  {
    FileLogSink sink(dir_ / "tavrin.log", 110);
    sink.Write(LogLevel::Info, "line 8");
    sink.Write(LogLevel::Info, "line 9");
    sink.Write(LogLevel::Info, "line 0");
  }
  EXPECT_EQ(Read("tavrin.log.1"), first + "7\n" + first + "8\n" + first + "9\n");
  EXPECT_EQ(Read("tavrin.log"), first + "0\n");
}

// The line takes 60 bytes against a limit of 10, so no file could ever hold it within the limit;
// it must be neither dropped nor cut.
TEST_F(LogFile, ALineLongerThanTheLimitIsStillWritten) {
  {
    FileLogSink sink(dir_ / "tavrin.log", 10);
    sink.Write(LogLevel::Info, "a line far longer than ten bytes");
  }
  EXPECT_EQ(Read("tavrin.log"), "2024-05-15 14:30:00 [info] a line far longer than ten bytes\n");
}

}  // namespace
}  // namespace engine
