#pragma once
// Registers one of the game's component classes under the name its templates give it. The game's
// components take no template properties: they bind their widgets by node name when created.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/res/component_registry.h"
#include "engine/scene/node.h"

namespace tavrin {

template <typename T>
void RegisterComponent(const char* typeName) {
  engine::ComponentRegistry::Register(
      typeName, [typeName](engine::Node& node, const nlohmann::json& properties, std::string& error) -> engine::Component* {
        if (properties.is_object() && properties.size() > 1) {
          error = std::string(typeName) + " takes no properties";
          return nullptr;
        }
        return node.AddComponent<T>();
      });
}

}  // namespace tavrin
