/*
 * Combines the group flags found on one node or along its chain of parents. The own-node functions
 * walk just that node, skipping disabled groups; the hierarchy functions climb through Parent() up
 * to the root. Collecting and asking about interaction are split, so a kept list of unowned
 * pointers can be asked repeatedly without another climb.
 */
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
  // Clamping each factor keeps the product within 0..1; alphas 2 and 0.5 give 0.5, not 1.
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

void CollectGroupsInHierarchy(const Node& node, std::vector<const Group*>& out) {
  out.clear();
  for (const Node* n = &node; n; n = n->Parent()) {
    for (const auto& component : n->Components()) {
      if (component->HasKind(kGroupKind)) out.push_back(static_cast<const Group*>(component.get()));
    }
  }
}

bool GroupsAllowInteraction(const std::vector<const Group*>& groups) {
  return std::none_of(groups.begin(), groups.end(),
                      [](const Group* group) { return group->IsEnabled() && !group->interactable; });
}

}  // namespace engine
