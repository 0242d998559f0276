// The cost of the store behind the savers: one saver write with its save, the wheel tickets' read
// that the menu makes every frame, one lucky-draw record read-change-save cycle, and a bare SQLite
// upsert and commit with the same journal settings, so the overhead of the savers and the JSON
// record shows against the floor that SQLite itself sets.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/prefs_store.h"
#include "engine/platform/sqlite_prefs_store.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/ld_save.h"
#include "game/core/savers/wheel_saver.h"

namespace {

std::filesystem::path FreshFolder(const char* name) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tavrin-bench-" + std::string(name));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A real store in a temporary folder, installed as the current store while it lives.
class BenchStore {
 public:
  explicit BenchStore(const char* name) : dir_(FreshFolder(name)) {
    store_ = engine::SqlitePrefsStore::Open(dir_ / "prefs.db").store;
    engine::PrefsStore::SetCurrent(store_.get());
  }
  ~BenchStore() {
    store_.reset();
    std::filesystem::remove_all(dir_);
  }
  bool Ok() const { return store_ != nullptr; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::SqlitePrefsStore> store_;
};

void BM_SaverWriteWithSave(benchmark::State& state) {
  BenchStore store("saver");
  if (!store.Ok()) return state.SkipWithError("cannot open the store");
  std::int32_t cash = 0;
  for (auto _ : state) tavrin::RewardSaver::Cash(++cash);
}
BENCHMARK(BM_SaverWriteWithSave);

// The read the menu makes every frame: the wheel tickets with their daily refill applied.
void BM_SaverWheelTicketsRead(benchmark::State& state) {
  BenchStore store("wheel");
  if (!store.Ok()) return state.SkipWithError("cannot open the store");
  for (auto _ : state) benchmark::DoNotOptimize(tavrin::WheelSaver::WheelTickets());
}
BENCHMARK(BM_SaverWheelTicketsRead);

void BM_LuckyDrawRecordCycle(benchmark::State& state) {
  BenchStore store("ld");
  if (!store.Ok()) return state.SkipWithError("cannot open the store");
  // A record the size the task lists give it in play: six ticket tasks and five piece tasks.
  tavrin::LD_Data seed = tavrin::LD_Save::Get_LD_Data();
  seed.MoreTimesTask.resize(6);
  seed.MoreDebrisTask.resize(5);
  tavrin::LD_Save::Save_LD_Data(seed);
  for (auto _ : state) {
    tavrin::LD_Data data = tavrin::LD_Save::Get_LD_Data();
    ++data.Ticket;
    tavrin::LD_Save::Save_LD_Data(data);
  }
}
BENCHMARK(BM_LuckyDrawRecordCycle);

void BM_BareSqliteUpsertCommit(benchmark::State& state) {
  const std::filesystem::path dir = FreshFolder("sqlite");
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  const bool ok =
      sqlite3_open((dir / "bare.db").c_str(), &db) == SQLITE_OK &&
      sqlite3_exec(db,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                   "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;",
                   nullptr, nullptr, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db,
                         "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         -1, &upsert, nullptr) == SQLITE_OK;
  if (!ok) state.SkipWithError("cannot set up the bare database");
  std::int64_t value = 0;
  // After SkipWithError the loop body does not run.
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_bind_text(upsert, 1, "Tavrin_Cash", -1, SQLITE_STATIC);
    sqlite3_bind_int64(upsert, 2, ++value);
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BareSqliteUpsertCommit);

}  // namespace

BENCHMARK_MAIN();
