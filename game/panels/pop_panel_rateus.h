#pragma once
// Asks the player to rate the app, once per install: showing it marks it shown, and its openers
// test that mark. Either answer closes it and runs the phone-prize reminders; "yes" also opens the
// store's app page.
#include <string>
#include <string_view>

#include "game/ui/ui_base.h"

namespace engine {
class Button;
}

namespace tavrin {

class PopPanel_Rateus : public UIBase {
 public:
  engine::Button* btn_no = nullptr;
  engine::Button* btn_yes = nullptr;

  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void OnNoClick();
  void OnYesClick();

  // The store page of `packageId`: `base` with the id as its query key "id", encoded.
  static std::string StorePageAddress(std::string_view base, std::string_view packageId);

 protected:
  void OnCreate() override;

 private:
  void Answer();
};

}  // namespace tavrin
