/*
 * Turns JSON node descriptions into live node trees and back. A resource path goes through the
 * session's cache and, on a miss, through file lookup, parsing and a structure check; the checked
 * description is then built under a parent inside one scene batch, and a fault while building
 * frees the partial tree. Building reads members without testing their types again, so a
 * description must pass CheckNode first. It also records which registered name made each component
 * type, in a table the process shares, and serializing reads that table to name components.
 */
#include "engine/res/template.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/res/component_registry.h"
#include "engine/res/paths.h"
#include "engine/res/resources.h"
#include "engine/runtime/runtime_local.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {

using nlohmann::json;

namespace {

struct Loaded {
  json description;
  std::string source;  // the file, relative to the assets folder, for messages
};

// A session's templates, each read once a run: the ones loaded and the ones that failed, keyed by
// the file's place under the session's assets folder. Every runtime has its own, so one session
// never plays a file as another session read it (a template mended or written since is read afresh,
// a failure is logged again), and no session's clearing reaches into another's.
struct TemplateCache {
  // Find hands out pointers into these entries. A std::map does not move its entries when others
  // are added, so the pointers hold until the cache is cleared.
  std::map<std::string, Loaded, std::less<>> loaded;
  std::set<std::string, std::less<>> failures;
};

TemplateCache& Cache() {
  static RuntimeLocal<TemplateCache> cache;
  return *cache;
}

// The key is built from the path as asked for, not the file found: "Prefabs/A" and
// "Prefabs/A.json" are two entries even when they name one file.
std::string CacheKey(std::string_view resourcePath) { return (Paths::Assets() / resourcePath).string(); }

// The registered name of each component type a template built: the same for every session of the
// process, so shared, under its own lock.
std::mutex& TypeNamesGuard() {
  static std::mutex guard;
  return guard;
}

// Callers hold TypeNamesGuard() for as long as they use the returned map.
std::unordered_map<std::type_index, std::string>& TypeNames() {
  static std::unordered_map<std::type_index, std::string> names;
  return names;
}

void LogFault(std::string_view source, std::string_view fault) {
  Log::Error("Load Template Error : " + std::string(source) + ": " + std::string(fault));
}

// Also called on nodes not checked yet: find on a JSON value that is not an object gives end(),
// and a name that is not a string gives the fallback, so a faulty node still has a path to report.
std::string NodeName(const json& node, std::string_view fallback) {
  auto it = node.find("name");
  return it != node.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

// `out` needs room for maxCount numbers. Slots past the array's length keep what the caller put
// there; after a false return the first slots may already be overwritten.
bool ReadNumbers(const json& value, std::size_t minCount, std::size_t maxCount, float* out) {
  if (!value.is_array() || value.size() < minCount || value.size() > maxCount) return false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<float>();
  }
  return true;
}

// Reads the "rect" object into `rect`; "" on success, else the fault.
std::string ReadRect(const json& value, RectTransform& rect) {
  if (!value.is_object()) return "\"rect\" is not an object";
  for (const auto& [key, member] : value.items()) {
    // The third slot starts at 1 for a scale of two numbers: [2, 3] becomes {2, 3, 1}.
    float v[3] = {0, 0, 1};
    bool ok = true;
    if (key == "anchorMin" || key == "anchorMax" || key == "pivot" || key == "position" || key == "size") {
      ok = ReadNumbers(member, 2, 2, v);
      Vec2& target = key == "anchorMin" ? rect.anchorMin
                     : key == "anchorMax" ? rect.anchorMax
                     : key == "pivot"     ? rect.pivot
                     : key == "position"  ? rect.anchoredPosition
                                          : rect.sizeDelta;
      // Assigned only once both numbers are read, so a bad member leaves its target as it was.
      if (ok) target = {v[0], v[1]};
    } else if (key == "scale") {
      ok = ReadNumbers(member, 2, 3, v);
      if (ok) rect.localScale = {v[0], v[1], v[2]};
    } else if (key == "rotation") {
      ok = member.is_number();
      if (ok) rect.rotation = member.get<float>();
    } else {
      return "unknown rect member \"" + key + "\"";
    }
    if (!ok) return "bad rect member \"" + key + "\"";
  }
  return {};
}

// Stretch goes first so that single members can adjust it: with "stretch" true and a "rect" size
// of [-20, 0], the anchors stay (0,0)-(1,1) and the size ends as (-20, 0). ReadRect's fault is not
// looked at here, because CheckNode has already run the same reader over the same object.
void ApplyLayout(const json& node, RectTransform& rect) {
  if (auto it = node.find("stretch"); it != node.end() && it->is_boolean() && it->get<bool>()) {
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
  }
  if (auto it = node.find("rect"); it != node.end()) ReadRect(*it, rect);
}

// Checks the node structure (not component types: those may be registered after loading).
// Returns "" or the fault followed by " at " and the node's path within the template.
std::string CheckNode(const json& node, const std::string& path) {
  const auto at = [&](const std::string& fault) { return fault + " at " + path; };
  if (!node.is_object()) return at("node is not an object");
  for (const auto& [key, member] : node.items()) {
    if (key == "name") {
      if (!member.is_string()) return at("\"name\" is not a string");
    } else if (key == "shown" || key == "stretch") {
      if (!member.is_boolean()) return at("\"" + key + "\" is not true or false");
    } else if (key == "rect") {
      // A dry run of the reader that ApplyLayout uses later; the values are thrown away.
      RectTransform scratch;
      if (std::string fault = ReadRect(member, scratch); !fault.empty()) return at(fault);
    } else if (key == "components") {
      if (!member.is_array()) return at("\"components\" is not an array");
      for (const json& component : member) {
        if (!component.is_object()) return at("component is not an object");
        auto type = component.find("type");
        if (type == component.end() || !type->is_string()) return at("component without a \"type\" name");
      }
    } else if (key == "children") {
      if (!member.is_array()) return at("\"children\" is not an array");
      for (const json& child : member) {
        // The child's fault already ends with its own, deeper path, so it is passed up without
        // at().
        if (std::string fault = CheckNode(child, path + "/" + NodeName(child, "Node")); !fault.empty()) return fault;
      }
    } else {
      return at("unknown member \"" + key + "\"");
    }
  }
  return {};
}

// Builds a checked node description under `parent`. Returns the new node; on a fault returns it too,
// with `fault` set, so the caller can free the partial tree.
Node* BuildNode(const json& description, Node& parent, std::string_view name, const std::string& path,
                std::string& fault) {
  Node* node = parent.CreateChild(std::string(name));
  ApplyLayout(description, node->rect);
  // No type test is needed: CheckNode has made sure of a boolean here, and of a string "type" in
  // each component below.
  if (auto it = description.find("shown"); it != description.end()) node->SetShown(it->get<bool>());
  if (auto it = description.find("components"); it != description.end()) {
    for (const json& properties : *it) {
      const std::string type = properties["type"].get<std::string>();
      const ComponentRegistry::Factory* factory = ComponentRegistry::Find(type);
      if (!factory) {
        fault = "unknown component type \"" + type + "\" at " + path;
        return node;
      }
      std::string error;
      Component* component = (*factory)(*node, properties, error);
      if (!component) {
        fault = "component \"" + type + "\": " + (error.empty() ? "was not created" : error) + " at " + path;
        return node;
      }
      // Taken after the factory has returned: a factory that builds another template comes through
      // here too, and std::mutex cannot be locked twice by one thread.
      const std::lock_guard<std::mutex> lock(TypeNamesGuard());
      // A class built under two registered names keeps the later one.
      TypeNames()[std::type_index(typeid(*component))] = type;
    }
  }
  if (auto it = description.find("children"); it != description.end()) {
    for (const json& child : *it) {
      const std::string childName = NodeName(child, "Node");
      // The returned child is not needed, as it already hangs from this node. A fault stops the
      // loop at each level, up to the root.
      BuildNode(child, *node, childName, path + "/" + childName, fault);
      if (!fault.empty()) return node;
    }
  }
  return node;
}

// `parent` must already belong to a scene, which opens and closes the batch. `rootName` counts
// only when the description has no name of its own.
Node* Build(const json& description, Node& parent, std::string_view source, std::string_view rootName) {
  const std::string name = NodeName(description, rootName);
  Scene* scene = parent.GetScene();
  std::string fault;
  scene->BeginBatch();
  Node* root = BuildNode(description, parent, name, name, fault);
  // Free a broken tree before the batch closes, so none of its creation steps ever runs.
  if (!fault.empty()) scene->DestroyImmediate(root);
  // Closed on success and on a fault alike, before either return, so each BeginBatch has its
  // match.
  scene->EndBatch();
  if (!fault.empty()) {
    LogFault(source, fault);
    return nullptr;
  }
  return root;
}

// Takes the last part of the path without its final extension, so "Prefabs/MenuPanel" and
// "Prefabs/MenuPanel.json" both give "MenuPanel".
std::string RootNameOf(std::string_view resourcePath) {
  return std::filesystem::path(resourcePath).stem().string();
}

}  // namespace

const json* Template::Load(std::string_view resourcePath) { return Find(resourcePath).first; }

std::pair<const json*, const std::string*> Template::Find(std::string_view resourcePath) {
  const std::string key = CacheKey(resourcePath);
  TemplateCache& cache = Cache();
  if (auto it = cache.loaded.find(key); it != cache.loaded.end()) return {&it->second.description, &it->second.source};
  // A template that failed fails the same way again: it is read, parsed and logged once a run.
  if (cache.failures.contains(key)) return {};
  // The failure exits below go through here, so a fault is logged and remembered in one step.
  const auto failed = [&](std::string_view source, std::string_view fault) -> std::pair<const json*, const std::string*> {
    LogFault(source, fault);
    cache.failures.emplace(key);
    return {};
  };
  const std::filesystem::path file = Resources::Locate(resourcePath);
  if (file.empty()) return failed(resourcePath, "file not found");
  const std::string source = file.lexically_relative(Paths::Assets()).generic_string();
  std::optional<std::string> text = ReadFileText(file);
  if (!text) return failed(source, "file cannot be read");
  // The last argument turns exceptions off: bad JSON comes back as a discarded value.
  json description = json::parse(*text, nullptr, false);
  if (description.is_discarded()) return failed(source, "malformed JSON");
  if (std::string fault = CheckNode(description, NodeName(description, RootNameOf(resourcePath))); !fault.empty()) {
    return failed(source, fault);
  }
  // The pointers must come from the entry in the map, since `description` has been moved from and
  // `source` ends with this call.
  Loaded& loaded = cache.loaded.emplace(key, Loaded{std::move(description), source}).first->second;
  return {&loaded.description, &loaded.source};
}

// A fault in Build is not remembered as a failure: the description stays cached, so the next call
// tries again and logs again. A component type registered in between is then found.
Node* Template::Instantiate(std::string_view resourcePath, Node& parent) {
  const auto [description, source] = Find(resourcePath);
  if (!description) return nullptr;
  return Build(*description, parent, *source, RootNameOf(resourcePath));
}

// The description is the caller's and is not cached, so its structure is checked on each call.
Node* Template::InstantiateJson(const json& description, Node& parent, std::string_view source) {
  if (std::string fault = CheckNode(description, NodeName(description, "Node")); !fault.empty()) {
    LogFault(source, fault);
    return nullptr;
  }
  return Build(description, parent, source, "Node");
}

// A stretched node is written through its anchors and size, never as "stretch". Components carry
// their type alone, without the properties they were built from.
json Template::Serialize(const Node& node) {
  json out = json::object();
  out["name"] = node.Name();
  if (!node.IsShown()) out["shown"] = false;
  const RectTransform defaults;
  const RectTransform& r = node.rect;
  json rect = json::object();
  const auto vec2 = [&](const char* key, Vec2 value, Vec2 fallback) {
    if (!(value == fallback)) rect[key] = {value.x, value.y};
  };
  vec2("anchorMin", r.anchorMin, defaults.anchorMin);
  vec2("anchorMax", r.anchorMax, defaults.anchorMax);
  vec2("pivot", r.pivot, defaults.pivot);
  vec2("position", r.anchoredPosition, defaults.anchoredPosition);
  vec2("size", r.sizeDelta, defaults.sizeDelta);
  if (!(r.localScale == defaults.localScale)) rect["scale"] = {r.localScale.x, r.localScale.y, r.localScale.z};
  if (r.rotation != defaults.rotation) rect["rotation"] = r.rotation;
  if (!rect.empty()) out["rect"] = std::move(rect);
  json components = json::array();
  for (const auto& component : node.Components()) {
    std::string_view type = TypeNameOf(*component);
    if (!type.empty()) components.push_back({{"type", type}});
  }
  if (!components.empty()) out["components"] = std::move(components);
  json children = json::array();
  for (std::size_t i = 0; i < node.ChildCount(); ++i) {
    const Node* child = node.Child(i);
    // A child waiting to be destroyed can still be in the list; it is left out with its whole
    // subtree.
    if (!child->IsDestroyRequested()) children.push_back(Serialize(*child));
  }
  if (!children.empty()) out["children"] = std::move(children);
  return out;
}

// Answers by class, not by instance: a component added in code gets a name too once a template has
// built one of the same class.
std::string_view Template::TypeNameOf(const Component& component) {
  const std::lock_guard<std::mutex> lock(TypeNamesGuard());
  const auto& names = TypeNames();
  auto it = names.find(std::type_index(typeid(component)));
  return it == names.end() ? std::string_view{} : std::string_view(it->second);
}

// Pointers obtained from Load end here and must not be kept across this call. The type names stay,
// as they belong to the process.
void Template::ClearCache() {
  Cache().loaded.clear();
  Cache().failures.clear();
}

}  // namespace engine
