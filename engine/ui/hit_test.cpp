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
void HitManyIn(const Node& node, const Affine& parentWorld, const std::vector<Vec2>& points,
               std::vector<std::size_t>& pending, std::vector<Node*>& hits);

// The points of `pending` that hit inside `node`'s subtree (already known to lie within its clip):
// its children first, front to back, then the node itself. Removes the points it answers.
void ResolveIn(const Node& node, const Affine& world, const std::vector<Vec2>& points,
               std::vector<std::size_t>& pending, std::vector<Node*>& hits) {
  for (std::size_t i = node.ChildCount(); i-- > 0 && !pending.empty();) {
    HitManyIn(*node.Child(i), world, points, pending, hits);
  }
  if (pending.empty() || !TakesPointer(node)) return;
  std::erase_if(pending, [&](std::size_t p) {
    if (!RectContains(node, world, points[p])) return false;
    hits[p] = const_cast<Node*>(&node);
    return true;
  });
}

// HitIn for many points: each point takes the first hit a single walk would give it.
void HitManyIn(const Node& node, const Affine& parentWorld, const std::vector<Vec2>& points,
               std::vector<std::size_t>& pending, std::vector<Node*>& hits) {
  if (!node.IsShown() || node.IsDestroyRequested() || !OwnGroupsBlockInput(node)) return;
  const Affine world = parentWorld * node.LocalToParent();
  if (!Clips(node)) {
    ResolveIn(node, world, points, pending, hits);
    return;
  }
  std::vector<std::size_t> inside;
  for (std::size_t p : pending) {
    if (RectContains(node, world, points[p])) inside.push_back(p);
  }
  if (inside.empty()) return;
  ResolveIn(node, world, points, inside, hits);
  std::erase_if(pending, [&](std::size_t p) { return hits[p] != nullptr; });
}
}  // namespace

std::vector<Node*> HitTestMany(const Node& root, const std::vector<Vec2>& worldPoints) {
  std::vector<Node*> hits(worldPoints.size(), nullptr);
  std::vector<std::size_t> pending(worldPoints.size());
  for (std::size_t i = 0; i < pending.size(); ++i) pending[i] = i;
  HitManyIn(root, Affine{}, worldPoints, pending, hits);
  return hits;
}

bool RectContains(const Node& node, const Affine& world, Vec2 worldPoint) {
  // A node scaled to nothing covers no point (Affine::Inverse would answer the identity).
  if (std::abs(world.a * world.d - world.b * world.c) < 1e-12f) return false;
  return node.LocalRect().Contains(world.Inverse().Apply(worldPoint));
}

Node* HitTest(const Node& root, Vec2 worldPoint) {
  return const_cast<Node*>(HitIn(root, Affine{}, worldPoint));
}

}  // namespace engine
