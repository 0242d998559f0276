#include "engine/res/component_registry.h"

#include <mutex>

namespace engine {

namespace {
// One table for the process: the kinds of component are the program's, not a session's.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  return factories;
}
std::mutex& Guard() {
  static std::mutex guard;
  return guard;
}
}  // namespace

void ComponentRegistry::Register(std::string typeName, Factory factory) {
  const std::lock_guard<std::mutex> lock(Guard());
  Factories()[std::move(typeName)] = std::move(factory);
}

const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view typeName) {
  const std::lock_guard<std::mutex> lock(Guard());
  const auto& factories = Factories();
  auto it = factories.find(typeName);
  return it == factories.end() ? nullptr : &it->second;
}

}  // namespace engine
