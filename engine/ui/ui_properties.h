#pragma once
// Reading widget properties from a template's JSON object. Each widget names its properties and
// their kinds once; Check validates the whole object against that list before anything is built,
// so a bad template leaves no half-made component behind. The getters then read values that are
// known to be well-formed.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/sprite.h"
#include "engine/scene/math.h"

namespace engine {

class Node;

enum class PropertyKind {
  Bool,
  Number,
  Text,
  Color,    // "#rrggbb" or "#rrggbbaa"
  Vec2,     // [x, y]
  Sprite,   // a resource path, or {"atlas": folder, "spriteName": name}
  NodeRef,  // a node name or a path of names joined with "/" (see ResolveNodeReference)
  Choice,   // one of the words in `choices`, separated by '|'
  FloatMap  // {"name": number, ...}
};

struct PropertySpec {
  std::string_view key;
  PropertyKind kind;
  std::string_view choices = {};
  bool required = false;
};

// `base` followed by `more`, for widgets that share a set of properties.
std::vector<PropertySpec> Specs(const std::vector<PropertySpec>& base, std::initializer_list<PropertySpec> more);

class Properties {
 public:
  Properties(std::string_view typeName, const nlohmann::json& json) : typeName_(typeName), json_(json) {}

  // Every listed property present has its kind, the required ones are there, and the object is an
  // object; otherwise `error` names the first fault. Keys not listed are logged as warnings.
  bool Check(const std::vector<PropertySpec>& specs, std::string& error) const;

  bool Has(std::string_view key) const;
  bool Bool(std::string_view key, bool fallback) const;
  float Number(std::string_view key, float fallback) const;
  std::string Text(std::string_view key, std::string_view fallback = {}) const;
  Color ColorValue(std::string_view key, Color fallback) const;
  Vec2 Vec(std::string_view key, Vec2 fallback) const;
  // The index of the word among `choices`, or `fallback` when absent.
  int Choice(std::string_view key, std::string_view choices, int fallback) const;
  SpritePtr Sprite(std::string_view key) const;
  const nlohmann::json& Raw(std::string_view key) const;

 private:
  std::string_view typeName_;
  const nlohmann::json& json_;
};

// A sprite by resource path, or by atlas folder and sprite name (atlases are loaded once per run).
SpritePtr LoadSpriteReference(const nlohmann::json& value);

// The node a template reference names, seen from `from`: "." is `from` itself; otherwise the path
// below `from`, then below each ancestor in turn, nearest first, so a reference finds its node
// inside the template before anything further out. A single name also matches the first
// descendant of that name.
Node* ResolveNodeReference(Node& from, std::string_view reference);

}  // namespace engine
