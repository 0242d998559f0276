#pragma once
// A reward a play has paid for and drawn, kept in the store until the player has answered the
// pop-up that offers it. It is written in the same save as the payment (a roll's energy, a spin's
// bet or ticket, a card's ticket), so a close, a crash or a kill never loses it: the next run offers
// the same pop-up with the same amount again, and the pop-up clears it when it pays or is given up.
#include <cstdint>
#include <optional>

#include "game/core/state_pop_up.h"
#include "game/core/reward_types.h"
#include "game/core/savers/ld_data.h"

namespace tavrin {

// How far the player got with the pop-up; a resumed pop-up starts from there.
enum class RewardStage : std::int32_t {
  Offered = 0,
  // The dice reward: the ad for the multiplier spin was watched; the spin pays when it stops.
  SpinEarned = 1,
  // The dice slots: the free spin was used (and missed); further spins cost an ad.
  FreeSpinUsed = 2,
  // The dice slots: a spin is drawn and its reels turn; kind, num and multiple hold the drawn line.
  SpinDrawn = 3,
  // The extra reward: its gift was opened, so the amount and its claim show at once.
  Opened = 4,
};

// How a showing answered its reward.
enum class RewardEnd {
  GivenUp,   // declined, or closed without paying (a dice-slots miss given up)
  Credited,  // paid to the player
  HandedOn,  // passed on to the next pop-up (a dice-slots win to its reward)
};

struct PendingReward {
  StatePopUp panel = StatePopUp::DoublePanel;
  std::int32_t kind = 0;  // the payload's reward type (PopRewardPanel_, PopDoublePanel_ or LD_RewardType)
  std::int32_t num = 0;
  float multiple = 1.0f;
  RewardStage stage = RewardStage::Offered;

  static PendingReward DiceReward(const PopRewardPanelData& data) {
    return {StatePopUp::DiceRewardPanel, static_cast<std::int32_t>(data._rewardType), data._rewardNum,
            data._rewardMutiple};
  }
  static PendingReward ExtraReward(const PopRewardPanelData& data) {
    return {StatePopUp::ExtraRewardPanel, static_cast<std::int32_t>(data._rewardType), data._rewardNum,
            data._rewardMutiple};
  }
  // An extra bonus that a play has won but not yet drawn: its amount is drawn when it is offered.
  static PendingReward UndrawnExtraReward() {
    return {StatePopUp::ExtraRewardPanel, static_cast<std::int32_t>(PopRewardPanel_RewardType::Extra), 0, 1.0f};
  }
  static PendingReward Double(PopDoublePanel_RewardType type, int num) {
    return {StatePopUp::DoublePanel, static_cast<std::int32_t>(type), num};
  }
  static PendingReward Cashout(int num) { return {StatePopUp::CashoutPanel, 0, num}; }
  static PendingReward DiceSlots() { return {StatePopUp::DiceSlotsPanel}; }
  static PendingReward LuckyDraw(const LD_Pop_Data& data) {
    return {StatePopUp::LD_Pop, static_cast<std::int32_t>(data.rewardType), data.rewardNum};
  }

  bool IsUndrawnExtra() const {
    return panel == StatePopUp::ExtraRewardPanel &&
           kind == static_cast<std::int32_t>(PopRewardPanel_RewardType::Extra);
  }
};

// The pop-ups that offer a reward a play has paid for.
inline bool IsRewardPopUp(StatePopUp panel) {
  switch (panel) {
    case StatePopUp::DiceRewardPanel:
    case StatePopUp::DiceSlotsPanel:
    case StatePopUp::ExtraRewardPanel:
    case StatePopUp::DoublePanel:
    case StatePopUp::CashoutPanel:
    case StatePopUp::LD_Pop: return true;
    default: return false;
  }
}

// One showing's answer to the reward it offers: the pop-up opens it on entering and settles it once,
// in the frame that credits the reward or gives it up, so the credit and the clearing land together.
// A pop-up shown without a stored reward (a sample) settles nothing.
class RewardClaim {
 public:
  void Open(StatePopUp panel, int kind, int num);
  bool Settled() const { return settled_; }
  void Settle(RewardEnd end = RewardEnd::GivenUp);
  // The stored reward of this showing, if there is one.
  std::optional<PendingReward> Stored() const;
  // The player got further: the stored reward becomes `next` (which this showing then answers for).
  void Advance(const PendingReward& next);

 private:
  StatePopUp panel_ = StatePopUp::DoublePanel;
  int kind_ = 0;
  int num_ = 0;
  bool settled_ = true;
};

}  // namespace tavrin
