#include "game/ui/menu_panel.h"

namespace tavrin {

void MenuPanel::OnCreate() { UIBase::OnCreate(); }

engine::Routine MenuPanel::OnEnter() {
  if (canvasGroup) {
    canvasGroup->alpha = 1;
    canvasGroup->blocksInput = true;
  }
  co_await engine::NextFrame{};
}

engine::Routine MenuPanel::OnExit() {
  if (canvasGroup) {
    canvasGroup->alpha = 0;
    canvasGroup->blocksInput = false;
  }
  co_await engine::NextFrame{};
}

void MenuPanel::OnResume() {}

}  // namespace tavrin
