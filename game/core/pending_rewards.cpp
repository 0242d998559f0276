// The rewards a play has paid for and drawn, kept in the store until the player has answered the
// pop-up that offers them, and the roll whose hop was under way. One text under
// "Tavrin_PendingRewards" holds them all:
//   {"next": 4, "roll": 12, "rewards": [{"id": 3, "panel": 7, "kind": 0, "num": 150, "multiple": 1.5,
//    "stage": 0, "step": 8}, ...]}
// ("step" marks the prize of a dice landing, so the log can say how that step ended.)
// Every change is written at once, through the ledger; the frame's save takes it in the same commit as the payment that
// the same frame made, so no kill lands between the two.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/routine/routine.h"
#include "game/core/pending_reward.h"
#include "game/core/savers/saver_store.h"
#include "game/core/tavrin_manager.h"

namespace tavrin {

namespace {

constexpr const char* kPendingKey = Ledger::kPendingRewardsKey;

struct Entry {
  int id = 0;
  PendingReward reward;
  std::optional<int> step;  // the dice landing whose prize this is
};

struct Book {
  int next = 1;
  std::optional<int> roll;
  std::vector<Entry> rewards;
};

Book Damaged(const std::string& reason) {
  saver::LogDamaged(kPendingKey, reason, "no pending reward");
  return {};
}

Book LoadBook() {
  const std::string text = saver::Store().GetString(kPendingKey);
  if (text.empty()) return {};
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return Damaged("stored text is not a JSON object");
  Book book;
  try {
    book.next = json.value("next", 1);
    if (json.contains("roll")) book.roll = json.at("roll").get<int>();
    for (const nlohmann::json& row : json.value("rewards", nlohmann::json::array())) {
      Entry entry;
      entry.id = row.at("id").get<int>();
      const int panel = row.at("panel").get<int>();
      const int stage = row.value("stage", 0);
      if (!IsRewardPopUp(static_cast<StatePopUp>(panel)) || stage < 0 || stage > static_cast<int>(RewardStage::Opened)) {
        return Damaged("reward " + row.dump() + " names no reward pop-up or stage");
      }
      entry.reward.panel = static_cast<StatePopUp>(panel);
      entry.reward.kind = row.at("kind").get<std::int32_t>();
      entry.reward.num = row.at("num").get<std::int32_t>();
      entry.reward.multiple = row.value("multiple", 1.0f);
      entry.reward.stage = static_cast<RewardStage>(stage);
      if (row.contains("step")) entry.step = row.at("step").get<int>();
      book.next = std::max(book.next, entry.id + 1);
      book.rewards.push_back(entry);
    }
  } catch (const nlohmann::json::exception& error) {
    return Damaged(std::string("stored record does not read: ") + error.what());
  }
  return book;
}

void StoreBook(const Book& book) {
  Ledger& ledger = TavrinManager::Instance->Ledger();
  if (!book.roll && book.rewards.empty()) {
    ledger.StorePendingRewards("");
    return;
  }
  nlohmann::ordered_json json;
  json["next"] = book.next;
  if (book.roll) json["roll"] = *book.roll;
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const Entry& entry : book.rewards) {
    nlohmann::ordered_json row = {{"id", entry.id},
                                  {"panel", static_cast<int>(entry.reward.panel)},
                                  {"kind", entry.reward.kind},
                                  {"num", entry.reward.num},
                                  {"multiple", entry.reward.multiple},
                                  {"stage", static_cast<int>(entry.reward.stage)}};
    if (entry.step) row["step"] = *entry.step;
    rows.push_back(std::move(row));
  }
  json["rewards"] = std::move(rows);
  ledger.StorePendingRewards(json.dump());
}

void LogStepEnded(int step, const char* how) {
  engine::Log::Info("Dice step " + std::to_string(step) + " ended : " + how);
}

bool Matches(const PendingReward& reward, StatePopUp panel, int kind, int num) {
  return reward.panel == panel && reward.kind == kind && reward.num == num;
}

std::any PayloadOf(const PendingReward& reward) {
  switch (reward.panel) {
    case StatePopUp::DiceRewardPanel:
    case StatePopUp::ExtraRewardPanel:
      return PopRewardPanelData{static_cast<PopRewardPanel_RewardType>(reward.kind), reward.num, reward.multiple};
    case StatePopUp::DoublePanel:
      return PopDoublePanelData{static_cast<PopDoublePanel_RewardType>(reward.kind), reward.num};
    case StatePopUp::CashoutPanel: return reward.num;
    case StatePopUp::LD_Pop: return LD_Pop_Data{static_cast<LD_RewardType>(reward.kind), reward.num};
    default: return {};
  }
}

}  // namespace

int TavrinManager::HoldReward(const PendingReward& reward) {
  Book book = LoadBook();
  const int id = book.next++;
  book.rewards.push_back({id, reward, std::exchange(landingPrizeStep_, std::nullopt)});
  StoreBook(book);
  return id;
}

void TavrinManager::OfferReward(const PendingReward& reward) { PresentReward(HoldReward(reward)); }

void TavrinManager::PresentReward(int id) {
  Book book = LoadBook();
  const auto entry = std::find_if(book.rewards.begin(), book.rewards.end(), [id](const Entry& e) { return e.id == id; });
  if (entry == book.rewards.end()) return;
  // One showing of a pop-up at a time: a second reward for a pop-up already up waits for its turn.
  const bool panelBusy = std::any_of(book.rewards.begin(), book.rewards.end(), [&](const Entry& other) {
    return other.id != id && other.reward.panel == entry->reward.panel && presentedRewards_.count(other.id);
  });
  if (panelBusy) {
    if (std::find(dueRewards_.begin(), dueRewards_.end(), id) == dueRewards_.end()) dueRewards_.push_back(id);
    return;
  }
  if (entry->reward.IsUndrawnExtra()) {
    const std::optional<PendingReward> drawn = DrawDiceOrExtraReward(PopRewardPanel_RewardType::Extra);
    if (!drawn) {
      book.rewards.erase(entry);
      StoreBook(book);
      return;
    }
    entry->reward = *drawn;
    StoreBook(book);
  }
  presentedRewards_.insert(id);
  ShowPopUp(entry->reward.panel, PayloadOf(entry->reward));
}

void TavrinManager::SettleReward(StatePopUp panel, int kind, int num, RewardEnd end) {
  Book book = LoadBook();
  const auto entry = std::find_if(book.rewards.begin(), book.rewards.end(), [&](const Entry& e) {
    return presentedRewards_.count(e.id) && Matches(e.reward, panel, kind, num);
  });
  if (entry == book.rewards.end()) return;
  if (entry->step) {
    if (end == RewardEnd::HandedOn) {
      landingPrizeStep_ = entry->step;
    } else if (end == RewardEnd::Credited) {
      LogStepEnded(*entry->step, "credited");
    } else {
      LogStepEnded(*entry->step, panel == StatePopUp::DiceSlotsPanel ? "a dice-slots miss" : "prize declined");
    }
  }
  presentedRewards_.erase(entry->id);
  book.rewards.erase(entry);
  StoreBook(book);
  const auto due = std::find_if(dueRewards_.begin(), dueRewards_.end(), [&](int id) {
    return std::any_of(book.rewards.begin(), book.rewards.end(),
                       [&](const Entry& e) { return e.id == id && e.reward.panel == panel; });
  });
  if (due == dueRewards_.end()) return;
  const int next = *due;
  dueRewards_.erase(due);
  StartRoutine(PresentNextFrame(next));
}

// The settled pop-up asks for its close in the frame that settles it: the next reward's show is
// queued behind that close, not in front of it where it would find the pop-up still up.
engine::Routine TavrinManager::PresentNextFrame(int id) {
  co_await engine::NextFrame{};
  PresentReward(id);
}

void TavrinManager::AdvanceReward(StatePopUp panel, int kind, int num, const PendingReward& next) {
  Book book = LoadBook();
  const auto entry = std::find_if(book.rewards.begin(), book.rewards.end(), [&](const Entry& e) {
    return presentedRewards_.count(e.id) && Matches(e.reward, panel, kind, num);
  });
  if (entry == book.rewards.end()) return;
  entry->reward = next;
  StoreBook(book);
}

std::optional<PendingReward> TavrinManager::ShownReward(StatePopUp panel) const {
  for (const Entry& entry : LoadBook().rewards) {
    if (entry.reward.panel == panel && presentedRewards_.count(entry.id)) return entry.reward;
  }
  return std::nullopt;
}

bool TavrinManager::HasRewardWaiting() const { return !LoadBook().rewards.empty(); }

void TavrinManager::ResumePendingRewards() {
  Book book = LoadBook();
  std::vector<int> waiting;
  bool changed = false;
  for (Entry& entry : book.rewards) {
    if (presentedRewards_.count(entry.id)) continue;
    PendingReward& reward = entry.reward;
    // The reels of a dice slots spin were turning: the drawn line stands. A win goes on to its reward
    // pop-up, a miss leaves the slots open for another spin by ad.
    if (reward.panel == StatePopUp::DiceSlotsPanel && reward.stage == RewardStage::SpinDrawn) {
      reward = reward.num > 0 ? PendingReward::DiceReward({static_cast<PopRewardPanel_RewardType>(reward.kind),
                                                           reward.num, reward.multiple})
                              : PendingReward{StatePopUp::DiceSlotsPanel, 0, 0, 1.0f, RewardStage::FreeSpinUsed};
      changed = true;
    }
    engine::Log::Info("Resume PendingReward : pop-up " + std::to_string(static_cast<int>(reward.panel)) + " kind " +
                      std::to_string(reward.kind) + " amount " + std::to_string(reward.num) + " offered again.");
    waiting.push_back(entry.id);
  }
  if (changed) StoreBook(book);
  // A lucky-draw reward is shown over the lucky draw, as when it was won.
  const bool luckyDraw = std::any_of(book.rewards.begin(), book.rewards.end(),
                                     [](const Entry& e) { return e.reward.panel == StatePopUp::LD_Pop; });
  if (luckyDraw) ShowPopUp(StatePopUp::LD_Main);
  for (const int id : waiting) PresentReward(id);
}

void TavrinManager::HoldRoll(int from) {
  Book book = LoadBook();
  book.roll = from;
  StoreBook(book);
}

std::optional<int> TavrinManager::UnfinishedRoll() const { return LoadBook().roll; }

void TavrinManager::BeginLandingPrize(int step) { landingPrizeStep_ = step; }

void TavrinManager::EndLandingPrize() {
  if (landingPrizeStep_) LogStepEnded(*std::exchange(landingPrizeStep_, std::nullopt), "no prize step");
}

void TavrinManager::FinishRoll() {
  Book book = LoadBook();
  if (!book.roll) return;
  book.roll.reset();
  StoreBook(book);
}

void RewardClaim::Open(StatePopUp panel, int kind, int num) {
  panel_ = panel;
  kind_ = kind;
  num_ = num;
  settled_ = false;
}

void RewardClaim::Settle(RewardEnd end) {
  if (settled_) return;
  settled_ = true;
  if (TavrinManager::Instance) TavrinManager::Instance->SettleReward(panel_, kind_, num_, end);
}

std::optional<PendingReward> RewardClaim::Stored() const {
  if (!TavrinManager::Instance) return std::nullopt;
  std::optional<PendingReward> shown = TavrinManager::Instance->ShownReward(panel_);
  if (!shown || !Matches(*shown, panel_, kind_, num_)) return std::nullopt;
  return shown;
}

void RewardClaim::Advance(const PendingReward& next) {
  if (settled_ || !TavrinManager::Instance) return;
  TavrinManager::Instance->AdvanceReward(panel_, kind_, num_, next);
  kind_ = next.kind;
  num_ = next.num;
}

}  // namespace tavrin
