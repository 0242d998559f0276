/*
 * Imitates a turn in depth by scaling the node's width with a cosine, from the rotation and width
 * taken on the first frame.
 */
#include "game/core/rotate.h"

#include <cmath>

#include "engine/scene/node.h"
#include "engine/time/frame_time.h"

namespace tavrin {

void Rotate::OnFirstFrame() {
  angle = {0, 0, GetNode()->rect.rotation};
  baseScaleX_ = GetNode()->LocalScale().x;
}

void Rotate::OnUpdate() {
  angle.y += engine::Time::DeltaTime() * 100.0f;
  engine::Node& node = *GetNode();
  node.rect.rotation = angle.z;
  engine::Vec3 scale = node.LocalScale();
  // Scaling the current width instead would compound each frame.
  scale.x = baseScaleX_ * std::cos(angle.y * 3.14159265358979f / 180.0f);
  node.SetLocalScale(scale);
}

}  // namespace tavrin
