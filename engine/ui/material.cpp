/*
 * Stores named floats in an ordered map whose transparent comparator lets lookups use the
 * string_view directly; a string is built only for a new name.
 */
#include "engine/ui/material.h"

namespace engine {

void Material::SetFloat(std::string_view name, float value) {
  if (auto it = floats_.find(name); it != floats_.end()) {
    it->second = value;
    return;
  }
  floats_.emplace(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

}  // namespace engine
