#include "app/panel_showcase.h"

#include <functional>
#include <map>

#include "game/core/guide_type.h"
#include "game/core/panel_types.h"
#include "game/core/pending_reward.h"
#include "game/core/reward_types.h"
#include "game/core/savers/ld_data.h"
#include "game/core/tavrin_manager.h"
#include "game/services/localizations.h"
#include "game/ui/menu_panel.h"
#include "game/ui/ui_manager.h"

namespace tavrin::app {

namespace {

void Pop(PopPanelType type, std::any payload = {}) { UIManager::Instance->ShowPopPanelAsync(type, std::move(payload)); }

void Game(GamePanelType type) {
  if (MenuPanel* menu = UIManager::Instance->GetMenuPanel()) menu->ShowGameToggleOn(type);
}

// A show for each screen; `variant` picks between the views a screen has.
using Showcase = std::function<bool(const std::string& variant)>;

const std::map<std::string, Showcase>& Showcases() {
  static const std::map<std::string, Showcase> showcases = [] {
    std::map<std::string, Showcase> s;
    const auto plain = [&s](const char* name, PopPanelType type) {
      s[name] = [type](const std::string& v) { return v.empty() && (Pop(type), true); };
    };
    plain("PopPanel_Sign", PopPanelType::SignPanel);
    plain("PopPanel_Setting", PopPanelType::SettingPanel);
    plain("PopPanel_DiceBuyEnergy", PopPanelType::BuyDiceEnergy);
    plain("PopPanel_Rateus", PopPanelType::Rateus);
    plain("PopPanel_Phone", PopPanelType::PhonePanel);
    plain("PopPanel_ExchangeTask", PopPanelType::ExchangeTask);
    plain("PopPanel_Terms", PopPanelType::Terms);
    plain("LD_Main", PopPanelType::LD_Main);
    s["PopPanel_DiceReward"] = [](const std::string& v) {
      if (v != "" && v != "gold" && v != "cash") return false;
      TavrinManager::Instance->Show_DiceOrExtraReward(v == "cash" ? PopRewardPanel_RewardType::Cash
                                                                  : PopRewardPanel_RewardType::Gold);
      return true;
    };
    // "miss": after a missed free spin, the next spin costs an ad and the way out is offered.
    s["PopPanel_DiceSlots"] = [](const std::string& v) {
      if (v == "") return Pop(PopPanelType::DiceSlotsPanel), true;
      if (v != "miss") return false;
      PendingReward missed = PendingReward::DiceSlots();
      missed.stage = RewardStage::FreeSpinUsed;
      TavrinManager::Instance->OfferReward(missed);
      return true;
    };
    // A first-play guide of the menu (package B only), at its first step.
    s["MenuGuide"] = [](const std::string& v) {
      static const std::map<std::string, GuideType> guides = {
          {"dice", GuideType::DiceGuide}, {"scratch", GuideType::ScratchGuide}, {"slots", GuideType::SlotsGuide}};
      const auto guide = guides.find(v);
      MenuPanel* menu = UIManager::Instance->GetMenuPanel();
      if (guide == guides.end() || !menu || !TavrinManager::Instance->Get_Save_PackB()) return false;
      TavrinManager::Instance->QueueGuide(guide->second);
      TavrinManager::Instance->StartGuide();
      menu->CheckGuide();
      return true;
    };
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
      return v.empty() && (TavrinManager::Instance->Show_PopTipsPanel(Localizations::GetTXT("ToCompleteTaskTips"), 2), true);
    };
    s["PopPanel_Exchange"] = [](const std::string& v) {
      if (v != "" && v != "cash" && v != "token") return false;
      Pop(PopPanelType::Exchange, v == "token" ? ExchangeType::Token : ExchangeType::Cash);
      return true;
    };
    s["LD_Pop"] = [](const std::string& v) {
      return v.empty() && (Pop(PopPanelType::LD_Pop, LD_Pop_Data{LD_RewardType::PhoneDebris, 1}), true);
    };
    const auto game = [&s](const char* name, GamePanelType type) {
      s[name] = [type](const std::string& v) { return v.empty() && (Game(type), true); };
    };
    game("GamePanelScratch", GamePanelType::ScratchPanel);
    game("GamePanelDice", GamePanelType::DicePanel);
    game("GamePanelSlots", GamePanelType::SlotsPanel);
    game("GamePanelWheel", GamePanelType::WheelPanel);
    return s;
  }();
  return showcases;
}

}  // namespace

std::string ShowPanel(const std::string& name, const std::string& variant) {
  if (!TavrinManager::Instance || !UIManager::Instance || !TavrinManager::Instance->LoadEnd()) {
    return "the game has not finished loading";
  }
  const auto it = Showcases().find(name);
  if (it == Showcases().end()) {
    std::string known;
    for (const auto& [key, show] : Showcases()) known += (known.empty() ? "" : ", ") + key;
    return "no such screen (known: " + known + ")";
  }
  if (!it->second(variant)) return "no view \"" + variant +
                                         "\" (PopPanel_DiceReward: gold|cash, PopPanel_Exchange: cash|token, "
                                         "PopPanel_DiceSlots: miss, MenuGuide: dice|scratch|slots in package B)";
  return "";
}

}  // namespace tavrin::app
