#pragma once
// The overlay that flies reward icons from where a reward was shown into the menu bar.
#include "engine/scene/component.h"

namespace tavrin {

class Pop_FlyReward : public engine::Component {
 public:
  void Init();
};

}  // namespace tavrin
