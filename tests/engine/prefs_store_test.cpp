#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/log.h"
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
  // Runs SQL on the file through a connection of its own, as another program would.
  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  std::vector<std::filesystem::path> AsideFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& file : std::filesystem::directory_iterator(dir)) {
      if (file.path().filename().string().rfind("prefs.db.damaged-", 0) == 0) files.push_back(file.path());
    }
    return files;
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
  const std::int64_t commits = store->Commits();
  for (int frame = 0; frame < 50; ++frame) {
    store->SetInt("ticket", 3);
    store->SetString("date", "2024-05-15");
    store->DeleteKey("never written");
    store->Save();
  }
  EXPECT_EQ(journalSize(), before);
  EXPECT_EQ(store->Commits(), commits);

  store->SetString("ticket", "3");  // same digits, other kind: a real change
  store->Save();
  EXPECT_GT(journalSize(), before);
  EXPECT_EQ(store->GetString("ticket"), "3");
}

// A held stretch (a frame) takes every save it asks for in one commit when it ends; until then
// the writes read back but are not on disk, and what waits for them to be durable waits too.
TEST_F(PrefsStoreTest, HeldSavesLandInOneCommitAndWhatWaitsForThemFollows) {
  auto store = Open();
  const std::int64_t commits = store->Commits();
  std::vector<std::string> landed;
  store->HoldSaves();
  store->SetInt("cash", 150);
  store->Save();
  store->WhenSaved([&] { landed.push_back("cash"); });
  store->SetInt("gold", 40);
  store->Save();
  store->WhenSaved([&] { landed.push_back("gold"); });
  EXPECT_EQ(store->GetInt("cash"), 150);
  EXPECT_TRUE(landed.empty());
  EXPECT_EQ(store->Commits(), commits);
  EXPECT_TRUE(SqlitePrefsStore::Inspect(dir / "prefs.db").entries.empty()) << "nothing on disk while held";
  store->ReleaseSaves();
  EXPECT_EQ(store->Commits(), commits + 1);
  EXPECT_EQ(landed, (std::vector<std::string>{"cash", "gold"}));
  EXPECT_EQ(SqlitePrefsStore::Inspect(dir / "prefs.db").entries.size(), 2u);

  // A held stretch that asks for no save leaves an unsaved write for the next save, as outside one.
  store->HoldSaves();
  store->SetInt("ticket", 7);
  store->ReleaseSaves();
  EXPECT_EQ(store->Commits(), commits + 1);
  bool ran = false;
  store->WhenSaved([&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_TRUE(store->Save());
  EXPECT_TRUE(ran);
}

// A journal record lands in the commit of the writes before it: on disk there is either both or
// neither, a save that fails keeps the record for the next one, and the newest records are kept.
TEST_F(PrefsStoreTest, JournalRecordsLandWithTheirWrites) {
  auto store = Open();
  store->SetInt("cash", 120);
  store->Journal({"Cash", 120, 120});
  const auto onDisk = [&] { return SqlitePrefsStore::Inspect(dir / "prefs.db"); };
  EXPECT_TRUE(onDisk().journal.empty());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture log;
  EXPECT_FALSE(store->Save());
  EXPECT_TRUE(onDisk().journal.empty());
  EXPECT_TRUE(onDisk().entries.empty());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store->SetInt("cash", 100);
  store->Journal({"Cash", -20, 100});
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(onDisk().journal, (std::vector<PrefsStore::JournalRecord>{{"Cash", 120, 120}, {"Cash", -20, 100}}));
  EXPECT_EQ(onDisk().entries.at(0).intValue, 100);

  store->HoldSaves();
  for (std::int64_t n = 1; n <= SqlitePrefsStore::kJournalRecords; ++n) store->Journal({"Gold", 1, n});
  store->ReleaseSaves();
  ASSERT_TRUE(store->Save());
  const auto kept = onDisk().journal;
  ASSERT_EQ(static_cast<std::int64_t>(kept.size()), SqlitePrefsStore::kJournalRecords);
  EXPECT_EQ(kept.front(), (PrefsStore::JournalRecord{"Gold", 1, 1}));
  EXPECT_EQ(kept.back().after, SqlitePrefsStore::kJournalRecords);
  // The records' numbers go on past the ones trimmed: the two Cash records went, and 3 is the first kept.
  const auto seq = onDisk().journalSeq;
  ASSERT_EQ(seq.size(), kept.size());
  EXPECT_EQ(seq.front(), 3);
  EXPECT_EQ(seq.back(), SqlitePrefsStore::kJournalRecords + 2);
}

// Another program holds the whole file for a moment as the store opens (a reader recovering the
// journal a killed run left): the store waits for it and opens on the file, not in memory.
TEST_F(PrefsStoreTest, OpeningWaitsForAnotherProgramThatHoldsTheFile) {
  Open()->SetInt("gold", 7);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  });
  auto result = SqlitePrefsStore::Open(dir / "prefs.db");
  release.join();
  ASSERT_TRUE(result.store) << result.error;
  EXPECT_FALSE(result.store->InMemory()) << result.notice;
  EXPECT_EQ(result.notice, "");
  EXPECT_EQ(result.store->GetInt("gold"), 7);
}

// Another process writes to a store kept in the rollback journal mode (made by an older build or
// another tool) for longer than a save waits: the switch to WAL cannot be made at open, yet the
// store is busy, not read-only. The game plays on the file and its save lands once the other lets go.
TEST_F(PrefsStoreTest, AStoreAnotherProcessWritesLongerThanTheWaitOpensOnTheFile) {
  {
    auto store = Open();
    store->SetInt("gold", 7);
    ASSERT_TRUE(store->Save());
  }
  Sql("PRAGMA journal_mode=DELETE;");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    sqlite3* db = nullptr;
    const bool held = sqlite3_open((dir / "prefs.db").c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES ('other', 1);", nullptr,
                                   nullptr, nullptr) == SQLITE_OK;
    const char byte = held ? 'y' : 'n';
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(SqlitePrefsStore::kBusyMilliseconds * 5 / 2));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y') << "the other process could not take the file";
  auto result = SqlitePrefsStore::Open(dir / "prefs.db");
  ASSERT_TRUE(result.store) << result.error;
  EXPECT_FALSE(result.store->InMemory()) << result.notice;
  EXPECT_EQ(result.store->GetInt("gold"), 7);
  waitpid(writer, nullptr, 0);
  result.store->SetInt("gold", 8);
  EXPECT_TRUE(result.store->Save());
  result.store.reset();
  const auto stored = SqlitePrefsStore::Inspect(dir / "prefs.db");
  ASSERT_EQ(stored.entries.size(), 2u);
  EXPECT_EQ(stored.entries.at(0).intValue, 8);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* mode = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr);
  ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal") << "the save made the switch";
  sqlite3_finalize(mode);
  sqlite3_close(db);
}

// A store that plays in memory keeps nothing: nothing that waits for a durable save ever runs.
TEST_F(PrefsStoreTest, AStoreInMemoryVouchesForNothing) {
  // No file can be created there, whoever runs the test.
  auto result = SqlitePrefsStore::Open("/proc/self/prefs.db");
  ASSERT_TRUE(result.store) << result.error;
  ASSERT_TRUE(result.store->InMemory());
  bool ran = false;
  result.store->SetInt("cash", 5);
  result.store->WhenSaved([&] { ran = true; });
  EXPECT_TRUE(result.store->Save());
  result.store->WhenSaved([&] { ran = true; });
  EXPECT_FALSE(ran);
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

TEST_F(PrefsStoreTest, AFolderThatCannotBeCreatedIsReported) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "file") << "x";
  auto result = SqlitePrefsStore::Open(dir / "file" / "sub" / "prefs.db");
  EXPECT_FALSE(result.store);
  EXPECT_NE(result.error.find("cannot create folder"), std::string::npos) << result.error;
}


std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Overwrite(const std::filesystem::path& file, std::uintmax_t offset, const std::string& bytes) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(offset));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct DamageCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> damage;
  std::size_t minimumKept;  // of the 400 rows written
};

// Each damage leaves the store opening with one line that names the file and where the old one went,
// the old file kept whole beside it, and the rows that still read copied over.
TEST_F(PrefsStoreTest, ADamagedFileIsMovedAsideAndWhatReadsIsSalvaged) {
  const std::vector<DamageCase> cases = {
      {"emptied", [](const auto& file) { std::filesystem::resize_file(file, 0); }, 0},
      {"cut to one byte", [](const auto& file) { std::filesystem::resize_file(file, 1); }, 0},
      {"cut mid-file", [](const auto& file) { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2); }, 0},
      {"garbage over the header", [](const auto& file) { Overwrite(file, 0, std::string(100, 'x')); }, 0},
      // A leaf page in the middle of the table: the rows before and after it still read.
      {"a damaged page", [](const auto& file) { Overwrite(file, 4096 * 5 + 8, std::string(600, '\xff')); }, 300},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    {
      auto store = Open();
      for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(1000 + i), std::string(30, 'v'));
      store->SetInt("key1000", 7);
      ASSERT_TRUE(store->Save());
    }
    c.damage(dir / "prefs.db");
    const std::string damagedBytes = ReadBytes(dir / "prefs.db");

    auto result = SqlitePrefsStore::Open(dir / "prefs.db");
    ASSERT_TRUE(result.store) << result.error;
    const std::vector<std::filesystem::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damagedBytes) << "the damaged file is kept as it was";
    EXPECT_NE(result.notice.find((dir / "prefs.db").string() + " is damaged"), std::string::npos) << result.notice;
    EXPECT_NE(result.notice.find("moved aside as " + aside[0].string()), std::string::npos) << result.notice;
    EXPECT_EQ(result.notice.find('\n'), std::string::npos) << "one line";
    const std::size_t kept = result.store->Entries().size();
    EXPECT_GE(kept, c.minimumKept);
    if (c.minimumKept > 0) {
      EXPECT_NE(result.notice.find(std::to_string(kept) + " values"), std::string::npos);
    }

    // The fresh store works and passes its check on the next open.
    result.store->SetInt("after", 1);
    EXPECT_TRUE(result.store->Save());
    result.store.reset();
    auto reopened = SqlitePrefsStore::Open(dir / "prefs.db");
    ASSERT_TRUE(reopened.store);
    EXPECT_EQ(reopened.notice, "");
    EXPECT_EQ(reopened.store->GetInt("after"), 1);
  }
}

TEST_F(PrefsStoreTest, InspectingReadsWithoutCreatingOrMending) {
  EXPECT_FALSE(SqlitePrefsStore::Inspect(dir / "prefs.db").found);
  EXPECT_FALSE(std::filesystem::exists(dir));
  {
    auto store = Open();
    store->SetInt("a", 1);
  }
  auto healthy = SqlitePrefsStore::Inspect(dir / "prefs.db");
  EXPECT_TRUE(healthy.found);
  EXPECT_EQ(healthy.fault, "");
  ASSERT_EQ(healthy.entries.size(), 1u);
  Overwrite(dir / "prefs.db", 0, std::string(100, 'x'));
  auto damaged = SqlitePrefsStore::Inspect(dir / "prefs.db");
  EXPECT_NE(damaged.fault.find("is damaged"), std::string::npos);
  EXPECT_TRUE(AsideFiles().empty());
}

// Another program commits between two saves: the store neither fails nor loses its own writes, and
// it reads what the other wrote.
TEST_F(PrefsStoreTest, AnotherWriterBetweenSavesLosesNothing) {
  auto store = Open();
  store->SetInt("bee", 1);
  ASSERT_TRUE(store->Save());
  for (int round = 0; round < 3; ++round) {
    Sql("INSERT OR REPLACE INTO prefs VALUES ('tool', " + std::to_string(round) + ")");
    store->SetInt("bee", round + 2);
    EXPECT_TRUE(store->Save()) << store->SaveFailure();
    EXPECT_EQ(store->GetInt("tool"), round);
  }
  store.reset();
  EXPECT_EQ(Open()->GetInt("bee"), 4);
}

// Another program holds the write lock for a moment, as a short commit of its own does: the save
// waits for it and lands, with nothing logged.
TEST_F(PrefsStoreTest, ASaveWaitsForAShortCommitOfAnotherProgram) {
  auto store = Open();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  LogCapture log;
  store->SetInt("cash", 100);
  const bool saved = store->Save();
  release.join();
  sqlite3_close(other);
  EXPECT_TRUE(saved) << store->SaveFailure();
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  store.reset();
  EXPECT_EQ(Open()->GetInt("cash"), 100);
}

// A save that cannot get the store is logged once with its cause, keeps its writes, and lands them
// with the next save that can.
TEST_F(PrefsStoreTest, AFailedSaveIsReportedOnceAndRetried) {
  auto store = Open();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture log;
  store->SetInt("cash", 100);
  EXPECT_FALSE(store->Save());
  store->SetInt("gold", 5);
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(store->GetInt("cash"), 100) << "an unsaved write still reads";
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_NE(log.Lines()[0].text.find("database is locked"), std::string::npos) << log.Lines()[0].text;
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(store->SaveFailure(), "");
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("cash"), 100);
  EXPECT_EQ(reopened->GetInt("gold"), 5);
}

// Values no game wrote, or of another kind than the game reads, read as the default, with one line
// per key however often they are read.
TEST_F(PrefsStoreTest, ValuesBeyondWhatTheGameWritesReadAsDamaged) {
  Open().reset();
  Sql("INSERT INTO prefs VALUES ('wrapsToMinusOne', 4294967295), ('wrapsToZero', 1099511627776),"
      "('low', -2147483649), ('edge', 2147483647), ('huge', zeroblob(300000) || ''), ('fine', 'x'),"
      "('textGold', 'abc'), ('numberName', 5)");
  Sql("UPDATE prefs SET value = CAST(printf('%.*c', 300000, 'a') AS TEXT) WHERE key = 'huge'");
  auto store = Open();
  LogCapture log;
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(store->GetInt("wrapsToMinusOne", 9), 9);
    EXPECT_EQ(store->GetInt("wrapsToZero", 9), 9);
    EXPECT_EQ(store->GetInt("low", 9), 9);
    EXPECT_EQ(store->GetInt("edge"), 2147483647);
    EXPECT_EQ(store->GetString("huge", "d"), "d");
    EXPECT_EQ(store->GetString("fine"), "x");
    // Of the wrong kind, as `prefs set KEY text abc` can store it.
    EXPECT_EQ(store->GetInt("textGold", 9), 9);
    EXPECT_EQ(store->GetString("numberName", "d"), "d");
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 6u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Read textGold Error : stored as text, not as a number; read as 9. (" +
                                            (dir / "prefs.db").string() + ")"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Read wrapsToMinusOne Error : stored number 4294967295 does not fit in "
                                            "32 bits; read as 9. (" + (dir / "prefs.db").string() + ")"));
  // A new value written over a damaged one reads again.
  store->SetInt("wrapsToZero", 3);
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(store->GetInt("wrapsToZero"), 3);
}
}  // namespace
}  // namespace engine
