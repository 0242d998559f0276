/*
 * Builds the GameModule that describes dice: its panel, pop-ups, component registration, bot
 * script and play counter. GameModules() calls DiceModule() while it fills its table, and at that
 * point only values and functions are stored; the managers are touched later, when one of those
 * functions runs. The two sample functions open their pop-ups in a chosen state without a roll
 * being played, and they need the manager singletons to exist by then.
 */
#include "game/games/dice/dice_module.h"

#include "game/core/pending_reward.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/games/dice/dice_animation.h"
#include "game/games/dice/game_panel_dice.h"
#include "game/games/dice/pop_panel_dice_buy_energy.h"
#include "game/games/dice/pop_panel_dice_reward.h"
#include "game/games/dice/pop_panel_dice_slots.h"
#include "game/ui/component_registration.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

// The strings are the names templates use for these components, so renaming one means changing
// those templates as well.
void RegisterDiceComponents() {
  RegisterComponent<GamePanelDice>("GamePanelDice");
  RegisterComponent<DiceAnimation>("DiceAnimation");
  RegisterComponent<PopPanel_DiceReward>("PopPanel_DiceReward");
  RegisterComponent<PopPanel_DiceSlots>("PopPanel_DiceSlots");
  RegisterComponent<PopPanel_DiceBuyEnergy>("PopPanel_DiceBuyEnergy");
}

// A gold reward by default, or the view asked for.
bool ShowDiceRewardSample(std::string_view view) {
  // An unknown view is turned down before anything opens; an empty one counts as gold.
  if (view != "" && view != "gold" && view != "cash") return false;
  TavrinManager::Instance->Show_DiceOrExtraReward(view == "cash" ? PopRewardPanel_RewardType::Cash
                                                                 : PopRewardPanel_RewardType::Gold);
  return true;
}

// "miss": after a missed free spin, the next spin costs an ad and the way out is offered.
bool ShowDiceSlotsSample(std::string_view view) {
  if (view == "") {
    UIManager::Instance->ShowPopPanelAsync(PopPanelType::DiceSlotsPanel);
    return true;
  }
  if (view != "miss") return false;
  // The stage is set before the offer is made, so the pop-up starts from the used free spin;
  // opening the panel by type, as above, passes no stage.
  PendingReward missed = PendingReward::DiceSlots();
  missed.stage = RewardStage::FreeSpinUsed;
  TavrinManager::Instance->OfferReward(missed);
  return true;
}

}  // namespace

GameModule DiceModule() {
  // View lists such as "gold|cash" must match the strings the sample functions accept.
  // BuyDiceEnergy has no sample function and keeps the defaults of those fields.
  return {
      .name = "Dice",
      .panel = GamePanelType::DicePanel,
      .panelTemplate = "Prefabs/GamePanels/GamePanelDice",
      .tab = "tog_Dice",
      .token = SpecialTokenType::DiceToken,
      .popUps = {{PopPanelType::DiceRewardPanel, "Prefabs/PopPanels/PopPanel_DiceReward", ShowDiceRewardSample, "gold|cash"},
                 {PopPanelType::DiceSlotsPanel, "Prefabs/PopPanels/PopPanel_DiceSlots", ShowDiceSlotsSample, "miss"},
                 {PopPanelType::BuyDiceEnergy, "Prefabs/PopPanels/PopPanel_DiceBuyEnergy"}},
      .registerComponents = RegisterDiceComponents,
      .bot = {.watcherAnswers = {"PopPanel_DiceReward/btn_Spin", "PopPanel_DiceSlots/btn_Spin",
                                 "PopPanel_DiceSlots/btn_Nothanks", "PopPanel_DiceBuyEnergy/btn_Buy"},
              .refuserAnswers = {"PopPanel_DiceReward/btn_Close", "PopPanel_DiceReward/btn_GiveUp",
                                 "PopPanel_DiceSlots/btn_Nothanks", "PopPanel_DiceSlots/btn_Spin",
                                 "PopPanel_DiceBuyEnergy/btn_Close"},
              .play = {"BtnRoll", "tog_Dice"},
              .dayShare = 0.5},
      .playCount = [] { return std::int64_t{DiceSaver::DiceTotalPlayTimes()}; },
  };
}

}  // namespace tavrin
