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

// A node as the walk reaches it: its world transform and its own rect, worked out from its
// parent's, which the walk carries down so that no node resolves its ancestors again.
struct Placed {
  Affine world;
  Rect local;
};

Placed PlaceIn(const Node& node, const Affine& parentWorld, const Rect& parentLocal) {
  return {parentWorld * node.LocalToParentIn(parentLocal), node.LocalRectIn({parentLocal.width, parentLocal.height})};
}

// Where the walk starts: `node` relative to an identity above it, as HitTest promises.
Placed PlaceFirst(const Node& node) { return {node.LocalToParent(), node.LocalRect()}; }

bool Contains(const Placed& placed, Vec2 worldPoint) {
  // A node scaled to nothing covers no point (Affine::Inverse would answer the identity).
  const Affine& world = placed.world;
  if (std::abs(world.a * world.d - world.b * world.c) < 1e-12f) return false;
  return placed.local.Contains(world.Inverse().Apply(worldPoint));
}

bool Enterable(const Node& node) { return node.IsShown() && !node.IsDestroyRequested() && OwnGroupsBlockInput(node); }

const Node* HitIn(const Node& node, const Placed& placed, Vec2 point) {
  if (Clips(node) && !Contains(placed, point)) return nullptr;
  // Later children are drawn later, in front: they are asked first.
  for (std::size_t i = node.ChildCount(); i-- > 0;) {
    const Node& child = *node.Child(i);
    if (!Enterable(child)) continue;
    if (const Node* hit = HitIn(child, PlaceIn(child, placed.world, placed.local), point)) return hit;
  }
  return TakesPointer(node) && Contains(placed, point) ? &node : nullptr;
}
void HitManyIn(const Node& node, const Placed& placed, const std::vector<Vec2>& points, std::vector<std::size_t>& pending,
               std::vector<Node*>& hits);

// The points of `pending` that hit inside `node`'s subtree (already known to lie within its clip):
// its children first, front to back, then the node itself. Removes the points it answers.
void ResolveIn(const Node& node, const Placed& placed, const std::vector<Vec2>& points, std::vector<std::size_t>& pending,
               std::vector<Node*>& hits) {
  for (std::size_t i = node.ChildCount(); i-- > 0 && !pending.empty();) {
    const Node& child = *node.Child(i);
    if (!Enterable(child)) continue;
    HitManyIn(child, PlaceIn(child, placed.world, placed.local), points, pending, hits);
  }
  if (pending.empty() || !TakesPointer(node)) return;
  std::erase_if(pending, [&](std::size_t p) {
    if (!Contains(placed, points[p])) return false;
    hits[p] = const_cast<Node*>(&node);
    return true;
  });
}

// HitIn for many points: each point takes the first hit a single walk would give it.
void HitManyIn(const Node& node, const Placed& placed, const std::vector<Vec2>& points, std::vector<std::size_t>& pending,
               std::vector<Node*>& hits) {
  if (!Clips(node)) {
    ResolveIn(node, placed, points, pending, hits);
    return;
  }
  std::vector<std::size_t> inside;
  for (std::size_t p : pending) {
    if (Contains(placed, points[p])) inside.push_back(p);
  }
  if (inside.empty()) return;
  ResolveIn(node, placed, points, inside, hits);
  std::erase_if(pending, [&](std::size_t p) { return hits[p] != nullptr; });
}
}  // namespace

std::vector<Node*> HitTestMany(const Node& root, const std::vector<Vec2>& worldPoints) {
  std::vector<Node*> hits(worldPoints.size(), nullptr);
  std::vector<std::size_t> pending(worldPoints.size());
  for (std::size_t i = 0; i < pending.size(); ++i) pending[i] = i;
  if (Enterable(root)) HitManyIn(root, PlaceFirst(root), worldPoints, pending, hits);
  return hits;
}

bool RectContains(const Node& node, const Affine& world, Vec2 worldPoint) {
  return Contains(Placed{world, node.LocalRect()}, worldPoint);
}

Node* HitTest(const Node& root, Vec2 worldPoint) {
  return Enterable(root) ? const_cast<Node*>(HitIn(root, PlaceFirst(root), worldPoint)) : nullptr;
}

}  // namespace engine
