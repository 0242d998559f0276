/*
 * Walks the node tree depth first, multiplying group alpha on the way down and drawing a node's
 * own components before its children.
 */
#include "engine/ui/scene_draw.h"

#include "engine/render/canvas.h"
#include "engine/render/drawable.h"
#include "engine/scene/scene.h"
#include "engine/ui/group.h"
#include "engine/ui/rect_mask.h"

namespace engine {

void DrawSubtree(const Node& node, Canvas2D& canvas, float alpha) {
  if (!node.IsShown() || node.IsDestroyRequested()) return;
  alpha *= OwnGroupAlpha(node);
  if (alpha <= 0) return;
  const RectMask* mask = node.GetComponent<RectMask>();
  const bool clips = mask && mask->IsEnabled();
  // Pushed before the node's own drawables, so they are clipped as well. Every push needs the pop
  // below, so an early return must not come between them.
  if (clips) canvas.PushClip(node.WorldBounds());
  for (const auto& component : node.Components()) {
    if (!component->IsEnabled()) continue;
    if (auto* drawable = dynamic_cast<const Drawable*>(component.get())) drawable->Draw(canvas, alpha);
  }
  for (std::size_t i = 0; i < node.ChildCount(); ++i) DrawSubtree(*node.Child(i), canvas, alpha);
  if (clips) canvas.PopClip();
}

void DrawScene(const Scene& scene, Canvas2D& canvas) { DrawSubtree(scene.Root(), canvas); }

}  // namespace engine
