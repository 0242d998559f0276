#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/sqlite_prefs_store.h"
#include "support/scratch_path.h"

namespace engine {
namespace {

class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = tavrin::test_support::TestScratchPath("tavrin-prefs");
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::unique_ptr<SqlitePrefsStore> Open() {
    auto result = SqlitePrefsStore::Open(dir / "prefs.db");
    EXPECT_TRUE(result.store) << result.error;
    return std::move(result.store);
  }
  std::filesystem::path dir;
};

TEST_F(PrefsStoreTest, ValuesByKindWithDefaults) {
  auto store = Open();
  EXPECT_EQ(store->GetInt("missing", 7), 7);
  store->SetInt("n", -42);
  store->SetString("s", "olá; DROP TABLE prefs; --");
  EXPECT_EQ(store->GetInt("n"), -42);
  EXPECT_EQ(store->GetString("s"), "olá; DROP TABLE prefs; --");
  EXPECT_EQ(store->GetString("n", "text default"), "text default") << "an int key read as text";
  EXPECT_EQ(store->GetInt("s", 5), 5) << "a text key read as int";
  EXPECT_TRUE(store->HasKey("n"));
  store->DeleteKey("n");
  EXPECT_FALSE(store->HasKey("n"));
  EXPECT_FALSE(store->HasKey("N")) << "keys are case-sensitive";
}

TEST_F(PrefsStoreTest, SavedWritesSurviveAProcessDeathUnsavedOnesDoNot) {
  {
    auto store = Open();
    store->SetInt("saved", 1);
    store->Save();
    store->SetInt("unsaved", 2);
    // Simulate the process dying: copy the files as they are on disk before the store closes.
    std::filesystem::create_directories(dir / "crash");
    for (const char* name : {"prefs.db", "prefs.db-wal"}) {
      if (std::filesystem::exists(dir / name)) std::filesystem::copy_file(dir / name, dir / "crash" / name);
    }
  }
  auto result = SqlitePrefsStore::Open(dir / "crash" / "prefs.db");
  ASSERT_TRUE(result.store) << result.error;
  EXPECT_EQ(result.store->GetInt("saved"), 1);
  EXPECT_FALSE(result.store->HasKey("unsaved"));
  // A clean close commits what was written since the last save.
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("unsaved"), 2);
}

TEST_F(PrefsStoreTest, SavingUnchangedValuesWritesNothing) {
  auto store = Open();
  store->SetInt("ticket", 3);
  store->SetString("date", "2024-05-15");
  store->Save();
  const auto journalSize = [&] { return std::filesystem::file_size(dir / "prefs.db-wal"); };
  const auto before = journalSize();
  for (int frame = 0; frame < 50; ++frame) {
    store->SetInt("ticket", 3);
    store->SetString("date", "2024-05-15");
    store->Save();
  }
  EXPECT_EQ(journalSize(), before);

  store->SetString("ticket", "3");  // same digits, other kind: a real change
  store->Save();
  EXPECT_GT(journalSize(), before);
  EXPECT_EQ(store->GetString("ticket"), "3");
}

TEST_F(PrefsStoreTest, EntriesAreSortedByKey) {
  auto store = Open();
  store->SetString("b", "two");
  store->SetInt("a", 1);
  const auto entries = store->Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_TRUE(entries[0].isInt);
  EXPECT_EQ(entries[1].textValue, "two");
}

TEST_F(PrefsStoreTest, AFileThatIsNotAStoreIsReportedWithItsPath) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "prefs.db") << "this is not a database, just some text that is long enough";
  auto result = SqlitePrefsStore::Open(dir / "prefs.db");
  EXPECT_FALSE(result.store);
  EXPECT_NE(result.error.find((dir / "prefs.db").string()), std::string::npos) << result.error;
}

TEST_F(PrefsStoreTest, AFolderThatCannotBeCreatedIsReported) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "file") << "x";
  auto result = SqlitePrefsStore::Open(dir / "file" / "sub" / "prefs.db");
  EXPECT_FALSE(result.store);
  EXPECT_NE(result.error.find("cannot create folder"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace engine
