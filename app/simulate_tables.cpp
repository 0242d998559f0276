/*
 * Turns a simulated player's days into CSV rows, reads such tables back, and condenses them into a
 * table of players and a text summary. A JSON record stored beside the rows tells which run they
 * belong to. DayHeader and DayRow must agree on the column order, while readers find columns by
 * name through CsvTable. ByPlayer groups the rows, and FirstDay, PlayersTable and Summary work on
 * those groups. They take a row's place in its group as its day, so a table must keep each
 * player's rows together and in day order.
 */
#include "app/simulate_tables.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/simulate.h"
#include "engine/res/resources.h"

namespace tavrin::app {

// Pairs a balance's column in the day table with the ending of its credit_ and debit_ columns,
// which is often spelled differently: token_fruits goes with credit_Fruits. An ending that is not
// in kCreditKinds would find no column and count as 0.
const std::vector<BalanceColumn> kBalanceColumns = {
    {"cash", "Cash"},          {"gold", "Gold"},   {"diamond", "Diamond"}, {"amazon", "Amazon"},
    {"token_777", "777"},      {"token_fruits", "Fruits"}, {"scratch_tickets", "ScratchTicket"},
    {"wheel_tickets", "WheelTickets"}, {"dice_energy", "DiceLife"}};

namespace {

// Rounds to the given decimals, then drops trailing zeros: 20.50 becomes "20.5" and 20.00 becomes
// "20". A small negative such as -0.04 at one decimal would end as "-0" and is returned as "0".
std::string Trimmed(double value, int decimals) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(decimals) << value;
  std::string s = text.str();
  // Without a decimal point the zeros belong to the number: 100 at no decimals must not shrink to
  // 1.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

// "1234567" -> "1,234,567" on the whole part of a number's text.
std::string Grouped(std::string text) {
  // Skips the minus sign, so that "-123" does not become "-,123".
  const std::size_t start = text[0] == '-' ? 1 : 0;
  std::size_t end = text.find('.');
  if (end == std::string::npos) end = text.size();
  // Works from the right, so an inserted comma does not move the places still to come. For
  // "1234567" the commas go in at 4 and then at 1.
  for (std::size_t i = end; i > start + 3; i -= 3) text.insert(i - 3, ",");
  return text;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the mean of the
// two middle values, an empty list 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

}  // namespace

// The sign is put before the dollar sign, so the number itself is formatted without it: -123456
// gives "-$1,234.56". Amounts that round to zero, such as -0.4, get no minus.
std::string Dollars(double hundredths) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(2) << std::abs(hundredths) / 100.0;
  return (hundredths < -0.5 ? "-$" : "$") + Grouped(text.str());
}

// One decimal below 100, none from there on: 12.34 gives "12.3", 12 gives "12" and 1234567 gives
// "1,234,567".
std::string Count(double value) { return Grouped(Trimmed(value, std::abs(value) >= 100 ? 0 : 1)); }

// Built from the fields each time. The copy ToJson stores is for people and other tools;
// ReadRunRecord does not read it back.
std::string RunRecord::Title() const {
  std::ostringstream title;
  title << "Tavrin " << version << " | package " << package << " | " << policy << " | seed " << seed << " | "
        << players << " players x " << days << " days x " << Trimmed(minutes, 2) << " min";
  if (shards > 0) title << " (shard " << shard << "/" << shards << ")";
  title << " | setting " << setting << " | tuning " << tuning << " #" << tuningHash;
  return title.str();
}

// Shards count from 1. Ten players in three shards start at 0, 3 and 6, and each shard starts
// where the one before ends, so no player is lost or played twice. The product is taken in 64
// bits, as it could overflow an int.
int RunRecord::FirstPlayer() const {
  return shards > 0 ? static_cast<int>(static_cast<std::int64_t>(players) * (shard - 1) / shards) : 0;
}

// One past the last player. For the last shard the division is exact and gives the full number of
// players.
int RunRecord::EndPlayer() const {
  return shards > 0 ? static_cast<int>(static_cast<std::int64_t>(players) * shard / shards) : players;
}

// The keys must match those ReadRunRecord asks for. A run that is not a shard has no "shard" key.
nlohmann::json ToJson(const RunRecord& r) {
  nlohmann::json json = {{"version", r.version}, {"package", r.package}, {"policy", r.policy},
                         {"seed", r.seed},       {"players", r.players}, {"days", r.days},
                         {"minutes", r.minutes}, {"fixedDt", r.fixedDt}, {"setting", r.setting},
                         {"tuning", r.tuning},   {"tuningHash", r.tuningHash}};
  if (r.shards > 0) json["shard"] = std::to_string(r.shard) + "/" + std::to_string(r.shards);
  json["title"] = r.Title();
  return json;
}

// Accepts a record when each field but "shard" is present and of a fitting type. Otherwise it
// returns nothing and names the first field that failed in error.
std::optional<RunRecord> ReadRunRecord(const std::filesystem::path& folder, std::string& error) {
  const std::filesystem::path file = folder / "run.json";
  const std::optional<std::string> text = engine::ReadFileText(file);
  if (!text) {
    error = file.string() + " is missing: " + folder.string() + " is not the folder of a tavrin simulate run";
    return std::nullopt;
  }
  // With exceptions turned off, broken JSON gives a discarded value. The first at() below then
  // throws, so such a file is reported as a problem with "version".
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  RunRecord r;
  std::string field;
  try {
    for (auto [key, target] : {std::pair{"version", &r.version}, std::pair{"package", &r.package},
                               std::pair{"policy", &r.policy}, std::pair{"setting", &r.setting},
                               std::pair{"tuning", &r.tuning}, std::pair{"tuningHash", &r.tuningHash}}) {
      // Set before each read, so the handler can tell which field was being read.
      field = key;
      *target = json.at(key).get<std::string>();
    }
    field = "seed";
    r.seed = json.at("seed").get<std::uint32_t>();
    field = "players";
    r.players = json.at("players").get<int>();
    field = "days";
    r.days = json.at("days").get<int>();
    field = "minutes";
    r.minutes = json.at("minutes").get<double>();
    field = "fixedDt";
    r.fixedDt = json.at("fixedDt").get<double>();
    field = "shard";
    if (json.contains("shard")) {
      const std::string shard = json.at("shard").get<std::string>();
      // Both numbers must be found: "2/4" sets shard 2 of 4, while "2" throws into the same
      // handler as a missing field.
      if (std::sscanf(shard.c_str(), "%d/%d", &r.shard, &r.shards) != 2) throw std::runtime_error("not K/N");
    }
  } catch (const std::exception&) {
    error = file.string() + ": \"" + field + "\" is missing or not what a run record holds";
    return std::nullopt;
  }
  return r;
}

// The folder must exist, as opening the file does not create it. The flush comes before the test
// so that a failed write is seen; error is left alone on success.
bool WriteRunRecord(const std::filesystem::path& folder, const RunRecord& record, std::string& error) {
  std::ofstream out(folder / "run.json");
  out << ToJson(record).dump(2) << '\n' << std::flush;
  if (!out) error = "cannot write " + (folder / "run.json").string();
  return static_cast<bool>(out);
}

// The order here must match DayRow value by value. Adding a column makes simulate compare reject
// run folders written before, because it asks for each column named here.
std::string DayHeader() {
  std::string header =
      "player,day,play_seconds,cash,gold,diamond,amazon,token_777,token_fruits,scratch_tickets,wheel_tickets,"
      "dice_energy,lucky_tickets,phone_debris,rolls,slots_spins,wheel_spins,scratch_cards,rewarded_ads,"
      "interstitial_ads,refused_ads,grants_no_ad_ready,grants_after_early_close";
  for (const char* kind : kCreditKinds) header += std::string(",credit_") + kind;
  for (const char* kind : kCreditKinds) header += std::string(",debit_") + kind;
  return header + ",task_done,phone_done";
}

// One line without its line break. Play time is rounded to whole seconds because CsvTable reads
// whole numbers: 1199.6 is stored as 1200.
std::string DayRow(int player, const SimDay& d) {
  std::ostringstream row;
  row << player << ',' << d.day << ',' << std::llround(d.playSeconds) << ',' << d.cash << ',' << d.gold << ','
      << d.diamond << ',' << d.amazon << ',' << d.token777 << ',' << d.tokenFruits << ',' << d.scratchTickets << ','
      << d.wheelTickets << ',' << d.diceEnergy << ',' << d.luckyTickets << ',' << d.phoneDebris << ',' << d.rolls
      << ',' << d.slotsSpins << ',' << d.wheelSpins << ',' << d.scratchCards << ',' << d.rewardedAds << ','
      << d.interstitialAds << ',' << d.refusedAds << ',' << d.grantsNoAdReady << ',' << d.grantsAfterEarlyClose;
  // Must hold one value for each entry of kCreditKinds, in that order, or the columns after it
  // would shift.
  for (std::int64_t credit : d.credits) row << ',' << credit;
  for (std::int64_t debit : d.debits) row << ',' << debit;
  row << ',' << d.taskDone << ',' << d.phoneDone;
  return row.str();
}

// A plain split at commas, without quoting, so cells cannot contain one. The first line that is
// not empty becomes the header and later empty lines are skipped.
CsvTable CsvTable::Parse(const std::string& text) {
  CsvTable table;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    if (table.header_.empty()) {
      table.header_ = std::move(cells);
    } else if (!cells.empty()) {
      // Makes each row as wide as the header, so Int can use any column number Column returns. It
      // also restores an empty last cell, which getline does not report.
      cells.resize(table.header_.size());
      table.rows_.push_back(std::move(cells));
    }
  }
  return table;
}

std::optional<CsvTable> CsvTable::Read(const std::filesystem::path& file, std::string& error) {
  const std::optional<std::string> text = engine::ReadFileText(file);
  if (!text) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  return Parse(*text);
}

// Returns -1 for an unknown name, which Int accepts. With a repeated name the first column counts.
int CsvTable::Column(const std::string& name) const {
  const auto found = std::find(header_.begin(), header_.end(), name);
  return found == header_.end() ? -1 : static_cast<int>(found - header_.begin());
}

// A missing column and an empty cell both read as 0, so a caller that must tell them from a real 0
// has to check Column itself. The row must exist.
std::int64_t CsvTable::Int(std::size_t row, int column) const {
  if (column < 0) return 0;
  const std::string& cell = rows_[row][static_cast<std::size_t>(column)];
  return cell.empty() ? 0 : std::stoll(cell);
}

// Starts a new entry whenever the player number changes, so rows of players 0, 0, 1 give {0: rows
// 0, 1} and {1: row 2}. Rows of one player that are not next to each other would become two
// entries. Each entry has at least one row, so rows.back() is valid for callers.
std::vector<PlayerDays> ByPlayer(const CsvTable& days) {
  std::vector<PlayerDays> players;
  const int player = days.Column("player");
  for (std::size_t i = 0; i < days.Rows().size(); ++i) {
    const int index = static_cast<int>(days.Int(i, player));
    if (players.empty() || players.back().player != index) players.push_back({index, {}});
    players.back().rows.push_back(i);
  }
  return players;
}

// The first day, counted from 1, on which the column holds 1, or 0 if there is none. Flags of 0,
// 0, 1 give 3.
int FirstDay(const CsvTable& days, const PlayerDays& p, const char* column) {
  const int c = days.Column(column);
  for (std::size_t d = 0; d < p.rows.size(); ++d) {
    if (days.Int(p.rows[d], c) == 1) return static_cast<int>(d) + 1;
  }
  return 0;
}

// Rolls and ads are summed over the player's days, while cash is the balance in the last row. A
// milestone not reached leaves its cell empty. The seed must be that of the run, since each
// player's own seed is derived from it.
std::string PlayersTable(const CsvTable& days, std::uint32_t seed) {
  std::ostringstream out;
  out << "player,seed,rolls,cash,rewarded_ads,days_to_task,days_to_phone\n";
  const int rolls = days.Column("rolls"), cash = days.Column("cash"), ads = days.Column("rewarded_ads");
  for (const PlayerDays& p : ByPlayer(days)) {
    std::int64_t playerRolls = 0, playerAds = 0;
    for (std::size_t row : p.rows) {
      playerRolls += days.Int(row, rolls);
      playerAds += days.Int(row, ads);
    }
    const int task = FirstDay(days, p, "task_done"), phone = FirstDay(days, p, "phone_done");
    out << p.player << ',' << PlayerSeed(seed, p.player) << ',' << playerRolls << ',' << days.Int(p.rows.back(), cash)
        << ',' << playerAds << ',' << (task ? std::to_string(task) : "") << ',' << (phone ? std::to_string(phone) : "")
        << '\n';
  }
  return out.str();
}

// Mixes two kinds of samples: the per-day lists hold one value for each row, so each player counts
// once a day, while the final balances hold one value for each player.
std::string Summary(const CsvTable& days, const RunRecord& record) {
  const std::vector<PlayerDays> players = ByPlayer(days);
  const int rollsColumn = days.Column("rolls"), cash = days.Column("cash"), gold = days.Column("gold");
  std::int64_t totalRolls = 0;
  std::vector<double> finalCash, finalGold, rollsPerDay, rewardedPerDay, interstitialPerDay;
  std::map<std::string, std::vector<double>> grants;
  const std::vector<std::pair<const char*, const char*>> paths = {
      {"ad watched", "rewarded_ads"}, {"no ad ready", "grants_no_ad_ready"},
      {"ad closed early then no-ad", "grants_after_early_close"}};
  int taskDone = 0, phoneDone = 0;
  std::vector<double> taskDays;
  for (const PlayerDays& p : players) {
    for (std::size_t row : p.rows) {
      totalRolls += days.Int(row, rollsColumn);
      rollsPerDay.push_back(static_cast<double>(days.Int(row, rollsColumn)));
      rewardedPerDay.push_back(static_cast<double>(days.Int(row, days.Column("rewarded_ads"))));
      interstitialPerDay.push_back(static_cast<double>(days.Int(row, days.Column("interstitial_ads"))));
      for (const auto& [name, column] : paths) grants[name].push_back(static_cast<double>(days.Int(row, days.Column(column))));
    }
    finalCash.push_back(static_cast<double>(days.Int(p.rows.back(), cash)));
    finalGold.push_back(static_cast<double>(days.Int(p.rows.back(), gold)));
    // Players who did not get there are left out, so the median day below describes those who did.
    // The comparison of two runs counts them as one day past the end instead.
    if (const int day = FirstDay(days, p, "task_done")) {
      ++taskDone;
      taskDays.push_back(day);
    }
    phoneDone += FirstDay(days, p, "phone_done") > 0;
  }
  // Without players both iterators are end(), so they are read inside the check for an empty list
  // below.
  const auto [lowCash, highCash] = std::minmax_element(finalCash.begin(), finalCash.end());
  std::ostringstream s;
  s << record.Title() << "\n"
    << "dice rolls: " << Count(static_cast<double>(totalRolls)) << "; a player a day: median "
    << Count(Median(rollsPerDay)) << "\n";
  if (!finalCash.empty()) {
    s << "cash after day " << record.days << ": median " << Dollars(Median(finalCash)) << ", mean "
      << Dollars(Mean(finalCash)) << " (players from " << Dollars(*lowCash) << " to " << Dollars(*highCash) << ")\n"
      << "gold after day " << record.days << ": median " << Count(Median(finalGold)) << "\n";
  }
  s << "ads a player a day: rewarded (watched to the reward) median " << Count(Median(rewardedPerDay))
    << ", interstitial median " << Count(Median(interstitialPerDay)) << "\n"
    << "rewarded-ad rewards by path, a player a day (mean):";
  // Goes through paths, not the map, to keep the listed order; the map would sort by name.
  // Comparing pointers is enough to find the first entry, as both come from the same vector.
  for (const auto& [name, column] : paths) s << (name == paths.front().first ? " " : ", ") << name << " " << Count(Mean(grants[name]));
  s << "\n"
    << "cash-out reached (an exchange task done): " << taskDone << " of " << players.size() << " players"
    << (taskDone ? ", median day " + Count(Median(taskDays)) : std::string()) << "\n"
    << "phone prize complete: " << phoneDone << " of " << players.size() << " players\n";
  return s.str();
}

}  // namespace tavrin::app
