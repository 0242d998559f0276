#include "engine/scene/node_query.h"

#include "engine/scene/node.h"

namespace engine {

namespace {

void Collect(const Node& node, std::string_view first, std::string_view rest, std::vector<Node*>& out) {
  for (std::size_t i = 0; i < node.ChildCount(); ++i) {
    Node* child = node.Child(i);
    if (child->IsDestroyRequested()) continue;
    if (child->Name() == first) {
      Node* match = rest.empty() ? child : child->Find(rest);
      if (match) out.push_back(match);
    }
    Collect(*child, first, rest, out);
  }
}

}  // namespace

std::vector<Node*> FindNodesByPath(const Node& root, std::string_view path) {
  std::vector<Node*> matches;
  if (path.empty()) return matches;
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  Collect(root, first, rest, matches);
  return matches;
}

}  // namespace engine
