#include "engine/scene/node_query.h"

#include <bitset>
#include <string>
#include <unordered_map>

#include "engine/scene/node.h"

namespace engine {

namespace {

std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    // Empty names are dropped, so "/A//B/" gives A and B, and "/" gives no parts, which the
    // callers answer with no matches.
    if (slash != 0) parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// The node's ancestors below `root` hold the leading names, in order, nearest last.
bool AncestorsMatch(const Node& node, const Node& root, const std::vector<std::string_view>& parts) {
  // Taking the nearest fitting ancestor for each name leaves the most ancestors for the names
  // before it, so one climb is enough. For "A/B/C" at a C, pending starts at 2; B brings it to 1,
  // A to 0.
  std::size_t pending = parts.size() - 1;  // names still to find, matched from the end
  for (const Node* up = node.Parent(); up && up != &root && pending > 0; up = up->Parent()) {
    if (up->Name() == parts[pending - 1]) --pending;
  }
  return pending == 0;
}

void Collect(const Node& node, const Node& root, const std::vector<std::string_view>& parts,
             std::vector<Node*>& out) {
  for (std::size_t i = 0; i < node.ChildCount(); ++i) {
    Node* child = node.Child(i);
    if (child->IsDestroyRequested()) continue;
    if (child->Name() == parts.back() && AncestorsMatch(*child, root, parts)) out.push_back(child);
    Collect(*child, root, parts, out);
  }
}

struct Query {
  std::vector<std::string_view> parts;
  std::vector<Node*>* out;
};

// The queries by the name they end in: a node is looked up once, not compared with every query.
// Most nodes end no query, and a bit kept for each query's length and outer letters turns nearly all
// of them away before their name is hashed.
class QueriesByName {
 public:
  void Add(const Query& query) {
    byName_.emplace(query.parts.back(), &query);
    sketch_.set(SketchOf(query.parts.back()));
  }
  bool Empty() const { return byName_.empty(); }
  template <typename Each>
  void ForEachEnding(std::string_view name, Each&& each) const {
    if (name.empty() || !sketch_.test(SketchOf(name))) return;
    const auto [first, last] = byName_.equal_range(name);
    for (auto it = first; it != last; ++it) each(*it->second);
  }

 private:
  static std::size_t SketchOf(std::string_view name) {
    return (name.size() * 131 + static_cast<unsigned char>(name.front()) * 31 + static_cast<unsigned char>(name.back())) %
           kSketchBits;
  }
  static constexpr std::size_t kSketchBits = 4096;
  std::unordered_multimap<std::string_view, const Query*> byName_;
  std::bitset<kSketchBits> sketch_;
};

void CollectAll(const Node& node, const Node& root, const QueriesByName& queries) {
  for (std::size_t i = 0; i < node.ChildCount(); ++i) {
    Node* child = node.Child(i);
    if (child->IsDestroyRequested()) continue;
    queries.ForEachEnding(child->Name(), [&](const Query& query) {
      if (AncestorsMatch(*child, root, query.parts)) query.out->push_back(child);
    });
    CollectAll(*child, root, queries);
  }
}

}  // namespace

std::vector<std::vector<Node*>> FindNodesByPaths(const Node& root, const std::vector<std::string>& paths) {
  std::vector<std::vector<Node*>> matches(paths.size());
  std::vector<Query> queries;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::vector<std::string_view> parts = Split(paths[i]);
    if (!parts.empty()) queries.push_back({std::move(parts), &matches[i]});
  }
  QueriesByName byName;
  for (const Query& query : queries) byName.Add(query);
  if (!byName.Empty()) CollectAll(root, root, byName);
  return matches;
}

std::vector<Node*> FindNodesByPath(const Node& root, std::string_view path) {
  std::vector<Node*> matches;
  const std::vector<std::string_view> parts = Split(path);
  if (!parts.empty()) Collect(root, root, parts, matches);
  return matches;
}

}  // namespace engine
