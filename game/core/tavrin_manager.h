#pragma once
// The game's root component: it builds the screen machinery at creation, runs the once-a-day reset
// on its first frame, carries the run-time flags the panels share, and hosts the reward ledger, the
// ad wrappers, the event senders and the games' outcome draws. Its operations are spread over one
// source file per concern:
//   game/manager_creation.cpp      creation and the configs: where the rooms are brought up
//   core/tavrin_manager.cpp        the daily reset, the end of loading, the menu hand-over
//   core/ledger.cpp                the ledger (ledger.h) and Add_Save_* over it, queries, pop-up
//                                  requests, phone reminders, the redeem page
//   core/pending_rewards.cpp       the rewards paid for and drawn, kept until their pop-up is answered
//   panels/pop_panel_tips.cpp      Show_PopTipsPanel, beside the pop-up it fills
//   services/ad_wrappers.cpp       ShowRV / ShowIV, beside the ads manager
//   services/sound_shortcuts.cpp   the Play_* sounds, beside the audio manager
//   core/events.cpp                analytics events and the package switch
//   games/dice/dice_rules_ops.cpp  the dice board's configuration look-ups and energy
//   games/dice/dice_slots_draw.cpp the dice slots reward draw
//   games/slots/slots_draw.cpp     the slot machine's outcome draw
//   games/wheel/wheel_draw.cpp     the prize wheel's draw and its ring as shown
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/runtime_local.h"
#include "engine/scene/component.h"
#include "engine/scene/math.h"
#include "game/core/guide_type.h"
#include "game/core/ledger.h"
#include "game/core/pending_reward.h"
#include "game/core/reward_types.h"
#include "game/core/state_events.h"
#include "game/core/tavrin_config.h"

namespace engine {
class AudioSource;
class ParticleEffect;
}  // namespace engine

namespace tavrin {

class Pop_FlyReward;

class TavrinManager : public engine::Component {
 public:
  struct Wheel_RandomInfo {
    bool hasThis = false;
    std::int32_t startIndex = 0;
    std::int32_t endIndex = 0;
  };

  static inline engine::RuntimeInstance<TavrinManager> Instance;

  engine::ParticleEffect* ps_effectL = nullptr;
  engine::ParticleEffect* ps_effectR = nullptr;

  ~TavrinManager() override;

  // The state changes the screens connect to while they live (state_events.h).
  StateEvents& Events() { return events_; }
  // The one way to change the player's stored state (ledger.h).
  tavrin::Ledger& Ledger() { return ledger_; }

  // The run-time flags the rooms share, each changed only through the operation of its writer.
  // The game panels lock the menu's game tabs while a play or an animation runs.
  bool CanChangeGame() const { return canChangeGame; }
  void SetCanChangeGame(bool value) { canChangeGame = value; }
  // The loading panel ends loading once; the remote switch check acts only before.
  bool LoadEnd() const { return loadEnd; }
  void EndLoading();
  // The fly effect's overlay registers itself when created and leaves when destroyed.
  Pop_FlyReward* FlyReward() const { return flyReward; }
  void SetFlyReward(Pop_FlyReward* overlay) { flyReward = overlay; }
  // The dice board raises a due gift and a due rating prompt; the pop-up that offers one takes it
  // (true once, then the flag is down again). A raised gift is stored, so it waits across a
  // restart, and it keeps waiting while the day's extra rewards are used up.
  bool HasGift() const { return hasGift; }
  void RaiseGift();
  bool TakeGift();
  bool WillRateus() const { return willRateus; }
  void RaiseRateus() { willRateus = true; }
  bool TakeRateus() { return std::exchange(willRateus, false); }
  // The first-play guides: rewards queue one, the panel manager starts it when a pop-up closes with
  // one pending, the menu runs it and either halts it (the guide stays pending) or finishes it.
  GuideType NextGuide() const { return next_GuideType; }
  bool IsGuide() const { return isGuide; }
  void QueueGuide(GuideType type) { next_GuideType = type; }
  void StartGuide() { isGuide = true; }
  void HaltGuide() { isGuide = false; }
  void FinishGuide() {
    isGuide = false;
    next_GuideType = GuideType::Null;
  }

  // Start-up.
  void ShowMenuPanel();
  void DailyReset();
  // The tuning asset; empty when it failed to load (every reader then fails, and says so).
  const std::optional<Tavrin_Config>& GameConfig() const { return Game_Config; }

  // Ledger.
  void Add_Save_Cash(int value);
  void Add_Save_Gold(int value);
  void Add_Save_777(int value);
  void Add_Save_Amazon(int value);
  void Add_Save_Diamond(int value);
  void Add_Save_ScratchTicket(int value);
  void Add_Save_Fruits(int value);
  void Add_Save_WheelTickets(int value);
  void Add_Save_DiceLife(int value);
  void Add_Save_RVTime(int value);
  void Add_Save_ActiveTime(int value);
  bool Get_Save_WetherSign() const;
  bool Get_Save_TaskDone() const;
  bool Get_Save_PackB() const;

  // Pop-up requests.
  void Show_PopCashOutPanel_Reward(int rewardNum);
  void Show_DiceOrExtraReward(PopRewardPanel_RewardType _Dice_RewardType);
  void Show_PopDoublePanel_Reward(PopDoublePanel_RewardType rewardType, int rewardNum);
  void Show_PopTipsPanel(const std::string& content, float time);
  void Show_SignReward(PopRewardPanel_RewardType rewardType, int rewardNum, float rewardMutiple);
  void ShowPhonePanel();

  // Rewards a play has paid for and drawn (pending_reward.h). Each is stored in the same save as the
  // payment and cleared by its pop-up when it pays or is given up; a restart offers it again.
  // HoldReward stores one whose play still animates (a spin, a hop) and PresentReward offers it once
  // the animation ends; OfferReward does both at once. A pop-up already up with another reward
  // takes the next one when that is settled.
  int HoldReward(const PendingReward& reward);
  void PresentReward(int id);
  void OfferReward(const PendingReward& reward);
  // The shown reward of that pop-up and payload is paid, given up or handed on: it is forgotten.
  void SettleReward(StatePopUp panel, int kind, int num, RewardEnd end = RewardEnd::GivenUp);
  // The player got further with the shown reward (a stage, a drawn spin): stored as `next`.
  void AdvanceReward(StatePopUp panel, int kind, int num, const PendingReward& next);
  // The first reward shown on that pop-up in this run.
  std::optional<PendingReward> ShownReward(StatePopUp panel) const;
  // Some reward is stored and not yet answered (shown, waiting for its pop-up or its animation).
  bool HasRewardWaiting() const;
  // Once loading has ended: offers again every reward the last run left unanswered.
  void ResumePendingRewards();
  // The roll whose hop was under way, by the step it started from; the board pays its landing.
  void HoldRoll(int from);
  std::optional<int> UnfinishedRoll() const;
  void FinishRoll();
  // A dice landing's prize: the reward held between the two calls (or handed on from it) is that
  // step's, and the log says in one line how the step ended ("Dice step 8 ended : credited").
  void BeginLandingPrize(int step);
  void EndLandingPrize();

  // Ads. The callback is the reward or the continuation (see ad_wrappers.cpp).
  static bool ShowRV(std::function<void()> callback, int clickTime, const std::string& des);
  static void ShowIV(std::function<void()> callback, const std::string& des);

  // Sounds and the redeem page.
  static engine::AudioSource* Play_ButtonClick();
  static engine::AudioSource* Play_SpinDice();
  static engine::AudioSource* Play_CaiDaiSound();
  static engine::AudioSource* Play_FlyOver();
  static engine::AudioSource* Play_SpinSlots();
  void AccessWeb();

  // Analytics events and the package switch.
  void Set_Save_isPackB();
  void SendPackBEvent();
  void SendGameStartEvent();
  void SendPlayAdEvent(bool hasAd, bool isRewardAd, const std::string& adByWay);
  void SendDiceEvent();
  void SendWheelEvent();
  void SendSlotsEvent();
  void SendScratchEvent();

  // Dice board configuration and energy.
  std::map<std::int32_t, DiceConfig> GetConfig_Dice() const;
  int Get_Config_NextGiftStep() const;
  int Get_Config_DiceRewardRangeIndex() const;
  int Get_OfflineDiceLifeAndNextRevertTime(int& nextNeedseconds);
  int AddEnergyNatural(int value);
  // The dice slots result of the player's cash range (dice_slots_draw.cpp).
  PopRewardPanelData GetRandomDiceSlotsReward(bool& isGold);
  // The slot machine's outcome for a bet of `useNum` gold; its amount goes to `num` (slots_draw.cpp).
  Slots_RewardType Random_SlotsReward(int useNum, int& num);
  // The prize wheel's slot of this spin, -1 when none can be drawn; the ring as shown, with its
  // amounts in `rewardNum` (wheel_draw.cpp).
  int Random_WheelReward();
  std::vector<Wheel_RewardType> GetWheelRewardConfig(std::vector<int>& rewardNum) const;
  // The reward of a new scratch card, stored as the card's reward (scratch_draw.cpp); `rewardType`
  // is -2 cash, -1 gold, -3 one 777 token, 0 none (no tuning rows).
  int Random_ScratchCardReward(int& rewardType);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  // Creation (manager_creation.cpp): the tuning asset and the debug reporter.
  void ReadGameConfigs();
  void InitReporter();
  // The celebration effect of a gain.
  void Play_Effect();
  // Adds to a balance through the ledger and celebrates a gain.
  void Credit(Balance balance, int value);
  void ShowPopUp(StatePopUp type, std::any payload = {});
  // The reward Show_DiceOrExtraReward offers for that kind; none (logged) when it has none to offer.
  std::optional<PendingReward> DrawDiceOrExtraReward(PopRewardPanel_RewardType _Dice_RewardType);
  engine::Routine PresentNextFrame(int id);

  StateEvents events_;
  tavrin::Ledger ledger_{events_};
  bool canChangeGame = true;
  bool loadEnd = false;
  Pop_FlyReward* flyReward = nullptr;
  bool willRateus = false;
  bool hasGift = false;
  GuideType next_GuideType = GuideType::Null;
  bool isGuide = false;
  std::optional<Tavrin_Config> Game_Config;
  std::map<std::int32_t, SlotsConfig> dic_type_slotsConfigs;
  std::vector<Wheel_RandomInfo> list_index_info;
  std::set<int> presentedRewards_;  // pending rewards whose pop-up was asked for in this run
  std::deque<int> dueRewards_;      // pending rewards waiting for their pop-up to be free
  std::optional<int> landingPrizeStep_;
  engine::Connection onWheelRefill_;  // the landing whose prize the next held reward is
};

}  // namespace tavrin
