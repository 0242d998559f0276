#pragma once
// Which node the pointer hits: the front-most (last drawn) shown node whose graphic takes pointer
// input and whose rect, in the node's own space, contains the point. Groups that do not block
// input hide their subtree from the pointer; rect masks cut their subtree to their rect. Alpha
// plays no part.
#include "engine/scene/math.h"

namespace engine {

class Node;

Node* HitTest(const Node& root, Vec2 worldPoint);

// The point in `world`'s local space lies in the node's rect; false for a collapsed transform.
bool RectContains(const Node& node, const Affine& world, Vec2 worldPoint);

}  // namespace engine
