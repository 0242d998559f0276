// tavrin simulate compare: two runs figure by figure, each median and mean with its 95 % interval
// (bootstrap over players), their difference and whether it stands clear of the noise.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include "app/options.h"
#include "app/simulate.h"
#include "app/simulate_tables.h"

namespace tavrin::app {

namespace {

// How a figure's number is to be read. Cash is in hundredths of a dollar, Share a fraction from 0
// to 1 and Day a day counted from 1, where the run's length plus one means the milestone was not
// reached. Shown, Plain and UnitName each branch on it, so a new unit needs a case in all three.
enum class Unit { Cash, Whole, Share, Day };

// One figure of a player over a run: read from that player's rows of days.csv.
struct Figure {
  // Written to the CSV without quotes, so a name must not hold a comma.
  std::string name;
  Unit unit;
  // Run from several threads at once in RunSimulateCompare, so it may read the table but must not
  // change anything shared.
  std::function<double(const CsvTable&, const PlayerDays&)> value;
};

// A missing column gives a sum of 0 rather than an error, because Int returns 0 for column -1.
// ReadRun checks the columns first for that reason.
double SumOf(const CsvTable& days, const PlayerDays& p, const std::string& column) {
  const int c = days.Column(column);
  double sum = 0;
  for (std::size_t row : p.rows) sum += static_cast<double>(days.Int(row, c));
  return sum;
}

// Day 1 is the player's first row: the day is taken from the row's place, not from the "day"
// column. A day past the player's last row gives 0.
double OnDay(const CsvTable& days, const PlayerDays& p, const std::string& column, int day) {
  const std::size_t at = static_cast<std::size_t>(day - 1);
  return at < p.rows.size() ? static_cast<double>(days.Int(p.rows[at], days.Column(column))) : 0;
}

// The label for a balance column. Each column in kBalanceColumns needs an entry here; two columns
// without one would both be labelled "?" and their figures could not be told apart.
const char* BalanceName(const std::string& column) {
  static const std::pair<const char*, const char*> names[] = {
      {"cash", "cash"},           {"gold", "gold"},         {"diamond", "diamonds"},
      {"amazon", "gift cards"},   {"token_777", "777 tokens"}, {"token_fruits", "fruit tokens"},
      {"scratch_tickets", "scratch tickets"}, {"wheel_tickets", "wheel tickets"}, {"dice_energy", "dice energy"}};
  for (const auto& [key, name] : names) {
    if (column == key) return name;
  }
  return "?";
}

// Builds the list that sets the row order of both tables. The place in the list also seeds each
// figure's resampling, so inserting a figure in the middle shifts the random draws, and slightly
// the intervals, of those after it. The lambdas stored in the figures capture by value because
// they outlive this call.
std::vector<Figure> Figures(int days) {
  const std::string last = std::to_string(days);
  std::vector<Figure> figures;
  auto total = [&](std::string name, std::string column, Unit unit = Unit::Whole) {
    figures.push_back({std::move(name), unit, [column](const CsvTable& t, const PlayerDays& p) { return SumOf(t, p, column); }});
  };
  auto onDay = [&](std::string name, std::string column, int day, Unit unit = Unit::Whole) {
    figures.push_back({std::move(name), unit, [column, day](const CsvTable& t, const PlayerDays& p) { return OnDay(t, p, column, day); }});
  };
  // Days to a milestone, day + 1 standing for "not within the run", so the median stays defined.
  auto dayOf = [&](std::string name, const char* flag) {
    figures.push_back({std::move(name), Unit::Day, [flag, days](const CsvTable& t, const PlayerDays& p) {
                         const int day = FirstDay(t, p, flag);
                         return static_cast<double>(day ? day : days + 1);
                       }});
  };
  auto reached = [&](std::string name, const char* flag) {
    figures.push_back({std::move(name), Unit::Share, [flag](const CsvTable& t, const PlayerDays& p) {
                         return FirstDay(t, p, flag) > 0 ? 1.0 : 0.0;
                       }});
  };
  total("dice rolls", "rolls");
  total("rewarded ads watched", "rewarded_ads");
  total("interstitial ads", "interstitial_ads");
  total("rewards without an ad: none ready", "grants_no_ad_ready");
  total("rewards without an ad: after an early close", "grants_after_early_close");
  total("slot spins", "slots_spins");
  total("wheel spins", "wheel_spins");
  total("scratch cards", "scratch_cards");
  for (const BalanceColumn& balance : kBalanceColumns) {
    const Unit unit = std::string(balance.kind) == "Cash" ? Unit::Cash : Unit::Whole;
    const std::string name = BalanceName(balance.column);
    onDay(name + " after day " + last, balance.column, days, unit);
    total(name + " earned", std::string("credit_") + balance.kind, unit);
    total(name + " spent", std::string("debit_") + balance.kind, unit);
  }
  // A run of one day gets one set of these figures, since its first and last day are the same and
  // would give rows with equal names.
  for (int day : days > 1 ? std::vector<int>{1, days} : std::vector<int>{1}) {
    const std::string on = " on day " + std::to_string(day);
    onDay("dice rolls" + on, "rolls", day);
    onDay("rewarded ads" + on, "rewarded_ads", day);
    onDay("cash earned" + on, "credit_Cash", day, Unit::Cash);
  }
  // The share and the day go together: once more than half of the players miss the milestone, the
  // median day reads "not by N", and the share still tells how many got there.
  reached("cash-out reached by day " + last, "task_done");
  dayOf("day cash-out is reached", "task_done");
  reached("phone prize by day " + last, "phone_done");
  dayOf("day of the phone prize", "phone_done");
  return figures;
}

// A statistic with the bounds of its 95 % interval, in the unit of its figure.
struct Interval {
  double value = 0, low = 0, high = 0;
  // True when the whole interval lies on one side of 0. A bound of exactly 0 does not count: [0,
  // 3] is not clear, [1, 3] and [-3, -1] are.
  bool Clear() const { return low > 0 || high < 0; }
};

struct Comparison {
  Interval medianA, medianB, medianDiff, meanA, meanB, meanDiff;
};

// Reorders v, which spares a full sort on each resample. With an even count the lower middle value
// is the largest of the front half: for {4, 1, 3, 2} the element at index 2 becomes 3, the largest
// before it is 2, and the median is 2.5. An empty list gives 0.
double MedianInPlace(std::vector<double>& v) {
  const std::size_t n = v.size();
  if (n == 0) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n / 2), v.end());
  const double upper = v[n / 2];
  if (n % 2) return upper;
  return (*std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n / 2)) + upper) / 2;
}

double MeanOf(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// Sorts the draws in place and takes the nearest rank, without interpolation. With 2000 draws the
// bounds are draws[50] (0.025 * 1999 + 0.5 = 50.475) and draws[1949]. Needs at least one draw, or
// size() - 1 would wrap around.
Interval Percentiles(double value, std::vector<double>& draws) {
  std::sort(draws.begin(), draws.end());
  const auto at = [&](double q) { return draws[static_cast<std::size_t>(q * static_cast<double>(draws.size() - 1) + 0.5)]; };
  return {value, at(0.025), at(0.975)};
}

// Resamples the players with replacement `resamples` times and takes the 2.5th and 97.5th
// percentiles of each statistic and of the differences. Paired runs play the same players (the same
// seeds): a resample then takes the same players from both, so the luck they share cancels out of
// the difference, and a change shows through far less noise than two independent samples would let.
Comparison Bootstrap(std::vector<double> a, std::vector<double> b, bool paired, int resamples, std::uint64_t seed) {
  // The engine's sequence is fixed by the C++ standard and the index comes from a plain remainder,
  // so the same seed draws the same players on each platform.
  std::mt19937_64 random(seed);
  std::vector<double> medA, medB, medD, meanA, meanB, meanD, drawA(a.size()), drawB(b.size());
  for (int i = 0; i < resamples; ++i) {
    for (std::size_t k = 0; k < drawA.size(); ++k) {
      const std::size_t player = random() % a.size();
      drawA[k] = a[player];
      if (paired) drawB[k] = b[player];
    }
    // Independent runs may differ in size, so B gets its own draws, as many as it has players.
    if (!paired) {
      for (double& x : drawB) x = b[random() % b.size()];
    }
    meanA.push_back(MeanOf(drawA));
    meanB.push_back(MeanOf(drawB));
    // The difference is taken within one resample, so in paired runs both sides come from the same
    // players. For medians it is the difference of the two medians, not the median of the players'
    // differences.
    meanD.push_back(meanB.back() - meanA.back());
    medA.push_back(MedianInPlace(drawA));
    medB.push_back(MedianInPlace(drawB));
    medD.push_back(medB.back() - medA.back());
  }
  // Taken after the loop because MedianInPlace reorders a and b; done earlier, a[player] and
  // b[player] would no longer be the same player.
  const double ma = MeanOf(a), mb = MeanOf(b), da = MedianInPlace(a), db = MedianInPlace(b);
  return {Percentiles(da, medA), Percentiles(db, medB), Percentiles(db - da, medD),
          Percentiles(ma, meanA), Percentiles(mb, meanB), Percentiles(mb - ma, meanD)};
}

// A value as the player reads it (text table) and as a plain number in the player's unit (CSV).
std::string Shown(double value, Unit unit, int days, bool difference) {
  switch (unit) {
    // The plus starts at half a hundredth, so a difference that prints as $0.00 carries no sign.
    case Unit::Cash: return (difference && value >= 0.5 ? "+" : "") + Dollars(value);
    case Unit::Share: {
      std::ostringstream text;
      text << (difference && value > 0 ? "+" : "") << std::fixed << std::setprecision(1) << value * 100 << "%";
      return text.str();
    }
    case Unit::Day:
      // A median of 7.5 in a run of 7 days, half the players on day 7 and half not there, also
      // reads "not by 7". Differences skip this and print as a number of days.
      if (!difference && value > days) return "not by " + std::to_string(days);
      [[fallthrough]];
    case Unit::Whole: {
      // The sign depends on the rounded text: a difference of 0.04 is shown as "0", not "+0".
      const std::string shown = Count(value);
      return (difference && value > 0 && shown != "0" ? "+" : "") + shown;
    }
  }
  return "";
}

// No thousands separators, since a comma would split the CSV cell. Cash 12345 becomes 123.45 and a
// share of 0.123 becomes 12.30; a difference of shares is therefore in percentage points.
std::string Plain(double value, Unit unit) {
  std::ostringstream text;
  if (unit == Unit::Cash) {
    text << std::fixed << std::setprecision(2) << value / 100;
  } else if (unit == Unit::Share) {
    text << std::fixed << std::setprecision(2) << value * 100;
  } else {
    text << std::setprecision(10) << value;
  }
  return text.str();
}

const char* UnitName(Unit unit) {
  switch (unit) {
    case Unit::Cash: return "dollars";
    case Unit::Share: return "percent of players";
    case Unit::Day: return "day";
    case Unit::Whole: return "count";
  }
  return "";
}

// With difference set, the bounds get a plus sign as well as the value, for example "+3 [+1, +5]".
std::string WithInterval(const Interval& i, Unit unit, int days, bool difference) {
  return Shown(i.value, unit, days, difference) + " [" + Shown(i.low, unit, days, difference) + ", " +
         Shown(i.high, unit, days, difference) + "]";
}

// The text table: one row a figure, columns padded to their widest cell.
std::string TextTable(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::ostringstream text;
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      // setw holds for the next output alone, so it is set again for each cell and leaves the
      // separator unpadded.
      text << (c == 0 ? std::left : std::right) << std::setw(static_cast<int>(widths[c])) << row[c]
           << (c + 1 < row.size() ? "  " : "");
    }
    text << '\n';
  }
  return text.str();
}

// One run as read from its folder. The players hold row numbers into days, not pointers, so they
// stay valid when the Run is moved.
struct Run {
  std::filesystem::path folder;
  RunRecord record;
  CsvTable days;
  std::vector<PlayerDays> players;
};

// Returns nothing and fills error at the first check that fails. A returned run has each column
// DayHeader names and at least one player, which the figures and Bootstrap rely on.
std::optional<Run> ReadRun(const std::filesystem::path& folder, std::string& error) {
  Run run;
  run.folder = folder;
  std::optional<RunRecord> record = ReadRunRecord(folder, error);
  if (!record) return std::nullopt;
  run.record = *record;
  std::optional<CsvTable> days = CsvTable::Read(folder / "days.csv", error);
  if (!days) return std::nullopt;
  // Parsing the header line alone gives the expected names in a table without rows. Without this
  // check a missing column would read as 0 for each player and look like a real result. Extra
  // columns are accepted.
  const CsvTable expected = CsvTable::Parse(DayHeader());
  for (const std::string& column : expected.Header()) {
    if (days->Column(column) < 0) {
      error = (folder / "days.csv").string() + " has no column " + column + " (a run of an older version: run it again)";
      return std::nullopt;
    }
  }
  run.days = std::move(*days);
  run.players = ByPlayer(run.days);
  // An empty run would lead to a division by zero, both in the number of resamples and in
  // Bootstrap's draws.
  if (run.players.empty()) {
    error = (folder / "days.csv").string() + " has no players";
    return std::nullopt;
  }
  return run;
}

}  // namespace

// Reads both runs, resamples the figures on several threads, then writes the tables and draws the
// plots. Input that cannot be compared returns kExitUsage; trouble with the output folder, the
// tables or the plots returns kExitFailure.
int RunSimulateCompare(const CompareOptions& options) {
  constexpr const char* kCommand = "tavrin simulate compare";
  std::string error;
  // B is read once A has succeeded, so error still tells what was wrong with A.
  std::optional<Run> a = ReadRun(options.runA, error), b = a ? ReadRun(options.runB, error) : std::nullopt;
  if (!a || !b) {
    std::cerr << kCommand << ": " << error << '\n';
    return kExitUsage;
  }
  // The last-day figures and the value for a missed milestone both depend on the number of days,
  // so unequal runs would compare different things under one name.
  if (a->record.days != b->record.days) {
    std::cerr << kCommand << ": the runs play different numbers of days (" << a->record.days << " and "
              << b->record.days << "): their figures do not compare\n";
    return kExitUsage;
  }
  if (!MakeRunFolder(kCommand, options.out, options.report)) return kExitFailure;

  const int days = a->record.days;
  // The same seed and the same players: player K of one run is player K of the other, luck and all.
  bool paired = a->record.seed == b->record.seed && a->players.size() == b->players.size();
  // Equal seeds and counts are not enough: two halves of one run have both, yet hold different
  // players. The numbers must match place by place, because Bootstrap pairs by position.
  for (std::size_t i = 0; paired && i < a->players.size(); ++i) paired = a->players[i].player == b->players[i].player;
  const std::vector<Figure> figures = Figures(days);
  // Enough resamples for steady 2.5th and 97.5th percentiles; fewer for very large runs, whose
  // intervals are narrow anyway and whose resampling would otherwise take minutes a figure.
  const std::size_t players = a->players.size() + b->players.size();
  // Two runs of 100 players allow 200,000 and get the cap of 2000; 100,000 players in total get
  // 400, and from 200,000 on it stays at 200.
  const int resamples = static_cast<int>(std::clamp<std::size_t>(40'000'000 / players, 200, 2000));
  // Sized before the threads start, so each thread writes to its own element and no lock is
  // needed.
  std::vector<Comparison> results(figures.size());
  std::atomic<std::size_t> nextFigure = 0;
  auto work = [&] {
    // The atomic increment gives each index to one thread. Each thread stops at its first index
    // past the end.
    for (std::size_t f; (f = nextFigure++) < figures.size();) {
      auto values = [&](const Run& run) {
        std::vector<double> v;
        v.reserve(run.players.size());
        for (const PlayerDays& p : run.players) v.push_back(figures[f].value(run.days, p));
        return v;
      };
      // Seeding by figure, not by thread, keeps the result the same whatever the number of cores
      // and whichever thread takes the figure.
      results[f] = Bootstrap(values(*a), values(*b), paired, resamples, f + 1);
    }
  };
  std::vector<std::thread> threads;
  // hardware_concurrency may return 0 when the number is unknown; one thread is then started.
  const unsigned cores = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
  for (unsigned i = 0; i < cores; ++i) threads.emplace_back(work);
  for (std::thread& thread : threads) thread.join();

  std::ostringstream csv;
  csv << "figure,unit";
  // Gives ten columns for each statistic, from a_median, a_median_low and a_median_high to
  // median_clear. The loop that writes the rows must keep this order.
  for (const char* stat : {"median", "mean"}) {
    for (const char* part : {"a", "b", "difference"}) {
      csv << ',' << part << '_' << stat << ',' << part << '_' << stat << "_low," << part << '_' << stat << "_high";
    }
    csv << ',' << stat << "_clear";
  }
  csv << '\n';
  std::vector<std::vector<std::string>> medians = {{"figure", "A median [95% CI]", "B median [95% CI]", "B - A [95% CI]", "clear of noise"}};
  std::vector<std::vector<std::string>> means = {{"figure", "A mean [95% CI]", "B mean [95% CI]", "B - A [95% CI]", "clear of noise"}};
  for (std::size_t f = 0; f < figures.size(); ++f) {
    const Figure& figure = figures[f];
    const Comparison& r = results[f];
    csv << figure.name << ',' << UnitName(figure.unit);
    // The difference comes third in each array, which is why stat[2] decides the clear column.
    for (const std::array<const Interval*, 3>& stat : {std::array{&r.medianA, &r.medianB, &r.medianDiff},
                                                        std::array{&r.meanA, &r.meanB, &r.meanDiff}}) {
      for (const Interval* i : stat) {
        csv << ',' << Plain(i->value, figure.unit) << ',' << Plain(i->low, figure.unit) << ',' << Plain(i->high, figure.unit);
      }
      csv << ',' << (stat[2]->Clear() ? "yes" : "no");
    }
    csv << '\n';
    auto row = [&](const Interval& ia, const Interval& ib, const Interval& diff) {
      return std::vector<std::string>{figure.name, WithInterval(ia, figure.unit, days, false),
                                      WithInterval(ib, figure.unit, days, false),
                                      WithInterval(diff, figure.unit, days, true), diff.Clear() ? "yes" : "no"};
    };
    medians.push_back(row(r.medianA, r.medianB, r.medianDiff));
    means.push_back(row(r.meanA, r.meanB, r.meanDiff));
  }
  std::ostringstream text;
  text << "A: " << a->record.Title() << "\n   " << options.runA.string() << ", " << a->players.size() << " players\n"
       << "B: " << b->record.Title() << "\n   " << options.runB.string() << ", " << b->players.size() << " players\n"
       << "95 % intervals by bootstrap over players (" << resamples << " resamples"
       << (paired ? "; paired: both runs play the same players, seed for seed" : "; the runs' players are independent")
       << "); a difference is clear of noise when its interval leaves out 0.\n\nMedians\n"
       << TextTable(medians) << "\nMeans\n"
       << TextTable(means);
  const std::filesystem::path out = std::filesystem::absolute(options.out);
  std::ofstream textFile(out / "compare.txt"), csvFile(out / "compare.csv");
  // Flushed before the check, so that a failed write, such as on a full disk, shows in the
  // stream's state. A file that could not be opened is caught by the same test.
  textFile << text.str() << std::flush;
  csvFile << csv.str() << std::flush;
  if (!textFile || !csvFile) {
    std::cerr << kCommand << ": cannot write the tables in " << out.string() << '\n';
    return kExitFailure;
  }
  std::cout << text.str() << "tables: " << (out / "compare.txt").string() << ", " << (out / "compare.csv").string() << '\n';
  // The tables are already written here, so they remain when drawing the plots fails.
  if (options.report &&
      !DrawPlots(kCommand, "compare.py", {std::filesystem::absolute(options.runA), std::filesystem::absolute(options.runB), out})) {
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace tavrin::app
