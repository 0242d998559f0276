#pragma once
// A group ("canvas group") over a subtree: its alpha multiplies down the subtree; a group that is
// not interactable keeps every control below it from reacting (it still blocks the pointer); a
// group that does not block input lets the pointer through everything below it.
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/component_kinds.h"

namespace engine {

class Node;

class Group : public Component {
 public:
  Group() { AddKind(kGroupKind); }
  float alpha = 1;
  bool interactable = true;
  bool blocksInput = true;
};

// The product of the alphas of the enabled groups on `node` and its ancestors, clamped to 0..1.
float GroupAlphaInHierarchy(const Node& node);
// Every group on `node` and its ancestors, enabled or not: a list a caller may keep while the
// scene's structure version stays, reading the groups' flags live.
void CollectGroupsInHierarchy(const Node& node, std::vector<const Group*>& out);
// False when an enabled group of the list is not interactable.
bool GroupsAllowInteraction(const std::vector<const Group*>& groups);
// The alpha of the enabled groups on `node` alone.
float OwnGroupAlpha(const Node& node);
// False when an enabled group on `node` itself does not block input.
bool OwnGroupsBlockInput(const Node& node);

}  // namespace engine
