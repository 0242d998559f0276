#include "game/game_components.h"

#include <nlohmann/json.hpp>

#include "engine/res/component_registry.h"
#include "engine/scene/node.h"
#include "game/ui/loading_panel.h"
#include "game/core/rotate.h"
#include "game/core/tavrin_manager.h"
#include "game/games/dice/dice_animation.h"
#include "game/games/dice/game_panel_dice.h"
#include "game/games/dice/pop_panel_dice_buy_energy.h"
#include "game/games/dice/pop_panel_dice_reward.h"
#include "game/games/dice/pop_panel_dice_slots.h"
#include "game/games/scratch/game_panel_scratch.h"
#include "game/games/scratch/game_panel_scratch_mask.h"
#include "game/games/slots/game_panel_slots.h"
#include "game/games/wheel/game_panel_wheel.h"
#include "game/panels/pop_panel_double.h"
#include "game/panels/pop_panel_extra_reward.h"
#include "game/panels/pop_panel_cashout.h"
#include "game/panels/pop_panel_exchange.h"
#include "game/panels/pop_panel_exchange_task.h"
#include "game/panels/pop_panel_phone.h"
#include "game/luckydraw/ld_components.h"
#include "game/panels/pop_panel_setting.h"
#include "game/panels/pop_panel_sign.h"
#include "game/services/ads_manager.h"
#include "game/services/attribution_logger.h"
#include "game/services/localization_components.h"
#include "game/panels/pop_panel_rateus.h"
#include "game/panels/pop_panel_terms.h"
#include "game/panels/pop_panel_tips.h"
#include "game/ui/menu_panel.h"
#include "game/ui/pop_fly_reward.h"

namespace tavrin {

namespace {

// Game components take no template properties: they bind their widgets by node name when created.
template <typename T>
void Register(const char* typeName) {
  engine::ComponentRegistry::Register(
      typeName, [typeName](engine::Node& node, const nlohmann::json& properties, std::string& error) -> engine::Component* {
        if (properties.is_object() && properties.size() > 1) {
          error = std::string(typeName) + " takes no properties";
          return nullptr;
        }
        return node.AddComponent<T>();
      });
}

}  // namespace

void RegisterGameComponents() {
  RegisterLocalizationComponents();
  Register<TavrinManager>("TavrinManager");
  Register<LoadingPanel>("LoadingPanel");
  Register<Rotate>("Rotate");
  Register<MenuPanel>("MenuPanel");
  Register<Pop_FlyReward>("Pop_FlyReward");
  Register<PopPanel_DiceReward>("PopPanel_DiceReward");
  Register<PopPanel_DiceSlots>("PopPanel_DiceSlots");
  Register<PopPanel_Double>("PopPanel_Double");
  Register<PopPanel_ExtraReward>("PopPanel_ExtraReward");
  Register<AdsManager>("AdsManager");
  Register<AttributionLogger>("AttributionLogger");
  Register<PopPanel_Tips>("PopPanel_Tips");
  Register<PopPanel_Rateus>("PopPanel_Rateus");
  Register<PopPanel_Terms>("PopPanel_Terms");
  Register<GamePanelDice>("GamePanelDice");
  Register<DiceAnimation>("DiceAnimation");
  Register<PopPanel_DiceBuyEnergy>("PopPanel_DiceBuyEnergy");
  Register<PopPanel_Cashout>("PopPanel_Cashout");
  Register<PopPanel_Phone>("PopPanel_Phone");
  Register<PopPanel_Exchange>("PopPanel_Exchange");
  Register<PopPanel_ExchangeTask>("PopPanel_ExchangeTask");
  Register<PopPanel_Setting>("PopPanel_Setting");
  Register<PopPanel_Sign>("PopPanel_Sign");
  Register<PopPanel_Sign_Day>("PopPanel_Sign_Day");
  RegisterLuckyDrawComponents();
  Register<GamePanelSlots>("GamePanelSlots");
  Register<GamePanelWheel>("GamePanelWheel");
  Register<GamePanelScratch>("GamePanelScratch");
  Register<GamePanelScratch_Mask>("GamePanelScratch_Mask");
}

}  // namespace tavrin
