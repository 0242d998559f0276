/*
 * Creates the game's panels from templates on first show, keeps them loaded, and runs their enter,
 * pause, resume and exit steps. Game panels switch at once, while pop-up requests go into
 * Queue_PopPanel, which a single ExcuteTask run empties through ShowSequence and CloseSequence.
 * Those two keep Panel_Stack in step with what is up, and the menu panel stands beneath an empty
 * stack. Init must run before anything is shown, since it supplies the root nodes and connects the
 * state's requests. Sprite atlases are cached here by number as well.
 */
#include "game/ui/ui_manager.h"

#include <algorithm>
#include <string>

#include "engine/platform/log.h"
#include "engine/res/template.h"
#include "game/core/savers/app_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/localizations.h"
#include "game/ui/game_module.h"
#include "game/ui/menu_panel.h"

namespace tavrin {

namespace {

// For example, a second show of Tips (15) gives "Show PopPanel-15 Error : panel has showed."
std::string PopMessage(const char* verb, PopPanelType type, const char* fault) {
  return std::string(verb) + " PopPanel-" + std::to_string(static_cast<int>(type)) + " Error : " + fault;
}

// A show of a pop-up already up is refused, but a phone-prize reminder asked for again is another
// milestone reached (several can come due at once, and each spends its one-time flag): it shows
// when the one up now has closed.
bool WaitsForItsOwnClose(PopPanelType type) { return type == PopPanelType::PhonePanel; }

}  // namespace

UIManager::UIManager()
    : PanelPrefabPath_Dic{
          {PopPanelType::SignPanel, "Prefabs/PopPanels/PopPanel_Sign"},
          {PopPanelType::SettingPanel, "Prefabs/PopPanels/PopPanel_Setting"},
          {PopPanelType::ExtraRewardPanel, "Prefabs/PopPanels/PopPanel_ExtraReward"},
          {PopPanelType::DoublePanel, "Prefabs/PopPanels/PopPanel_Double"},
          {PopPanelType::CashoutPanel, "Prefabs/PopPanels/PopPanel_Cashout"},
          {PopPanelType::Tips, "Prefabs/PopPanels/PopPanel_Tips"},
          {PopPanelType::Rateus, "Prefabs/PopPanels/PopPanel_Rateus"},
          {PopPanelType::PhonePanel, "Prefabs/PopPanels/PopPanel_Phone"},
          {PopPanelType::Exchange, "Prefabs/PopPanels/PopPanel_Exchange"},
          {PopPanelType::ExchangeTask, "Prefabs/PopPanels/PopPanel_ExchangeTask"},
          {PopPanelType::Terms, "Prefabs/PopPanels/PopPanel_Terms"},
      },
      Type_SAPath_Dic{
          {static_cast<int>(SpriteAtlasType::FlyReward), "SpriteAtlas/FlyRewardAtlas"},
          {static_cast<int>(SpriteAtlasType::Bee), "SpriteAtlas/BeeAtlas"},
          {static_cast<int>(SpriteAtlasType::Dice), "SpriteAtlas/DiceAtlas"},
          {static_cast<int>(SpriteAtlasType::DiceStep), "SpriteAtlas/DiceStepAtlas"},
          {static_cast<int>(SpriteAtlasType::Menu), "SpriteAtlas/MenuAtlas"},
          {static_cast<int>(SpriteAtlasType::PanelReward), "SpriteAtlas/PanelRewardAtlas"},
          {static_cast<int>(SpriteAtlasType::Scratch), "SpriteAtlas/ScratchAtlas"},
          {static_cast<int>(SpriteAtlasType::Pack_EN), "SpriteAtlas/Pack_EN"},
          {static_cast<int>(SpriteAtlasType::Pack_PT), "SpriteAtlas/Pack_PT"},
      } {
  for (const GameModule& module : GameModules()) {
    // Assigning by key means a game's entry replaces the shell's path if both use the same number.
    for (const GamePopUp& popUp : module.popUps) PanelPrefabPath_Dic[popUp.type] = popUp.templatePath;
  }
}

UIManager::~UIManager() {
  // Cleared only if it still points here, so destroying an old manager leaves a newer one's
  // registration alone.
  if (Instance == this) Instance = nullptr;
}

void UIManager::Init(engine::Node* gamePanelRoot, engine::Node* menuPanelRoot, engine::Node* popPanelRoot) {
  GamePanelRoot = gamePanelRoot;
  MenuPanelRoot = menuPanelRoot;
  PopPanelRoot = popPanelRoot;
  Instance = this;
  // Init is the only place that connects these two events, so TavrinManager must exist by now for
  // the state's requests to reach the screens.
  if (TavrinManager::Instance) {
    StateEvents& events = TavrinManager::Instance->Events();
    onPopUpRequested_ = events.popUpRequested.Connect(
        [this](StatePopUp popUp, const std::any& payload) { ShowPopPanelAsync(PopUpOf(popUp), payload); });
    onMenuDue_ = events.menuDue.Connect([this] { ShowMenuPanel(); });
  }
}

// The ads manager is a node of the scene like this one: by the first frame both have been created.
void UIManager::OnFirstFrame() {
  AdsManager* ads = AdsManager::_instance;
  if (!ads) return;
  // With no pop-up up this stores an empty showing, which IsOpenOnTop later rejects, so an ad
  // started from the menu closes nothing.
  onAdAsked_ = ads->rewardedAdAsked.Connect([this](unsigned request) { adAskers_[request] = TopPopShowing(); });
  onAdRequestEnded_ = ads->rewardedAdRequestEnded.Connect([this](unsigned request, bool askerDone) {
    const auto asker = adAskers_.find(request);
    if (asker == adAskers_.end()) return;
    const PopShowing pressed = asker->second;
    // The entry goes whether or not the asker is done, so the map holds only requests still under
    // way. The showing was copied out first because erasing invalidates the iterator.
    adAskers_.erase(asker);
    if (askerDone) CloseAdAsker(pressed);
  });
}

void UIManager::CloseAdAsker(const PopShowing& pressed) {
  // IsOpenOnTop comes first because it rejects a null panel, which the IsBusy call could not take.
  if (!IsOpenOnTop(pressed) || pressed.panel->IsBusy()) return;
  CloseTopPopPanelAsync();
}

// Returns null with the reason in error, and leaves error untouched on success. Callers add their
// own prefix and do the logging.
UIBase* UIManager::InstantiatePanel(const std::string& path, engine::Node* root, std::string& error) {
  if (!root) {
    error = "its root node is missing";
    return nullptr;
  }
  engine::Node* node = engine::Template::Instantiate(path, *root);
  if (!node) {
    error = "template " + path + " could not be loaded.";
    return nullptr;
  }
  auto* panel = node->GetComponent<UIBase>();
  if (!panel) {
    error = "template " + path + " has no panel component on its root node.";
    // A node without a panel would otherwise stay under the root with nothing keeping track of it.
    node->Destroy();
    return nullptr;
  }
  return panel;
}

bool UIManager::ShowMenuPanel() {
  if (menuPanel) {
    engine::Log::Warning("Show MenuPanel Error : panel has show.");
    return false;
  }
  TavrinManager::Instance->Ledger().SetCurrentGamePanel(static_cast<int>(GamePanelType::DicePanel));
  std::string error;
  UIBase* panel = InstantiatePanel(MenuPanelPath, MenuPanelRoot, error);
  // The cast of a null panel is null too, so one test covers both a failed template and a root
  // without a MenuPanel; the log line tells them apart by panel.
  menuPanel = dynamic_cast<MenuPanel*>(panel);
  if (menuPanel) {
    StartRoutine(menuPanel->OnEnter());
  } else {
    engine::Log::Error("Show MenuPanel Error : " + (panel ? std::string("its root carries no MenuPanel.") : error));
  }
  // The dice game is shown even when the menu failed, and the return value speaks for the menu
  // alone.
  ShowGamePanel(GamePanelType::DicePanel);
  return menuPanel != nullptr;
}

// Returns true only when the front panel changed: asking for the one already current gives false
// without a log line, as opposed to the failures, which log an error.
bool UIManager::ShowGamePanel(GamePanelType _PanelType) {
  TavrinManager::Instance->Ledger().SetCurrentGamePanel(static_cast<int>(_PanelType));
  const std::string prefix = "Show GamePanel-" + std::string(GamePanelTypeName(_PanelType)) + " Error : ";
  if (auto loaded = LoadedGamePanel_Dic.find(_PanelType); loaded != LoadedGamePanel_Dic.end()) {
    UIBase* stored = loaded->second;
    if (!stored) {
      engine::Log::Error(prefix + "loadedDic has key , but content is null.");
      return false;
    }
    if (stored == Current_GamePanel) return false;
    // Neither routine is awaited, so the old panel's exit and the new one's enter may overlap.
    // Pop-ups differ: their sequences await each step.
    if (Current_GamePanel) StartRoutine(Current_GamePanel->OnExit());
    StartRoutine(stored->OnEnter());
    Current_GamePanel = stored;
    return true;
  }
  const GameModule* game = FindGameModule(_PanelType);
  if (!game || game->panelTemplate.empty()) {
    engine::Log::Error(prefix + "panelPathDic content is null or empty.");
    return false;
  }
  std::string error;
  UIBase* panel = InstantiatePanel(std::string(game->panelTemplate), GamePanelRoot, error);
  if (!panel) {
    engine::Log::Error(prefix + error);
    return false;
  }
  // The old panel is told to leave only after the new one exists, so a template that fails to load
  // keeps the current game on screen.
  if (Current_GamePanel) StartRoutine(Current_GamePanel->OnExit());
  panel->GetNode()->SetAsLastSibling();
  // The first step of OnEnter runs inside StartRoutine, when Current_GamePanel still names the
  // former panel and this one is not yet in the loaded table.
  StartRoutine(panel->OnEnter());
  LoadedGamePanel_Dic[_PanelType] = panel;
  Current_GamePanel = panel;
  return true;
}

std::optional<GamePanelType> UIManager::CurrentGamePanelType() const {
  if (!Current_GamePanel) return std::nullopt;
  for (const auto& [type, panel] : LoadedGamePanel_Dic) {
    if (panel == Current_GamePanel) return type;
  }
  return std::nullopt;
}

namespace {

template <typename Type>
UIBase* Loaded(const std::map<Type, UIBase*>& loaded, Type type) {
  // Uses find, not operator[], because a lookup must not add a null entry: the show paths would
  // take that for a loaded panel and refuse it.
  const auto it = loaded.find(type);
  if (it == loaded.end()) {
    engine::Log::Warning("Get UIPanel Error : panel has not show.");
    return nullptr;
  }
  return it->second;
}

}  // namespace

UIBase* UIManager::Get_UIPanel(GamePanelType type) { return Loaded(LoadedGamePanel_Dic, type); }
UIBase* UIManager::Get_UIPanel(PopPanelType type) { return Loaded(LoadedPanel_Dic, type); }

void UIManager::ShowPopPanelAsync(PopPanelType _PopPanelType, std::any data) {
  // Every request is queued, even for a pop-up already up; whether it is refused is decided when
  // its turn comes, by what is shown then.
  Queue_PopPanel.push_back({_PopPanelType, true, std::move(data)});
  EnsureTaskRoutine();
}

void UIManager::ClosePopPanelAsync(PopPanelType _PopPanelType) {
  Queue_PopPanel.push_back({_PopPanelType, false, {}});
  EnsureTaskRoutine();
}

// The stack holds panels without their kinds, so the kind is looked up by pointer. True means a
// close was queued, not that the panel has gone.
bool UIManager::CloseTopPopPanelAsync() {
  if (Panel_Stack.empty()) return false;
  UIBase* top = Panel_Stack.back();
  for (const auto& [type, panel] : LoadedPanel_Dic) {
    if (panel == top) {
      ClosePopPanelAsync(type);
      return true;
    }
  }
  return false;
}

UIManager::PopShowing UIManager::TopPopShowing() const {
  if (Panel_Stack.empty()) return {};
  return {Panel_Stack.back(), Panel_Stack.back()->showSerial};
}

bool UIManager::IsOpenOnTop(const PopShowing& showing) const {
  // The serial tells showings of one kept panel apart: if an ad was asked for in showing 3 and the
  // panel was closed and shown again as 4, the pointer matches but the serial does not.
  if (!showing.panel || Panel_Stack.empty() || Panel_Stack.back() != showing.panel ||
      showing.panel->showSerial != showing.serial) {
    return false;
  }
  // A queued close of any shown pop-up closes the top one too.
  return std::none_of(Queue_PopPanel.begin(), Queue_PopPanel.end(),
                      [this](const PanelTask& task) { return !task.open && IsShown(task.panelType); });
}

void UIManager::EnsureTaskRoutine() {
  if (taskRoutineActive) return;
  taskRoutineActive = true;
  engine::RoutineHandle handle = StartRoutine(ExcuteTask());
  // A run whose every request was refused ends inside its first step and has already let go of
  // the handle; keeping this one would leave a finished routine in place of none.
  if (taskRoutineActive) Cor_PopPanelTask = std::move(handle);
}

// Being loaded is not enough, since a closed pop-up stays in LoadedPanel_Dic; its place in
// Panel_Stack decides.
bool UIManager::IsShown(PopPanelType type) const {
  const auto loaded = LoadedPanel_Dic.find(type);
  return loaded != LoadedPanel_Dic.end() && loaded->second &&
         std::find(Panel_Stack.begin(), Panel_Stack.end(), loaded->second) != Panel_Stack.end();
}

// A reward is shown over the screen that asked for it: it never waits behind a guide, which
// waits for it instead (MenuPanel::CheckGuide).
bool UIManager::WaitsForGuide(const PanelTask& task) const {
  // Every reward pop-up is one the state asks for, under the state's own number.
  return task.open && !IsRewardPopUp(static_cast<StatePopUp>(task.panelType)) && TavrinManager::Instance &&
         TavrinManager::Instance->IsGuide() && !IsShown(task.panelType);
}

// A show waits while a guide runs, but a close never waits behind it: the guide itself may be
// waiting for that close to bring the menu back. The first close that is not for a pop-up still
// waiting to be shown goes ahead; otherwise the queue keeps its order.
std::optional<std::size_t> UIManager::NextTask() const {
  if (Queue_PopPanel.empty()) return std::nullopt;
  if (!WaitsForGuide(Queue_PopPanel.front())) return 0;
  // With a guide running and the queue show Tips, close Tips, close SignPanel, Tips is noted as
  // waiting, its close is passed over so it cannot run before its show, and index 2 is returned.
  std::vector<PopPanelType> waiting;
  for (std::size_t i = 0; i < Queue_PopPanel.size(); ++i) {
    const PanelTask& task = Queue_PopPanel[i];
    if (task.open) {
      waiting.push_back(task.panelType);
    } else if (std::find(waiting.begin(), waiting.end(), task.panelType) == waiting.end()) {
      return i;
    }
  }
  return std::nullopt;
}

engine::Routine UIManager::ExcuteTask() {
  while (!Queue_PopPanel.empty()) {
    const std::optional<std::size_t> next = NextTask();
    if (!next) {
      // Tasks are present but all wait for the guide, so the queue is looked at again each frame.
      co_await engine::NextFrame{};
      continue;
    }
    const auto at = Queue_PopPanel.begin() + static_cast<std::ptrdiff_t>(*next);
    // The task is taken out before anything is awaited: a panel's enter or exit may queue more
    // requests, which would invalidate the iterator.
    PanelTask task = std::move(*at);
    Queue_PopPanel.erase(at);
    const PopPanelType n = task.panelType;
    const char* verb = task.open ? "Show" : "Close";
    if (auto loaded = LoadedPanel_Dic.find(n); loaded != LoadedPanel_Dic.end()) {
      UIBase* panel = loaded->second;
      if (!panel) {
        engine::Log::Warning(PopMessage(verb, n, "loadedDic has key , but content is null."));
        continue;
      }
      const bool shown = std::find(Panel_Stack.begin(), Panel_Stack.end(), panel) != Panel_Stack.end();
      if (shown && task.open && WaitsForItsOwnClose(task.panelType)) {
        // Parked tasks do not keep this loop alive by themselves. They return to the queue inside
        // CloseSequence, which this loop awaits, so it sees them on its next pass.
        showsWaitingForClose_.push_back(std::move(task));
        continue;
      }
      // A close carries an empty payload, so the panel's data is already cleared when its OnExit
      // runs.
      panel->data = std::move(task.data);  // before the checks: a refused show still leaves its payload
      if (shown && task.open) {
        engine::Log::Warning(PopMessage("Show", n, "panel has showed."));
      } else if (shown) {
        co_await StartRoutine(CloseSequence(panel));
      } else if (task.open) {
        co_await StartRoutine(ShowSequence(n, panel, {}));
      } else {
        engine::Log::Warning(PopMessage("Close", n, "panel has not show."));
      }
      continue;
    }
    if (!task.open) {
      engine::Log::Warning(PopMessage("Close", n, "panel has not loaded or show."));
      continue;
    }
    auto path = PanelPrefabPath_Dic.find(n);
    if (path == PanelPrefabPath_Dic.end() || path->second.empty()) {
      engine::Log::Warning(PopMessage("Show", n, "panelPathDic content is null or empty."));
      continue;
    }
    co_await StartRoutine(ShowSequence(n, nullptr, std::move(task.data)));
  }
  // Nothing is awaited between the last look at the queue and clearing the flag, so no request can
  // slip in and be left without a routine.
  Cor_PopPanelTask = {};
  taskRoutineActive = false;
}

UIBase* UIManager::PauseTarget() const {
  // The panel directly under the next pop-up: the top of the stack, or the menu, which is null
  // before it is shown.
  return Panel_Stack.empty() ? static_cast<UIBase*>(menuPanel) : Panel_Stack.back();
}

void UIManager::ReleaseShowsWaitingFor(const UIBase* panel) {
  // Behind whatever the panel's exit asked for: a reminder's go opens the lucky draw first.
  for (auto it = showsWaitingForClose_.begin(); it != showsWaitingForClose_.end();) {
    const auto loaded = LoadedPanel_Dic.find(it->panelType);
    if (loaded != LoadedPanel_Dic.end() && loaded->second == panel) {
      Queue_PopPanel.push_back(std::move(*it));
      it = showsWaitingForClose_.erase(it);
    } else {
      ++it;
    }
  }
}

// Closes from the top down to the target. With SignPanel, Exchange and Tips stacked, closing
// Exchange exits Tips, resumes Exchange, exits it, then resumes SignPanel and stops.
engine::Routine UIManager::CloseSequence(UIBase* target) {
  while (!Panel_Stack.empty()) {
    UIBase* panel = Panel_Stack.back();
    // Popped before the exit plays, so during it the panel no longer counts as shown and
    // PauseTarget already gives the one beneath.
    Panel_Stack.pop_back();
    co_await StartRoutine(panel->OnExit());
    ReleaseShowsWaitingFor(panel);
    if (TavrinManager::Instance && TavrinManager::Instance->NextGuide() != GuideType::Null) {
      // Runs before the OnResume below, so the exposed panel never resumes ahead of a guide that
      // is due.
      TavrinManager::Instance->StartGuide();
    }
    if (UIBase* exposed = PauseTarget()) exposed->OnResume();
    if (panel == target) break;
  }
}

engine::Routine UIManager::ShowSequence(PopPanelType n, UIBase* loaded, std::any data) {
  // Must come before the push, or PauseTarget would return the new panel itself.
  if (UIBase* below = PauseTarget()) below->OnPause();
  UIBase* panel = loaded;
  if (!panel) {
    std::string error;
    // The caller has checked that a pop-up not yet loaded has a non-empty path, so operator[] adds
    // no entry here.
    panel = InstantiatePanel(PanelPrefabPath_Dic[n], PopPanelRoot, error);
    if (!panel) {
      engine::Log::Warning(PopMessage("Show", n, error.c_str()));
      co_return;
    }
    // Payload and table entry are in place before OnEnter, which may read Data() or look the panel
    // up.
    panel->data = std::move(data);
    LoadedPanel_Dic[n] = panel;
  }
  // A kept panel may sit before others created since, so it moves last to match its place at the
  // back of Panel_Stack.
  panel->GetNode()->SetAsLastSibling();
  // Counts up before use, so the first showing is 1 and 0 means never shown. It is set before
  // OnEnter so that an ad asked for there records this showing.
  panel->showSerial = ++showCount;
  Panel_Stack.push_back(panel);
  co_await StartRoutine(panel->OnEnter());
}

void UIManager::FlyEffectTo_MenuTarget(engine::Vec3 startPos, MenuFlyTarget flyTarget, int num) {
  // Without a menu there is no target to fly to, and the request is dropped silently.
  if (menuPanel) menuPanel->FlyToTarget(startPos, flyTarget, num);
}

std::shared_ptr<engine::SpriteAtlas> UIManager::GetSpriteAtlas(SpriteAtlasType type) {
  const int n = static_cast<int>(type);
  if (auto loaded = LoadedSpriteAtlas_Dic.find(n); loaded != LoadedSpriteAtlas_Dic.end()) {
    if (loaded->second) return loaded->second;
    engine::Log::Warning("Get SpriteAtlas-" + std::to_string(n) + " Error : loadedDic has key , but content is null.");
    LoadedSpriteAtlas_Dic.erase(loaded);
    return nullptr;
  }
  auto path = Type_SAPath_Dic.find(n);
  if (path == Type_SAPath_Dic.end() || path->second.empty()) {
    engine::Log::Warning("Get SpriteAtlas-" + std::to_string(n) + " Error : SAPathDic content is null or empty.");
    return nullptr;
  }
  std::shared_ptr<engine::SpriteAtlas> atlas = engine::SpriteAtlas::Load(path->second);
  // A failed load is stored as null too: the next call warns, erases the entry and returns null,
  // and the call after that tries the load again.
  LoadedSpriteAtlas_Dic[n] = atlas;
  return atlas;
}

std::shared_ptr<engine::SpriteAtlas> UIManager::GetLocalizationAtlas() {
  // Every language other than Portuguese gets the English pack.
  return GetSpriteAtlas(Localizations::Agent().CurrentLanguage() == Language::Portuguese ? SpriteAtlasType::Pack_PT
                                                                                         : SpriteAtlasType::Pack_EN);
}

}  // namespace tavrin
