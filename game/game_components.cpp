/*
 * Registers the component types that the game's scenes are built from, in one pass: the
 * localization components first, then the root manager, the loading, menu and pop-up panels and
 * the service components by name, and last whatever each game module adds for itself.
 */
#include "game/game_components.h"

#include "game/core/rotate.h"
#include "game/core/tavrin_manager.h"
#include "game/panels/pop_panel_cashout.h"
#include "game/panels/pop_panel_double.h"
#include "game/panels/pop_panel_exchange.h"
#include "game/panels/pop_panel_exchange_task.h"
#include "game/panels/pop_panel_extra_reward.h"
#include "game/panels/pop_panel_phone.h"
#include "game/panels/pop_panel_rateus.h"
#include "game/panels/pop_panel_setting.h"
#include "game/panels/pop_panel_sign.h"
#include "game/panels/pop_panel_terms.h"
#include "game/panels/pop_panel_tips.h"
#include "game/services/ads_manager.h"
#include "game/services/attribution_logger.h"
#include "game/services/localization_components.h"
#include "game/ui/component_registration.h"
#include "game/ui/game_module.h"
#include "game/ui/loading_panel.h"
#include "game/ui/menu_panel.h"
#include "game/ui/pop_fly_reward.h"

namespace tavrin {

void RegisterGameComponents() {
  RegisterLocalizationComponents();
  // The text is a literal of its own, not derived from the type: renaming a class leaves its
  // registered name as it was, and the compiler does not notice when the two differ. Here each
  // name equals its class name.
  RegisterComponent<TavrinManager>("TavrinManager");
  RegisterComponent<LoadingPanel>("LoadingPanel");
  RegisterComponent<Rotate>("Rotate");
  RegisterComponent<MenuPanel>("MenuPanel");
  RegisterComponent<Pop_FlyReward>("Pop_FlyReward");
  RegisterComponent<PopPanel_Double>("PopPanel_Double");
  RegisterComponent<PopPanel_ExtraReward>("PopPanel_ExtraReward");
  RegisterComponent<AdsManager>("AdsManager");
  RegisterComponent<AttributionLogger>("AttributionLogger");
  RegisterComponent<PopPanel_Tips>("PopPanel_Tips");
  RegisterComponent<PopPanel_Rateus>("PopPanel_Rateus");
  RegisterComponent<PopPanel_Terms>("PopPanel_Terms");
  RegisterComponent<PopPanel_Cashout>("PopPanel_Cashout");
  RegisterComponent<PopPanel_Phone>("PopPanel_Phone");
  RegisterComponent<PopPanel_Exchange>("PopPanel_Exchange");
  RegisterComponent<PopPanel_ExchangeTask>("PopPanel_ExchangeTask");
  RegisterComponent<PopPanel_Setting>("PopPanel_Setting");
  RegisterComponent<PopPanel_Sign>("PopPanel_Sign");
  RegisterComponent<PopPanel_Sign_Day>("PopPanel_Sign_Day");
  // The games' own components are not named here. Each entry of GameModules() brings its own
  // registration function, so a game added to that list is registered without a change to this
  // function.
  for (const GameModule& game : GameModules()) game.registerComponents();
}

}  // namespace tavrin
