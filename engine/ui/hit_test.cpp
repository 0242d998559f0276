#include "engine/ui/hit_test.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/group.h"
#include "engine/ui/rect_mask.h"

namespace engine {

namespace {
bool TakesPointer(const Node& node) {
  for (const auto& component : node.Components()) {
    if (component->HasKind(kGraphicKind) && static_cast<const Graphic*>(component.get())->TakesPointer()) return true;
  }
  return false;
}

bool Clips(const Node& node) {
  // Few nodes clip: the kind bit spares the others the look-up.
  const auto& components = node.Components();
  if (std::none_of(components.begin(), components.end(), [](const auto& c) { return c->HasKind(kRectMaskKind); })) {
    return false;
  }
  const RectMask* mask = node.GetComponent<RectMask>();
  return mask && mask->IsEnabled();
}

const Node* HitIn(const Node& node, const Affine& parentWorld, Vec2 point) {
  if (!node.IsShown() || node.IsDestroyRequested() || !OwnGroupsBlockInput(node)) return nullptr;
  const Affine world = parentWorld * node.LocalToParent();
  if (Clips(node) && !RectContains(node, world, point)) return nullptr;
  // Later children are drawn later, in front: they are asked first.
  for (std::size_t i = node.ChildCount(); i-- > 0;) {
    if (const Node* hit = HitIn(*node.Child(i), world, point)) return hit;
  }
  return TakesPointer(node) && RectContains(node, world, point) ? &node : nullptr;
}
}  // namespace

bool RectContains(const Node& node, const Affine& world, Vec2 worldPoint) {
  // A node scaled to nothing covers no point (Affine::Inverse would answer the identity).
  if (std::abs(world.a * world.d - world.b * world.c) < 1e-12f) return false;
  return node.LocalRect().Contains(world.Inverse().Apply(worldPoint));
}

Node* HitTest(const Node& root, Vec2 worldPoint) {
  return const_cast<Node*>(HitIn(root, Affine{}, worldPoint));
}

}  // namespace engine
