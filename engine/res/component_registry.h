#pragma once
// Component types by name, so templates can name the components of each node. Each registered
// factory builds the component on a node and applies the template's properties to it. Modules
// register explicitly at start-up (engine widgets, then game panels), never from static
// initialisers, which a static library would drop.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class Node;

class ComponentRegistry {
 public:
  // Adds the component to `node` and applies `properties` (the template's JSON object for it).
  // Returns nullptr, with `error` set, when a property is missing or of the wrong type.
  using Factory = std::function<Component*(Node& node, const nlohmann::json& properties, std::string& error)>;

  static void Register(std::string typeName, Factory factory);
  static const Factory* Find(std::string_view typeName);
};

}  // namespace engine
