#pragma once
// A short message that closes itself after a given time of game time. Shown and hidden at once (no
// fade); any screen asks for one through TavrinManager::Show_PopTipsPanel.
#include <string>

#include "game/ui/ui_base.h"

namespace engine {
class TextLabel;
}

namespace tavrin {

class PopPanel_Tips : public UIBase {
 public:
  engine::TextLabel* text_content = nullptr;

  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

 protected:
  void OnCreate() override;

 private:
  engine::Routine AutoClose();

  std::string tips_content;
  float tips_time = 0;
};

}  // namespace tavrin
