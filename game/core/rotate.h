#pragma once
// Spins its node about the vertical axis at 100 degrees a second. The scene is flat, so a turn
// about y shows as the width narrowing to nothing and widening again, mirrored on the way back.
#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace tavrin {

class Rotate : public engine::Component {
 public:
  engine::Vec3 angle;  // Euler angles in degrees

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  float baseScaleX_ = 1;
};

}  // namespace tavrin
