#include "engine/ui/group.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace engine {

namespace {
// Templates may stack more than one group on a node; each counts.
template <typename Fn>
void ForEachGroup(const Node& node, Fn&& fn) {
  for (const auto& component : node.Components()) {
    if (!component->HasKind(kGroupKind)) continue;
    if (const auto* group = static_cast<const Group*>(component.get()); group->IsEnabled()) fn(*group);
  }
}
}  // namespace

float OwnGroupAlpha(const Node& node) {
  float alpha = 1;
  ForEachGroup(node, [&](const Group& group) { alpha *= std::clamp(group.alpha, 0.0f, 1.0f); });
  return alpha;
}

bool OwnGroupsBlockInput(const Node& node) {
  bool blocks = true;
  ForEachGroup(node, [&](const Group& group) { blocks = blocks && group.blocksInput; });
  return blocks;
}

float GroupAlphaInHierarchy(const Node& node) {
  float alpha = 1;
  for (const Node* n = &node; n; n = n->Parent()) alpha *= OwnGroupAlpha(*n);
  return alpha;
}

bool GroupsAllowInteraction(const Node& node) {
  for (const Node* n = &node; n; n = n->Parent()) {
    bool allowed = true;
    ForEachGroup(*n, [&](const Group& group) { allowed = allowed && group.interactable; });
    if (!allowed) return false;
  }
  return true;
}

}  // namespace engine
