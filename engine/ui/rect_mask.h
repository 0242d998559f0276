#pragma once
// Clips its node's subtree to the node's rect, for drawing and for pointer hits alike, so content
// scrolled out of a viewport can neither be seen nor tapped. The clip is the world bounding box of
// the rect: viewports are not rotated.
#include "engine/scene/component.h"
#include "engine/ui/component_kinds.h"

namespace engine {

class RectMask : public Component {
 public:
  RectMask() { AddKind(kRectMaskKind); }
};

}  // namespace engine
