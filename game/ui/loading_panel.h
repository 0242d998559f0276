#pragma once
// The loading screen: a progress bar that fills on its own schedule (faster in package B, and
// faster still after five real seconds), a remote switch check while the game is in package A, and
// the hand-over to the menu when the bar is full.
#include <memory>
#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace engine {
class TextLabel;
class Slider;
}  // namespace engine

namespace tavrin {

class LoadingPanel : public engine::Component {
 public:
  void SetAdId(std::string advertisingId, bool trackingEnabled, std::string errorMsg);

  engine::TextLabel* text_loading = nullptr;
  engine::Slider* slider_loading = nullptr;
  engine::TextLabel* text_Des = nullptr;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  engine::Routine WaitLoad();
  engine::Routine WaitFor();
  void ShowProgress(int percent);

  std::string ifa;
  // Expires with the panel: the platform may answer the advertising id request after loading has
  // ended and the panel is gone, and that answer must not reach it.
  std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

}  // namespace tavrin
