/*
 * Checks a widget's JSON object against its list of property specs, then hands out typed values,
 * loading the sprites and finding the nodes that templates refer to. Check comes first and stops
 * at the first fault; the getters repeat none of its tests, and several throw on a value of
 * another kind. Both sides share ChoiceIndex, ParseHexColor and LoadSpriteReference, so a value is
 * read by the same rules that accepted it. Loaded atlases stay in one map behind a mutex.
 */
#include "engine/ui/ui_properties.h"

#include <mutex>

#include <algorithm>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/res/paths.h"
#include "engine/scene/node.h"
#include "engine/ui/hex_color.h"

namespace engine {

namespace {
// Keys every component's object may carry: the component type, read by the template loader, and
// the enabled flag, applied by RegisterUiComponents' factories.
bool IsCommonKey(std::string_view key) { return key == "type" || key == "enabled"; }

// Drops the words before each bar until one matches whole, case included: in "left|center|right"
// the word "right" is reached after two removals and gives 2. Gives -1 once the last word has
// failed too.
int ChoiceIndex(std::string_view choices, std::string_view word) {
  int index = 0;
  while (true) {
    const std::size_t bar = choices.find('|');
    if (choices.substr(0, bar) == word) return index;
    if (bar == std::string_view::npos) return -1;
    choices.remove_prefix(bar + 1);
    ++index;
  }
}

// The array and size tests must come first: indexing a const JSON array past its end is undefined.
bool IsVec2(const nlohmann::json& v) { return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(); }

// Empty when `value` has the form of `kind`, else what it should have been.
std::string KindFault(const nlohmann::json& value, const PropertySpec& spec) {
  // The texts finish the sentence "must be ..., not ..." that Check builds.
  switch (spec.kind) {
    case PropertyKind::Bool: return value.is_boolean() ? "" : "true or false";
    case PropertyKind::Number: return value.is_number() ? "" : "a number";
    case PropertyKind::Text: return value.is_string() ? "" : "a string";
    // Just the form is tested here; whether the node exists shows when ResolveNodeReference walks
    // the tree.
    case PropertyKind::NodeRef: return value.is_string() && !value.get<std::string>().empty() ? "" : "a node name";
    case PropertyKind::Color:
      return value.is_string() && ParseHexColor(value.get<std::string>()) ? "" : "a colour \"#rrggbb\" or \"#rrggbbaa\"";
    case PropertyKind::Vec2: return IsVec2(value) ? "" : "an array of two numbers";
    case PropertyKind::Choice:
      return value.is_string() && ChoiceIndex(spec.choices, value.get<std::string>()) >= 0
                 ? ""
                 : "one of \"" + std::string(spec.choices) + "\"";
    case PropertyKind::FloatMap:
      if (!value.is_object()) return "an object of numbers";
      // An empty object passes; otherwise the first entry that is not a number is named in the
      // fault.
      for (const auto& [name, number] : value.items()) {
        if (!number.is_number()) return "an object of numbers (\"" + name + "\" is not)";
      }
      return "";
    // The sprite is really loaded, so a missing one is reported as a template fault. An atlas
    // loaded here stays in LoadSpriteReference's map, where the later getter finds it.
    case PropertyKind::Sprite:
      if (value.is_string()) return LoadSpriteReference(value) ? "" : "a sprite that exists";
      if (value.is_object() && value.contains("atlas") && value.contains("spriteName")) {
        return LoadSpriteReference(value) ? "" : "a sprite that exists in its atlas";
      }
      return "a sprite path or {\"atlas\", \"spriteName\"}";
  }
  return "";
}
}  // namespace

// Specs hold string_views, so the copies point at the same key and choice texts, which must
// outlive the list, as string literals do.
std::vector<PropertySpec> Specs(const std::vector<PropertySpec>& base, std::initializer_list<PropertySpec> more) {
  std::vector<PropertySpec> all = base;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

bool Properties::Check(const std::vector<PropertySpec>& specs, std::string& error) const {
  const std::string prefix = std::string(typeName_) + ": ";
  if (!json_.is_object()) {
    error = prefix + "properties must be a JSON object";
    return false;
  }
  for (const PropertySpec& spec : specs) {
    const auto it = json_.find(spec.key);
    if (it == json_.end()) {
      if (spec.required) {
        error = prefix + "property \"" + std::string(spec.key) + "\" is missing";
        return false;
      }
      continue;
    }
    // With typeName_ "Slider", a Number property "min" holding the string "3" gives: Slider:
    // property "min" must be a number, not "3".
    if (const std::string fault = KindFault(*it, spec); !fault.empty()) {
      error = prefix + "property \"" + std::string(spec.key) + "\" must be " + fault + ", not " + it->dump();
      return false;
    }
  }
  // This key belongs to no widget's own list, so the loop over the specs does not cover it.
  if (auto enabled = json_.find("enabled"); enabled != json_.end() && !enabled->is_boolean()) {
    error = prefix + "property \"enabled\" must be true or false, not " + enabled->dump();
    return false;
  }
  // Reached once nothing is at fault, so a rejected object logs no warnings about its unknown
  // keys.
  for (const auto& [key, value] : json_.items()) {
    // Named capture: clang before 16 cannot capture a structured binding, and the fuzz build uses clang.
    const bool known = IsCommonKey(key) || std::any_of(specs.begin(), specs.end(),
                                                       [&name = key](const PropertySpec& s) { return s.key == name; });
    if (!known) Log::Warning(prefix + "unknown property \"" + key + "\" ignored");
  }
  return true;
}

bool Properties::Has(std::string_view key) const { return json_.is_object() && json_.contains(key); }

// Throws when the key is absent, which is why the getters ask Has first.
const nlohmann::json& Properties::Raw(std::string_view key) const { return json_.at(std::string(key)); }

bool Properties::Bool(std::string_view key, bool fallback) const {
  return Has(key) ? Raw(key).get<bool>() : fallback;
}

float Properties::Number(std::string_view key, float fallback) const {
  return Has(key) ? Raw(key).get<float>() : fallback;
}

std::string Properties::Text(std::string_view key, std::string_view fallback) const {
  return Has(key) ? Raw(key).get<std::string>() : std::string(fallback);
}

Color Properties::ColorValue(std::string_view key, Color fallback) const {
  // The inner fallback covers text that is no colour, a case Check has already refused for a
  // listed Color property.
  return Has(key) ? ParseHexColor(Raw(key).get<std::string>()).value_or(fallback) : fallback;
}

Vec2 Properties::Vec(std::string_view key, Vec2 fallback) const {
  if (!Has(key)) return fallback;
  const auto& v = Raw(key);
  return {v[0].get<float>(), v[1].get<float>()};
}

int Properties::Choice(std::string_view key, std::string_view choices, int fallback) const {
  // Pass the same `choices` as in the spec: a word missing from them gives -1, not `fallback`.
  return Has(key) ? ChoiceIndex(choices, Raw(key).get<std::string>()) : fallback;
}

SpritePtr Properties::Sprite(std::string_view key) const { return Has(key) ? LoadSpriteReference(Raw(key)) : nullptr; }

SpritePtr LoadSpriteReference(const nlohmann::json& value) {
  if (value.is_string()) return LoadSprite(value.get<std::string>());
  if (!value.is_object()) return nullptr;
  const auto atlasPath = value.find("atlas");
  const auto name = value.find("spriteName");
  if (atlasPath == value.end() || name == value.end() || !atlasPath->is_string() || !name->is_string()) return nullptr;
  // Keyed by the full folder, so a run that switches its assets folder (tests) gets no stale atlas.
  // Shared by every runtime of the process: an atlas never changes once loaded.
  static std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>> atlases;
  static std::mutex guard;
  const std::string path = atlasPath->get<std::string>();
  const std::string key = (Paths::Assets() / path).string();
  std::shared_ptr<const SpriteAtlas> atlas;
  {
    // Held during the load as well, so two threads asking for the same atlas load it once and the
    // second waits.
    const std::lock_guard<std::mutex> lock(guard);
    auto it = atlases.find(key);
    // A missing atlas is not kept: a later template may be loaded after the folder appears (tests,
    // asset reload).
    if (it == atlases.end()) {
      if (std::shared_ptr<const SpriteAtlas> loaded = SpriteAtlas::Load(path)) it = atlases.emplace(key, std::move(loaded)).first;
    }
    // With its own shared_ptr the sprite lookup below can run after the lock is released.
    if (it != atlases.end()) atlas = it->second;
  }
  if (!atlas) {
    Log::Error("Sprite atlas \"" + path + "\" not found");
    return nullptr;
  }
  SpritePtr sprite = atlas->GetSprite(name->get<std::string>());
  if (!sprite) Log::Error("Sprite \"" + name->get<std::string>() + "\" not found in atlas \"" + path + "\"");
  return sprite;
}

Node* ResolveNodeReference(Node& from, std::string_view reference) {
  if (reference == ".") return &from;
  if (reference.empty()) return nullptr;
  const bool singleName = reference.find('/') == std::string_view::npos;
  // In each scope the path below it is tried first, then, for a single name, the scope's own name
  // and its descendants. A reference with "/" is matched as a path alone.
  for (Node* scope = &from; scope; scope = scope->Parent()) {
    if (Node* found = scope->Find(reference)) return found;
    if (!singleName) continue;
    // `from` is not matched by its own name at this step, so a node of that name below it is found
    // first.
    if (scope != &from && scope->Name() == reference) return scope;
    if (Node* found = scope->FindInDescendants(reference)) return found;
  }
  return nullptr;
}

}  // namespace engine
