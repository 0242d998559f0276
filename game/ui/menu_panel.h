#pragma once
// The frame above the game panels: the currency bar, the game tabs, the sign-in, settings and
// phone-prize buttons, the fly-effect landing points and the first-play guides.
#include "game/ui/ui_base.h"

namespace tavrin {

class MenuPanel : public UIBase {
 public:
  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override;
  engine::Routine OnExit() override;

 protected:
  void OnCreate() override;
};

}  // namespace tavrin
