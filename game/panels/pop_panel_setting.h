#pragma once
// The side settings menu: it slides in from the left edge over a darkening backdrop and holds the
// sound and music switches, shortcuts to the four games, the shop (the cash exchange, package B
// only) and a close button. A tap on the backdrop closes it too.
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "game/ui/screen_types.h"
#include "game/ui/ui_base.h"

namespace tavrin {

class PopPanel_Setting : public UIBase {
 public:
  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void SlideIn();
  void SlideOut();

  void OnCloseClick();
  void OnShopClick();
  void OnSoundChanged(bool isOn);
  void OnMusicChanged(bool isOn);

  engine::Node* Menu = nullptr;
  float slideTime = 0.3f;

 protected:
  void OnCreate() override;

 private:
  void Close();
  // Closes this menu and lets the menu switch to `game` through its tab.
  void OpenGame(GamePanelType game);

  engine::Button* btn_Close = nullptr;
  engine::Button* btn_Shop = nullptr;
  engine::Button* btn_Wheel = nullptr;
  engine::Button* btn_Slots = nullptr;
  engine::Button* btn_Scratch = nullptr;
  engine::Button* btn_Dice = nullptr;
  engine::Button* btn_Backdrop = nullptr;
  engine::Toggle* tog_Sound = nullptr;
  engine::Toggle* tog_Music = nullptr;
  engine::Node* transAll = nullptr;
  engine::Image* backMask = nullptr;
  float moveWidth = 0;
};

}  // namespace tavrin
