#pragma once
// What a simulation run leaves in its folder, and reading it back: the record of what was run
// (run.json), the per-day table (days.csv), the per-player table (players.csv) and the summary, all
// in the player's units (dollars with cents, whole gold). A run split into shards and merged writes
// the same tables and summary as the run played on one machine.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/sim_bot.h"

namespace tavrin::app {

// What a run played: enough to tell two runs apart and to run one again.
struct RunRecord {
  std::string version;  // the game's version from the settings, "1.0.0 (100)"
  std::string package, policy;
  std::uint32_t seed = 1;
  int players = 0, days = 0;
  double minutes = 0, fixedDt = 0;
  std::string setting = "shipped";  // or the file given with --setting
  std::string tuning = "shipped";   // or the file given with --tuning
  std::string tuningHash;           // of the tuning played, shipped or patched
  int shard = 0, shards = 0;        // 0 of 0: the whole population

  // One line that names the run, for the summary and every plot's title.
  std::string Title() const;
  // The players this run plays: the whole population, or its shard's slice.
  int FirstPlayer() const;
  int EndPlayer() const;
};

nlohmann::json ToJson(const RunRecord& record);
// nullopt with `error` naming the file and the field when it is not a run record.
std::optional<RunRecord> ReadRunRecord(const std::filesystem::path& folder, std::string& error);
bool WriteRunRecord(const std::filesystem::path& folder, const RunRecord& record, std::string& error);

// The columns of days.csv by balance: the closing balance and the ledger's kind of it.
struct BalanceColumn {
  const char* column;  // "cash"
  const char* kind;    // "Cash": credit_Cash, debit_Cash
};
extern const std::vector<BalanceColumn> kBalanceColumns;

std::string DayHeader();
std::string DayRow(int player, const SimDay& day);

// A CSV table read back: its header and its rows of cells.
class CsvTable {
 public:
  static std::optional<CsvTable> Read(const std::filesystem::path& file, std::string& error);
  static CsvTable Parse(const std::string& text);
  const std::vector<std::string>& Header() const { return header_; }
  const std::vector<std::vector<std::string>>& Rows() const { return rows_; }
  // The column's position; -1 when the header has no such column.
  int Column(const std::string& name) const;
  std::int64_t Int(std::size_t row, int column) const;

 private:
  std::vector<std::string> header_;
  std::vector<std::vector<std::string>> rows_;
};

// One player's rows of a days table, in the order of the table.
struct PlayerDays {
  int player = 0;
  std::vector<std::size_t> rows;
};
std::vector<PlayerDays> ByPlayer(const CsvTable& days);
// The first day (1 on) on which a flag column of the player's rows is 1; 0 when never.
int FirstDay(const CsvTable& days, const PlayerDays& player, const char* column);

// players.csv and summary.txt from the per-day table, in player order.
std::string PlayersTable(const CsvTable& days, std::uint32_t seed);
std::string Summary(const CsvTable& days, const RunRecord& record);

// Amounts as the player reads them: cash is kept in hundredths and shown as dollars with cents;
// gold, tickets and plays are whole numbers, without ".0".
std::string Dollars(double hundredths);
std::string Count(double value);

}  // namespace tavrin::app
