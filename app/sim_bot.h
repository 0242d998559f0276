#pragma once
// The simulator's player: a bot that taps, frame by frame, the first control a player of its policy
// would tap, plays the day's games in turn, closes the game at the end of each day and opens it the
// next morning. It reads the game's state only through the savers, to write down each day's figures.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/script.h"
#include "engine/platform/log.h"
#include "engine/time/date_time.h"

namespace tavrin {
struct GameModule;
}

namespace tavrin::app {

class ScriptRunner;

enum class SimPolicy { WatchesEveryAd, NeverWatches, DiceOnly };

// "watches-every-ad", "never-watches", "dice-only".
std::optional<SimPolicy> ParseSimPolicy(std::string_view name);
std::string SimPolicyNames();

// The balances the ledger journals, in the order of the report's "credit_" columns.
inline constexpr std::array<const char*, 9> kCreditKinds = {"Cash",          "Gold",         "Diamond",  "Amazon", "777",
                                                            "Fruits",        "ScratchTicket", "WheelTickets", "DiceLife"};

// One player's day, read at closing time: balances as they stand, plays and ads of the day.
struct SimDay {
  int day = 0;  // 1 = the first day
  double playSeconds = 0;
  std::int64_t cash = 0, gold = 0, diamond = 0, amazon = 0, token777 = 0, tokenFruits = 0;
  std::int64_t scratchTickets = 0, wheelTickets = 0, diceEnergy = 0, luckyTickets = 0, phoneDebris = 0;
  std::int64_t rolls = 0, slotsSpins = 0, wheelSpins = 0, scratchCards = 0;
  std::int64_t rewardedAds = 0, interstitialAds = 0, refusedAds = 0;
  // Rewards of a rewarded-ad offer given without an ad: none was ready, or one was closed before its
  // reward and the next tap found none loaded yet. An ad watched to its reward is `rewardedAds`.
  std::int64_t grantsNoAdReady = 0, grantsAfterEarlyClose = 0;
  // What the ledger added and took away, by kind; the journal lines of the night before the day's
  // opening (the energy refilled overnight) count for the day they are logged in.
  std::array<std::int64_t, kCreditKinds.size()> credits{}, debits{};
  bool taskDone = false;     // an exchange task is complete
  bool phoneDone = false;    // the phone prize is collected
};

struct SimPlan {
  SimPolicy policy = SimPolicy::WatchesEveryAd;
  int days = 7;
  double minutesPerDay = 20;
  engine::DateTime firstMorning;
};

class SimBot : public engine::LogSink {
 public:
  // Reads the run's log: the run adds it as a sink (GameOptions::logSink).
  explicit SimBot(SimPlan plan);
  SimBot(const SimBot&) = delete;
  SimBot& operator=(const SimBot&) = delete;

  // The next command for the runner; nullopt once the last day is closed.
  std::optional<ScriptCommand> Next(const ScriptRunner& runner);
  const std::vector<SimDay>& Days() const { return days_; }
  // Rolls of the dice over every day so far, the closed ones and the running one (asked while a
  // session runs, or after the last).
  std::int64_t RollsSoFar() const;

  // Counts the ledger's credits and debits and the rewarded ads from the game's log lines.
  void Write(engine::LogLevel level, std::string_view text) override;

 private:
  struct Totals {
    std::int64_t rolls = 0, slots = 0, wheel = 0, scratch = 0, lucky = 0;
  };

  Totals ReadTotals() const;
  // The game played now, from the table of games.
  const GameModule& PhaseGame() const;
  std::int64_t PhaseCount() const;
  // Plays the index-th game of the day's turn.
  void StartPhase(std::size_t index);
  void NextPhase();
  void CloseDay();
  const std::vector<std::string>& Controls() const;

  SimPlan plan_;
  std::vector<std::size_t> phases_;  // the day's games in turn, as indices into the table of games
  std::size_t phaseIndex_ = 0;
  engine::DateTime dayOpened_;
  engine::DateTime phaseStarted_;
  engine::DateTime lastProgress_;
  engine::DateTime checkedAt_;
  std::int64_t phaseCount_ = 0;
  bool dayOpen_ = false;
  bool closing_ = false;  // the clock jump to the next morning is out, the restart follows
  Totals dayStart_;
  std::vector<SimDay> days_;
  SimDay today_;
  std::int64_t adCloses_ = 0;
  std::int64_t rollsBefore_ = 0;
  bool rewardSinceDisplay_ = false;
  bool closedEarly_ = false;  // the last rewarded ad was closed before its reward
};

}  // namespace tavrin::app
