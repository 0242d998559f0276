#include "app/sim_bot.h"

#include <algorithm>

#include "app/script_runner.h"
#include "engine/time/wall_clock.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/ld_data.h"
#include "game/core/savers/ld_save.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "game/core/savers/slots_saver.h"
#include "game/core/savers/wheel_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/ui/game_module.h"

namespace tavrin::app {

namespace {

// A game that has not been played for this long is resting (its lock), out of tickets, or held by
// an offer the policy refuses: the player turns to the next one.
constexpr double kIdleSecondsBeforeMoving = 20;

// What every player answers, whatever the policy: the notices, the guide, the phone reminder, and a
// screen left open by the game played before (the lucky draw, the sign-in).
const std::vector<std::string> kNotices = {
    "PopPanel_Terms/btn_Accept", "PopPanel_Rateus/btn_no", "trans_guideMask", "PopPanel_Phone/btn_Close",
    "PopPanel_Tips/btn_Close"};

// The answers to the shell's pop-ups of a player who takes every offer: an ad is watched to its end
// (skipping the wait), every reward is taken by ad. The games add their own (GameModule::bot).
const std::vector<std::string> kWatcherAnswers = {
    "btn_SkipAd",                    "btn_CloseAd",
    "PopPanel_ExtraReward/btn_Open", "PopPanel_ExtraReward/btn_Get",
    "PopPanel_Double/btn_Random",    "PopPanel_Cashout/btn_savewallet",
    "PopPanel_Cashout/btn_close",    "PopPanel_Sign/btn_Sign"};

// A player who never chooses an ad: every offer is refused where the game offers a way without one
// (the bonus claimed when it cannot be given up), and an ad that comes anyway (an interstitial, or
// a rewarded one behind a claim or a locked game's button) is closed at once, which leaves a
// rewarded one without its reward.
const std::vector<std::string> kRefuserAnswers = {
    "btn_CloseAd",                     "PopPanel_ExtraReward/btn_Open",
    "PopPanel_ExtraReward/btn_Giveup", "PopPanel_ExtraReward/btn_Get",
    "PopPanel_Double/btn_Close",       "PopPanel_Cashout/btn_close",
    "PopPanel_Sign/btn_Nothanks"};

// The controls of each game, in the order the bot tries them: the notices, the answers of the
// shell and of every game, for a game behind the menu the ways out of a screen another game left
// open, and the game's own play with its way in last.
std::vector<std::vector<std::string>> ControlsOfEachGame(bool watcher) {
  std::vector<std::string> common = kNotices;
  const std::vector<std::string>& shellAnswers = watcher ? kWatcherAnswers : kRefuserAnswers;
  common.insert(common.end(), shellAnswers.begin(), shellAnswers.end());
  std::vector<std::string> waysOut;
  for (const GameModule& game : GameModules()) {
    const std::vector<std::string>& answers = watcher ? game.bot.watcherAnswers : game.bot.refuserAnswers;
    common.insert(common.end(), answers.begin(), answers.end());
    waysOut.insert(waysOut.end(), game.bot.wayOut.begin(), game.bot.wayOut.end());
  }
  waysOut.push_back("PopPanel_Sign/btn_Nothanks");
  std::vector<std::vector<std::string>> controls;
  for (const GameModule& game : GameModules()) {
    std::vector<std::string> own = common;
    if (game.panel) own.insert(own.end(), waysOut.begin(), waysOut.end());
    const std::vector<std::string>& play =
        watcher && !game.bot.watcherPlay.empty() ? game.bot.watcherPlay : game.bot.play;
    own.insert(own.end(), play.begin(), play.end());
    controls.push_back(std::move(own));
  }
  return controls;
}

ScriptCommand Command(ScriptCommandKind kind) { return ScriptCommand{kind, 0}; }

}  // namespace

std::optional<SimPolicy> ParseSimPolicy(std::string_view name) {
  if (name == "watches-every-ad") return SimPolicy::WatchesEveryAd;
  if (name == "never-watches") return SimPolicy::NeverWatches;
  if (name == "dice-only") return SimPolicy::DiceOnly;
  return std::nullopt;
}

std::string SimPolicyNames() { return "watches-every-ad, never-watches, dice-only"; }

SimBot::SimBot(SimPlan plan) : plan_(plan) {
  const std::span<const GameModule> games = GameModules();
  for (std::size_t i = 0; i < games.size(); ++i) {
    if (plan_.policy != SimPolicy::DiceOnly || games[i].panel == GamePanelType::DicePanel) phases_.push_back(i);
  }
}

void SimBot::Write(engine::LogLevel, std::string_view text) {
  if (text.starts_with("Ledger ")) {
    // "Ledger Cash +120 -> 4520", "Ledger Gold -500 -> 2500"
    const std::size_t space = text.find(' ', 7);
    if (space == std::string_view::npos || space + 1 >= text.size()) return;
    const char sign = text[space + 1];
    if (sign != '+' && sign != '-') return;
    const std::string_view kind = text.substr(7, space - 7);
    const auto found = std::find(kCreditKinds.begin(), kCreditKinds.end(), kind);
    if (found == kCreditKinds.end()) return;
    std::int64_t amount = 0;
    for (std::size_t i = space + 2; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      amount = amount * 10 + (text[i] - '0');
    }
    auto& column = sign == '+' ? today_.credits : today_.debits;
    column[static_cast<std::size_t>(found - kCreditKinds.begin())] += amount;
  } else if (text == "Rewarded ad displayed") {
    ++today_.refusedAds;  // until its reward arrives
    rewardSinceDisplay_ = closedEarly_ = false;
  } else if (text == "Rewarded ad received reward") {
    --today_.refusedAds;
    ++today_.rewardedAds;
    rewardSinceDisplay_ = true;
  } else if (text == "Rewarded ad dismissed") {
    closedEarly_ = !rewardSinceDisplay_;
  } else if (text == "MAX广告未就绪，跳过") {
    // The no-ad path grants the reward at once; right after an ad closed early it is the reload's gap.
    ++(closedEarly_ ? today_.grantsAfterEarlyClose : today_.grantsNoAdReady);
    closedEarly_ = false;
  }
}

SimBot::Totals SimBot::ReadTotals() const {
  return {DiceSaver::DiceTotalPlayTimes(), SlotsSaver::SlotsTotalPlayTimes(), WheelSaver::WheelTotalPlayTimes(),
          ScratchSaver::ScratchTotalPlayTimes(), LD_Save::Get_LD_Data().PlayTime};
}

const GameModule& SimBot::PhaseGame() const { return GameModules()[phases_[phaseIndex_]]; }

// Only the running game's counter: the lucky draw's is inside a JSON record.
std::int64_t SimBot::PhaseCount() const { return PhaseGame().playCount(); }

std::int64_t SimBot::RollsSoFar() const {
  return rollsBefore_ + (dayOpen_ ? DiceSaver::DiceTotalPlayTimes() - dayStart_.rolls : 0);
}

const std::vector<std::string>& SimBot::Controls() const {
  static const std::vector<std::vector<std::string>> watcher = ControlsOfEachGame(true);
  static const std::vector<std::vector<std::string>> refuser = ControlsOfEachGame(false);
  const auto& table = plan_.policy == SimPolicy::NeverWatches ? refuser : watcher;
  return table[phases_[phaseIndex_]];
}

void SimBot::StartPhase(std::size_t index) {
  phaseIndex_ = index;
  phaseStarted_ = lastProgress_ = engine::WallClock::CurrentNow();
  phaseCount_ = PhaseCount();
}

void SimBot::NextPhase() {
  std::size_t next = (phaseIndex_ + 1) % phases_.size();
  // A game of package B alone (the lucky draw, reached from the phone prize) is left out in package A.
  if (GameModules()[phases_[next]].packageBOnly &&
      !(TavrinManager::Instance && TavrinManager::Instance->Get_Save_PackB())) {
    next = 0;
  }
  StartPhase(next);
}

void SimBot::CloseDay() {
  const Totals totals = ReadTotals();
  today_.playSeconds = engine::WallClock::CurrentNow().SecondsSince(dayOpened_);
  today_.cash = RewardSaver::Cash();
  today_.gold = RewardSaver::Gold();
  today_.diamond = RewardSaver::Diamond();
  today_.amazon = RewardSaver::Amazon();
  today_.token777 = RewardSaver::SpecialToken_777();
  today_.tokenFruits = RewardSaver::SpecialToken_Fruits();
  today_.scratchTickets = ScratchSaver::ScratchTickets();
  today_.wheelTickets = WheelSaver::WheelTickets();
  today_.diceEnergy = DiceSaver::DiceLife();
  const LD_Data record = LD_Save::Get_LD_Data();
  today_.luckyTickets = record.Ticket;
  today_.phoneDebris = record.PhoneDebris;
  today_.rolls = totals.rolls - dayStart_.rolls;
  today_.slotsSpins = totals.slots - dayStart_.slots;
  today_.wheelSpins = totals.wheel - dayStart_.wheel;
  today_.scratchCards = totals.scratch - dayStart_.scratch;
  today_.interstitialAds = std::max<std::int64_t>(0, adCloses_ - today_.rewardedAds - today_.refusedAds);
  today_.taskDone = TavrinManager::Instance && TavrinManager::Instance->Get_Save_TaskDone();
  today_.phoneDone = record.PhoneDebris >= MAX_PHONEDEBRIS;
  rollsBefore_ += today_.rolls;
  days_.push_back(today_);
  today_ = SimDay{};
  dayOpen_ = false;
}

std::optional<ScriptCommand> SimBot::Next(const ScriptRunner& runner) {
  const engine::DateTime now = engine::WallClock::CurrentNow();
  if (closing_) {
    closing_ = false;
    return Command(ScriptCommandKind::Restart);
  }
  if (!dayOpen_) {
    if (days_.size() >= static_cast<std::size_t>(plan_.days)) return std::nullopt;
    dayOpen_ = true;
    today_.day = static_cast<int>(days_.size()) + 1;
    adCloses_ = 0;
    dayOpened_ = now;
    dayStart_ = ReadTotals();
    StartPhase(0);
  }
  if (now.SecondsSince(dayOpened_) >= plan_.minutesPerDay * 60) {
    CloseDay();
    if (days_.size() >= static_cast<std::size_t>(plan_.days)) return std::nullopt;
    // Closed for the night: the game is opened again the next morning, at the same time each day.
    ScriptCommand jump = Command(ScriptCommandKind::Clock);
    const engine::DateTime morning = plan_.firstMorning.AddDays(static_cast<double>(days_.size()));
    jump.number = std::max(1.0, morning.SecondsSince(now));
    closing_ = true;
    return jump;
  }
  // The play counters are looked at once a second of the clock: reading them every frame would
  // cost more than the frame.
  if (phases_.size() > 1 && now != checkedAt_) {
    checkedAt_ = now;
    const std::int64_t count = PhaseCount();
    // The loading screen is no game's time.
    if (!TavrinManager::Instance || !TavrinManager::Instance->LoadEnd()) phaseStarted_ = lastProgress_ = now;
    if (count != phaseCount_) {
      phaseCount_ = count;
      lastProgress_ = now;
    }
    const double budget = plan_.minutesPerDay * 60 * PhaseGame().bot.dayShare;
    if (now.SecondsSince(lastProgress_) >= kIdleSecondsBeforeMoving || now.SecondsSince(phaseStarted_) >= budget) {
      NextPhase();
    }
  }
  const std::vector<std::string>& controls = Controls();
  if (const ScriptRunner::Tappable found = runner.FirstTappable(controls); found.node) {
    if (*found.path == "btn_CloseAd") ++adCloses_;
    // A tap-any of the one path: it finds the node the way it was found here, without a full search.
    ScriptCommand tap = Command(ScriptCommandKind::TapAny);
    tap.paths = {*found.path};
    return tap;
  }
  ScriptCommand wait = Command(ScriptCommandKind::Frames);
  wait.number = 1;
  return wait;
}

}  // namespace tavrin::app
