#pragma once
// Templates ("prefabs"): node trees written as JSON under the assets folder and instantiated by
// resource path ("Prefabs/PopPanels/PopPanel_Tips" -> assets/Prefabs/PopPanels/PopPanel_Tips.json).
//
// One node is an object; every member is optional:
//
//   { "name": "PopPanel_Tips",            node name; the root defaults to the file's name, others to "Node"
//     "shown": true,                      the node's own shown flag
//     "stretch": true,                    shorthand: anchors (0,0)-(1,1), size (0,0), fills the parent
//     "rect": { "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y], "position": [x, y],
//               "size": [w, h], "scale": [x, y] or [x, y, z], "rotation": degrees },
//     "components": [ { "type": "Image", ...properties }, { "type": "PopPanel_Tips" } ],
//     "children": [ ...nodes, drawn in order, later ones in front ] }
//
// "rect" members override what "stretch" set. "position" is the pivot's offset from the anchors,
// "size" the size beyond the anchor span (the whole size when both anchors are equal), y up.
// Component types are the names registered with engine::ComponentRegistry; each factory reads its
// own properties from the component's object. Unknown members are errors, so a misspelt key in a
// hand-written file is reported instead of silently ignored.
//
// Instantiation builds the whole tree inside one Scene batch, so every creation step runs after the
// whole template exists (a panel binds its children by name in its creation step). Any fault is
// logged as "Load Template Error : <file>: <fault> at <node path>" and leaves nothing in the scene.
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class Node;

class Template {
 public:
  // Parses, checks the node structure and keeps the template for the session (the runtime bound to
  // this thread), so a session reads each file once; nullptr (logged) when the file is missing, is not
  // JSON or does not describe a node tree, which the session also remembers and does not log again.
  static const nlohmann::json* Load(std::string_view resourcePath);
  // Builds the template as the last child of `parent` and returns its root node; nullptr (logged,
  // nothing added) on any fault, including unknown component types and bad component properties.
  static Node* Instantiate(std::string_view resourcePath, Node& parent);
  // Builds a node tree from an already parsed description; `source` names it in error messages.
  static Node* InstantiateJson(const nlohmann::json& description, Node& parent, std::string_view source);

  // The node structure, names, shown flags, rects (members that differ from the defaults) and
  // component types (by the name they were built under; components made in code are left out).
  static nlohmann::json Serialize(const Node& node);
  // The registered type name a template built this component under, or "" if none did.
  static std::string_view TypeNameOf(const Component& component);

  // Forgets what this session read, so each template is read again.
  static void ClearCache();

 private:
  // The cached description and the file it came from (for messages); both null on a fault.
  static std::pair<const nlohmann::json*, const std::string*> Find(std::string_view resourcePath);
};

}  // namespace engine
