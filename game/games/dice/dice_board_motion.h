#pragma once
// How the bee moves on the board: the facing it takes on each step of the drawn track and where it
// is during a hop. Pure, so the hop timing and the facing table are checked without a scene.
#include "engine/scene/math.h"

namespace tavrin {

struct BeeFacing {
  bool faceLeft = false;  // the animator's "FaceLeft": seen from behind while it climbs the board
  float xScale = 1;       // -1 mirrors the sprite towards the left of the screen
};

// The facing on arrival at `stepIndex`: the direction of the hop that reaches that platform in the
// template's track (step 0 is reached from step 25). Out-of-range steps face as on the start square.
BeeFacing BeeFacingAt(int stepIndex);

inline constexpr float kHopSpeed = 4;  // hops per second: a hop takes 0.25 s

// The bee's position `progress` (0..1) into a hop from `start` to `end`: a straight line with an arc
// on top that peaks at progress 0.5 with half of `upMaxY`. Progress beyond 1 lands exactly on `end`,
// so a long last frame never leaves the bee below its platform.
engine::Vec3 HopPosition(engine::Vec3 start, engine::Vec3 end, float progress, float upMaxY);

}  // namespace tavrin
