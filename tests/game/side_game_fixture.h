#pragma once
// The slot machine or the prize wheel in front of a returning package-B player, ads off unless a
// suite turns them on, with helpers to wait for a spin and to clear the pop-ups a prize opens.
#include <functional>

#include "engine/scene/node.h"
#include "game/core/savers/ld_save.h"
#include "reward_popup_fixture.h"

namespace tavrin::test_support {

class SideGameFixture : public RewardPopupFixture {
 protected:
  bool PackB() const override { return true; }

  template <typename Panel>
  Panel* Enter(GamePanelType type) {
    UIManager::Instance->ShowGamePanel(type);
    Seconds(0.6f);
    UIBase* panel = UIManager::Instance->CurrentGamePanel();
    return panel ? dynamic_cast<Panel*>(panel) : nullptr;
  }

  // Frames until `done` holds, at most `seconds`; false if it never did.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  // Closes whatever pop-ups the last prize opened (and those their exits queue).
  void ClearPopUps() {
    UIManager& ui = *UIManager::Instance;
    for (int i = 0, quiet = 0; i < 1200 && quiet < 30; ++i) {
      const bool idle = ui.PopStack().empty() && ui.PendingTaskCount() == 0;
      if (!idle && ui.PendingTaskCount() == 0) ui.CloseTopPopPanelAsync();
      quiet = idle ? quiet + 1 : 0;
      Frames(1);
    }
  }

  bool NodeShown(const std::string& path) const {
    const engine::Node* node = Find(path);
    return node && node->IsShownInHierarchy();
  }
  bool ButtonLive(const std::string& path) const {
    const engine::Node* node = Find(path);
    const auto* button = node ? node->GetComponent<engine::Button>() : nullptr;
    return button && button->IsInteractable();
  }
  std::string Label(const std::string& path) const {
    const engine::Node* node = Find(path);
    const auto* label = node ? node->GetComponent<engine::TextLabel>() : nullptr;
    return label ? label->Text() : "";
  }
  static LD_Data LuckyDraw() { return LD_Save::Get_LD_Data(); }
  int LogCount(const std::string& part) const {
    int count = 0;
    for (const engine::LogLine& line : log->Lines()) count += line.text.find(part) != std::string::npos;
    return count;
  }
};

}  // namespace tavrin::test_support
