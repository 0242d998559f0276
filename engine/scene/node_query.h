#pragma once
// Finding nodes the way testers name them: names joined with "/", each name an ancestor of the next
// (not necessarily its parent), the last the node itself: "PopPanel_Tips/btn_Close" is the
// btn_Close somewhere inside PopPanel_Tips. A single name is any node of that name. Every node that
// matches is returned, in tree order, so a caller can insist on a unique match and list the
// candidates when there are several.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

std::vector<Node*> FindNodesByPath(const Node& root, std::string_view path);

// FindNodesByPath of each of `paths`, in one walk of the tree with one name look-up a node: what a
// bot asks about all the controls it might tap, at a fraction of a search per path.
std::vector<std::vector<Node*>> FindNodesByPaths(const Node& root, const std::vector<std::string>& paths);

}  // namespace engine
