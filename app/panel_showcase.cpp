/*
 * Opens one screen of the running game by its name. ShowPanel looks the name up in a table of
 * functions, built on first use from fixed entries and from the list GameModules() gives, and
 * calls the one it finds with the variant text. A function returns false when it cannot show that
 * view, which ShowPanel turns into a message listing the views; an empty result means the request
 * was accepted. The functions use the managers' instances without testing them, so ShowPanel must
 * check these first.
 */
#include "app/panel_showcase.h"

#include <functional>
#include <map>

#include "game/core/guide_type.h"
#include "game/ui/screen_types.h"
#include "game/core/reward_types.h"
#include "game/core/tavrin_manager.h"
#include "game/services/localizations.h"
#include "game/ui/game_module.h"
#include "game/ui/menu_panel.h"
#include "game/ui/ui_manager.h"

namespace tavrin::app {

namespace {

// The any keeps the exact type it is given, so a caller must pass the enum value itself and not a
// number. Without a payload it is empty.
void Pop(PopPanelType type, std::any payload = {}) { UIManager::Instance->ShowPopPanelAsync(type, std::move(payload)); }

void Game(GamePanelType type) {
  if (MenuPanel* menu = UIManager::Instance->GetMenuPanel()) menu->ShowGameToggleOn(type);
}

// A show for each screen; `variant` picks between the views a screen has.
using Showcase = std::function<bool(const std::string& variant)>;

// The table is built once, by the lambda called on the spot, and later calls return the same map.
// Its sorted keys put the list of known screens in alphabetical order.
const std::map<std::string, Showcase>& Showcases() {
  static const std::map<std::string, Showcase> showcases = [] {
    std::map<std::string, Showcase> s;
    const auto plain = [&s](std::string_view name, PopPanelType type) {
      // A variant that is not empty stops at the && and returns false with nothing opened.
      // Otherwise the comma drops the call's result and yields true. `type` is captured by value
      // because the function outlives this builder.
      s[std::string(name)] = [type](const std::string& v) { return v.empty() && (Pop(type), true); };
    };
    plain("PopPanel_Sign", PopPanelType::SignPanel);
    plain("PopPanel_Setting", PopPanelType::SettingPanel);
    plain("PopPanel_Rateus", PopPanelType::Rateus);
    plain("PopPanel_Phone", PopPanelType::PhonePanel);
    plain("PopPanel_ExchangeTask", PopPanelType::ExchangeTask);
    plain("PopPanel_Terms", PopPanelType::Terms);
    s["PopPanel_ExtraReward"] = [](const std::string& v) {
      return v.empty() && (TavrinManager::Instance->Show_DiceOrExtraReward(PopRewardPanel_RewardType::Extra), true);
    };
    s["PopPanel_Double"] = [](const std::string& v) {
      return v.empty() && (TavrinManager::Instance->Show_PopDoublePanel_Reward(PopDoublePanel_RewardType::Gold, 500), true);
    };
    s["PopPanel_Cashout"] = [](const std::string& v) {
      return v.empty() && (TavrinManager::Instance->Show_PopCashOutPanel_Reward(250), true);
    };
    s["PopPanel_Tips"] = [](const std::string& v) {
      // The text is looked up at each show, not when the table is built.
      return v.empty() && (TavrinManager::Instance->Show_PopTipsPanel(Localizations::GetTXT("ToCompleteTaskTips"), 2), true);
    };
    s["PopPanel_Exchange"] = [](const std::string& v) {
      if (v != "" && v != "cash" && v != "token") return false;
      // An empty variant opens the cash view, the same as "cash".
      Pop(PopPanelType::Exchange, v == "token" ? ExchangeType::Token : ExchangeType::Cash);
      return true;
    };
    // A first-play guide of the menu (package B only), at its first step.
    s["MenuGuide"] = [](const std::string& v) {
      static const std::map<std::string, GuideType> guides = {
          {"dice", GuideType::DiceGuide}, {"scratch", GuideType::ScratchGuide}, {"slots", GuideType::SlotsGuide}};
      const auto guide = guides.find(v);
      MenuPanel* menu = UIManager::Instance->GetMenuPanel();
      // An empty variant is not in the map either, so this screen needs its view named. These
      // tests come before the guide is queued, so a refusal leaves nothing behind.
      if (guide == guides.end() || !menu || !TavrinManager::Instance->Get_Save_PackB()) return false;
      TavrinManager::Instance->QueueGuide(guide->second);
      TavrinManager::Instance->StartGuide();
      menu->CheckGuide();
      return true;
    };
    // These entries are added after the fixed ones, and assignment replaces, so a module's screen
    // with the same name as a fixed one would win.
    for (const GameModule& game : GameModules()) {
      if (game.panel) {
        const GamePanelType panel = *game.panel;
        s[std::string(game.PanelName())] = [panel](const std::string& v) { return v.empty() && (Game(panel), true); };
      }
      for (const GamePopUp& popUp : game.popUps) {
        // Without a sample function the pop-up is opened with no payload and has no variants; with
        // one, that function decides which variants it accepts.
        if (!popUp.showSample) {
          plain(popUp.Name(), popUp.type);
          continue;
        }
        s[std::string(popUp.Name())] = [show = popUp.showSample](const std::string& v) { return show(v); };
      }
    }
    return s;
  }();
  return showcases;
}

// "PopPanel_DiceReward: gold|cash, ..., PopPanel_Exchange: cash|token, ...": the screens with views.
std::string ViewsOfEachScreen() {
  std::string views;
  for (const GameModule& game : GameModules()) {
    for (const GamePopUp& popUp : game.popUps) {
      if (!popUp.views.empty()) views += std::string(popUp.Name()) + ": " + std::string(popUp.views) + ", ";
    }
  }
  // Each part above ends in a comma because this fixed text always follows. The views named here
  // are repeated by hand from Showcases, so a change there must be made here too.
  return views + "PopPanel_Exchange: cash|token, MenuGuide: dice|scratch|slots in package B";
}

}  // namespace

std::string ShowPanel(const std::string& name, const std::string& variant) {
  // The order matters: LoadEnd is called only once the instance is known to exist.
  if (!TavrinManager::Instance || !UIManager::Instance || !TavrinManager::Instance->LoadEnd()) {
    return "the game has not finished loading";
  }
  const auto it = Showcases().find(name);
  if (it == Showcases().end()) {
    std::string known;
    for (const auto& [key, show] : Showcases()) known += (known.empty() ? "" : ", ") + key;
    return "no such screen (known: " + known + ")";
  }
  if (!it->second(variant)) return "no view \"" + variant + "\" (" + ViewsOfEachScreen() + ")";
  return "";
}

}  // namespace tavrin::app
