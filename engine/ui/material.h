#pragma once
// What an image's material carries: a main-texture offset and scale (the offset scrolls the sprite
// with wrap-around, for multiplier strips and reels) and named float properties that game code
// sets and reads ("_Alpha" on the scratch cover).
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/math.h"

namespace engine {

class Material {
 public:
  // Texture coordinates run from (0, 0) at the sprite's bottom-left to (1, 1) at its top-right;
  // the renderer wraps what lies outside.
  Vec2 textureOffset{};
  Vec2 textureScale{1, 1};

  void SetFloat(std::string_view name, float value);
  // `fallback` for a property never set.
  float GetFloat(std::string_view name, float fallback = 0) const;
  bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }

 private:
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
