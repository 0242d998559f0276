/*
 * Keeps one process-wide map from type name to factory, filled by Register and searched by Find.
 */
#include "engine/res/component_registry.h"

namespace engine {

namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  return factories;
}
}  // namespace

// Registering a name again replaces its factory in place, so a pointer from Find then refers to
// the new one.
void ComponentRegistry::Register(std::string typeName, Factory factory) {
  Factories()[std::move(typeName)] = std::move(factory);
}

const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view typeName) {
  const auto& factories = Factories();
  auto it = factories.find(typeName);
  return it == factories.end() ? nullptr : &it->second;
}

}  // namespace engine
