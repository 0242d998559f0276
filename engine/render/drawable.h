#pragma once
// A component that draws. The scene draw walks nodes in order (parents before children, siblings in
// order, so later siblings are in front) and calls Draw on every drawable component of every node
// that is shown, with the alpha its groups leave it.
#include "engine/render/canvas.h"

namespace engine {

class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void Draw(Canvas2D& canvas, float alpha) const = 0;
};

}  // namespace engine
