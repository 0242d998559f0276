#pragma once
// Finding nodes the way testers name them: names joined with "/" starting at any node of the tree
// ("PopPanel_Tips/btn_Close"), or a single name. Every node that matches is returned, in tree order,
// so a caller can insist on a unique match and list the candidates when there are several.
#include <string_view>
#include <vector>

namespace engine {

class Node;

std::vector<Node*> FindNodesByPath(const Node& root, std::string_view path);

}  // namespace engine
