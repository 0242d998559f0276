#pragma once
// The only way a screen is shown. Panels are created from templates on first use and kept for the
// run; one game panel is current; pop-ups stack above the menu. Pop-up requests queue up as tasks
// that one routine carries out in order, each waiting for the previous panel's enter or exit. The
// games' panels and pop-ups come from the table of games (game_module.h); the shell's own pop-ups
// are in this manager's table.
#include <any>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/runtime/runtime_local.h"
#include "engine/scene/component.h"
#include "engine/scene/math.h"
#include "engine/scene/signal.h"
#include "game/core/reward_types.h"
#include "game/ui/screen_types.h"
#include "game/ui/ui_base.h"

namespace tavrin {

class MenuPanel;

class UIManager : public engine::Component {
 public:
  struct PanelTask {
    PopPanelType panelType;
    bool open;
    std::any data;
  };

  static inline engine::RuntimeInstance<UIManager> Instance;
  static constexpr const char* MenuPanelPath = "Prefabs/MenuPanel";

  UIManager();
  ~UIManager() override;

  void Init(engine::Node* gamePanelRoot, engine::Node* menuPanelRoot, engine::Node* popPanelRoot);

  bool ShowMenuPanel();
  MenuPanel* GetMenuPanel() const { return menuPanel; }
  bool ShowGamePanel(GamePanelType _PanelType);
  // The loaded panel of that kind; null, with a warning, before it was first shown.
  UIBase* Get_UIPanel(GamePanelType type);
  UIBase* Get_UIPanel(PopPanelType type);

  void ShowPopPanelAsync(PopPanelType _PopPanelType, std::any data = {});
  void ClosePopPanelAsync(PopPanelType _PopPanelType);
  bool CloseTopPopPanelAsync();
  // One showing of a pop-up: the same panel closed and shown again is another showing.
  struct PopShowing {
    UIBase* panel = nullptr;
    unsigned serial = 0;
  };
  PopShowing TopPopShowing() const;
  // True while that showing is still the top pop-up and no queued close is going to close it.
  bool IsOpenOnTop(const PopShowing& showing) const;

  // Flies `num` reward icons from a world position to the menu's display for `flyTarget`.
  void FlyEffectTo_MenuTarget(engine::Vec3 startPos, MenuFlyTarget flyTarget, int num);

  std::shared_ptr<engine::SpriteAtlas> GetSpriteAtlas(SpriteAtlasType type);
  std::shared_ptr<engine::SpriteAtlas> GetLocalizationAtlas();

  // The pop-ups shown now, bottom first; for the automation dump and tests.
  const std::vector<UIBase*>& PopStack() const { return Panel_Stack; }
  UIBase* CurrentGamePanel() const { return Current_GamePanel; }
  // The kind of the game panel in front; none before the first one is shown.
  std::optional<GamePanelType> CurrentGamePanelType() const;
  bool IsTaskRunning() const { return taskRoutineActive; }
  std::size_t PendingTaskCount() const { return Queue_PopPanel.size(); }

  // The menu panel once shown (other screens read this field directly).
  MenuPanel* menuPanel = nullptr;

 protected:
  void OnFirstFrame() override;

 private:
  // Closes the pop-up whose ad button was pressed, and only while that showing is still on top and
  // idle: the reward may have closed it and opened the next offer, or started a spin that pays later.
  void CloseAdAsker(const PopShowing& pressed);
  engine::Routine ExcuteTask();
  bool IsShown(PopPanelType type) const;
  bool WaitsForGuide(const PanelTask& task) const;
  // The index of the queued task to carry out now; none while every task waits for the guide.
  std::optional<std::size_t> NextTask() const;
  // Puts back in the queue the shows that waited for this panel to close.
  void ReleaseShowsWaitingFor(const UIBase* panel);
  engine::Routine CloseSequence(UIBase* target);
  engine::Routine ShowSequence(PopPanelType type, UIBase* loaded, std::any data);
  void EnsureTaskRoutine();
  UIBase* InstantiatePanel(const std::string& path, engine::Node* root, std::string& error);
  UIBase* PauseTarget() const;

  engine::Node* GamePanelRoot = nullptr;
  engine::Node* PopPanelRoot = nullptr;
  engine::Node* MenuPanelRoot = nullptr;
  std::vector<UIBase*> Panel_Stack;  // back() is the top
  // Every panel ever shown, never removed; game panels and pop-ups apart, each by its own kind.
  std::map<GamePanelType, UIBase*> LoadedGamePanel_Dic;
  std::map<PopPanelType, UIBase*> LoadedPanel_Dic;
  // The template of each pop-up: the shell's, then each game's.
  std::map<PopPanelType, std::string> PanelPrefabPath_Dic;
  UIBase* Current_GamePanel = nullptr;
  engine::RoutineHandle Cor_PopPanelTask;
  // Set before the task routine starts: a request made during its first step (a panel's enter
  // asking for the next pop-up) must join this run, not start a second one.
  bool taskRoutineActive = false;
  unsigned showCount = 0;
  std::deque<PanelTask> Queue_PopPanel;
  // Shows of a reminder asked for while another showing of it was up: each waits for that one
  // to close (see WaitsForItsOwnClose).
  std::vector<PanelTask> showsWaitingForClose_;
  std::map<int, std::shared_ptr<engine::SpriteAtlas>> LoadedSpriteAtlas_Dic;
  std::map<int, std::string> Type_SAPath_Dic;
  engine::Connection onPopUpRequested_;
  engine::Connection onMenuDue_;
  // The top pop-up at each rewarded-ad request still under way, by request number.
  std::map<unsigned, PopShowing> adAskers_;
  engine::Connection onAdAsked_;
  engine::Connection onAdRequestEnded_;
};

}  // namespace tavrin
