#include "game/panels/pop_panel_tips.h"

#include <any>

#include "engine/platform/log.h"
#include "engine/time/frame_time.h"
#include "engine/ui/text_label.h"
#include "game/core/reward_types.h"
#include "game/core/tavrin_manager.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

void TavrinManager::Show_PopTipsPanel(const std::string& content, float time) {
  if (!UIManager::Instance) {
    engine::Log::Error("Show_PopTipsPanel Error : UIManager is missing.");
    return;
  }
  UIManager::Instance->ShowPopPanelAsync(PopPanelType::Tips, PopTipsPanelData{content, time});
}

void PopPanel_Tips::OnCreate() {
  UIBase::OnCreate();
  PanelBinding bind(*GetNode(), "PopPanel_Tips");
  text_content = bind.Get<engine::TextLabel>("text_content");
}

engine::Routine PopPanel_Tips::OnEnter() {
  if (canvasGroup) {
    canvasGroup->alpha = 1;
    canvasGroup->blocksInput = true;
  }
  if (const auto* payload = std::any_cast<PopTipsPanelData>(&data)) {
    tips_content = payload->_content;
    tips_time = payload->_time;
  } else {
    // Without a payload there is nothing to say: an empty tip that goes at once.
    engine::Log::Error("Show PopPanel_Tips Error : data is not a PopTipsPanelData.");
    tips_content.clear();
    tips_time = 0;
  }
  if (text_content) text_content->SetText(tips_content);
  StartRoutine(AutoClose(), "AutoClose");
  co_await engine::NextFrame{};
}

engine::Routine PopPanel_Tips::AutoClose() {
  float time = tips_time;
  while (time > 0) {
    co_await engine::NextFrame{};
    time -= engine::Time::DeltaTime();
    if (text_content) text_content->SetText(tips_content);
  }
  if (UIManager::Instance) UIManager::Instance->ClosePopPanelAsync(PopPanelType::Tips);
}

engine::Routine PopPanel_Tips::OnExit() {
  // A tip closed before its time (the top pop-up closed by an ad path) must not leave its countdown
  // running: it would close the next tip early.
  StopRoutine("AutoClose");
  if (canvasGroup) {
    canvasGroup->alpha = 0;
    canvasGroup->blocksInput = false;
  }
  co_await engine::NextFrame{};
}

}  // namespace tavrin
