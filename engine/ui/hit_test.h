#pragma once
// Which node the pointer hits: the front-most (last drawn) shown node whose graphic takes pointer
// input and whose rect, in the node's own space, contains the point. Groups that do not block
// input hide their subtree from the pointer; rect masks cut their subtree to their rect. Alpha
// plays no part.
#include <vector>

#include "engine/scene/math.h"

namespace engine {

class Node;

Node* HitTest(const Node& root, Vec2 worldPoint);

// What HitTest answers for each point, in one walk of the tree: a caller asking about many points at
// once (a bot looking over every control it might tap) pays for one walk instead of one a point.
std::vector<Node*> HitTestMany(const Node& root, const std::vector<Vec2>& worldPoints);

// The point in `world`'s local space lies in the node's rect; false for a collapsed transform.
bool RectContains(const Node& node, const Affine& world, Vec2 worldPoint);

}  // namespace engine
