/*
 * Builds animators and particle effects from JSON property objects, through two factories handed
 * to the component registry. Each factory reads its properties into locals, warns of unknown keys
 * and calls Build last, which adds the component and fills it inside a scene batch. The readers
 * report a fault by writing text to the caller's `error` and returning false or nullptr, and the
 * factory then returns nullptr. Controllers named by path come from a cache shared by the whole
 * process and guarded by a mutex, while particle settings are read afresh for each component.
 */
#include "engine/ui/animation/animation_components.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/res/component_registry.h"
#include "engine/res/paths.h"
#include "engine/res/resources.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/animation/animator.h"
#include "engine/ui/animation/particle_effect.h"
#include "engine/ui/hex_color.h"
#include "engine/ui/ui_properties.h"

namespace engine {

using nlohmann::json;

namespace {

// The constant false lets a reader record its fault and give up in a single return statement.
bool Fail(std::string& error, std::string fault) {
  error = std::move(fault);
  return false;
}

// Without a "controller" key the properties themselves are the controller definition, read anew on
// each call and never cached. With one, the file is parsed on first use and later calls share the
// same const object.
std::shared_ptr<const AnimatorController> LoadController(const json& properties, std::string& error) {
  auto reference = properties.find("controller");
  if (reference == properties.end()) return ReadAnimatorController(properties, error);
  if (!reference->is_string()) {
    error = "\"controller\" is not a resource path";
    return nullptr;
  }
  // Keyed by the file, so runtimes on other assets folders never share a controller by its name.
  static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> loaded;
  // Function-local like the map, so one lock covers the cache for all threads and runtimes of the
  // process.
  static std::mutex guard;
  const std::string path = reference->get<std::string>();
  const std::string key = (Paths::Assets() / path).string();
  // Held through loading and parsing, so two threads asking for the same new file cannot both
  // build it. The mutex is not recursive: nothing called from here on may come back into
  // LoadController with a path.
  const std::lock_guard<std::mutex> lock(guard);
  if (auto it = loaded.find(key); it != loaded.end()) return it->second;
  std::optional<std::string> text = Resources::LoadText(path);
  if (!text) {
    error = "controller \"" + path + "\" not found";
    return nullptr;
  }
  // The false turns exceptions off; malformed text then comes back as a discarded value, which the
  // next check catches.
  const json parsed = json::parse(*text, nullptr, false);
  if (parsed.is_discarded()) {
    error = "controller \"" + path + "\" is not JSON";
    return nullptr;
  }
  auto controller = ReadAnimatorController(parsed, error);
  if (!controller) {
    // Puts the path in front of the reader's own message, so the fault can be traced to its file.
    error = "controller \"" + path + "\": " + error;
    return nullptr;
  }
  // Only a successful read reaches the cache. A missing or broken file is tried again on the next
  // call, whereas a loaded one stays as first read until the process ends.
  return loaded.emplace(key, std::move(controller)).first->second;
}

// The particle properties, member by member; each reader leaves the default when the key is absent.
class ParticleReader {
 public:
  // Keeps references only, so both the JSON and the error string must outlive the reader.
  ParticleReader(const json& properties, std::string& error) : json_(properties), error_(error) {}

  bool Number(const char* key, float& out) {
    auto it = json_.find(key);
    if (it == json_.end()) return true;
    if (!it->is_number()) return Fail(error_, std::string("\"") + key + "\" is not a number");
    out = it->get<float>();
    return true;
  }
  bool Flag(const char* key, bool& out) {
    auto it = json_.find(key);
    if (it == json_.end()) return true;
    if (!it->is_boolean()) return Fail(error_, std::string("\"") + key + "\" is not true or false");
    out = it->get<bool>();
    return true;
  }
  bool Range(const char* key, FloatRange& out) {
    auto it = json_.find(key);
    if (it == json_.end()) return true;
    if (it->is_number()) {
      // A single number means no spread: 3 gives the range 3 to 3.
      out = {it->get<float>(), it->get<float>()};
      return true;
    }
    if (!IsPair(*it, [](const json& v) { return v.is_number(); })) {
      return Fail(error_, std::string("\"") + key + "\" is not a number or [min, max]");
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    // Bounds given in the wrong order are accepted, so [5, 2] reads as 2 to 5 and min never
    // exceeds max.
    if (out.min > out.max) std::swap(out.min, out.max);
    return true;
  }
  // With `numberPullsDown`, a lone number is a downward pull: 9 becomes {0, -9}. Without it only
  // an [x, y] pair is accepted.
  bool Vec(const char* key, Vec2& out, bool numberPullsDown) {
    auto it = json_.find(key);
    if (it == json_.end()) return true;
    if (numberPullsDown && it->is_number()) {
      out = {0, -it->get<float>()};
      return true;
    }
    if (!IsPair(*it, [](const json& v) { return v.is_number(); })) {
      return Fail(error_, std::string("\"") + key + "\" is not [x, y]");
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
  }
  // One colour for both ends, or a pair.
  bool Colors(const char* key, Color& from, Color& to, bool allowSingle) {
    auto it = json_.find(key);
    if (it == json_.end()) return true;
    // Checks that the string really parses, not just that it is a string, so the dereferences
    // below always have a value.
    const auto colour = [](const json& v) { return v.is_string() && ParseHexColor(v.get<std::string>()); };
    // A lone colour sets both ends alike. Where `allowSingle` is false it falls through to the
    // pair check and is refused.
    if (allowSingle && colour(*it)) {
      from = to = *ParseHexColor(it->get<std::string>());
      return true;
    }
    if (!IsPair(*it, colour)) return Fail(error_, std::string("\"") + key + "\" is not a pair of \"#rrggbb[aa]\" colours");
    from = *ParseHexColor((*it)[0].get<std::string>());
    to = *ParseHexColor((*it)[1].get<std::string>());
    return true;
  }
  // Appends entry by entry, so a fault in the third burst leaves the first two in `out`; the
  // caller has to drop the settings on failure.
  bool Bursts(std::vector<ParticleBurst>& out) {
    auto it = json_.find("bursts");
    if (it == json_.end()) return true;
    if (!it->is_array()) return Fail(error_, "\"bursts\" is not an array");
    for (const json& entry : *it) {
      // Shares the outer error string, so a fault inside a burst reaches the caller without being
      // copied.
      ParticleReader burst(entry, error_);
      FloatRange count;
      ParticleBurst parsed;
      if (!entry.is_object() || !entry.contains("count")) return Fail(error_, "burst without a \"count\"");
      if (!burst.Number("time", parsed.time) || !burst.Range("count", count)) return false;
      // Conversion cuts off the fraction: a count of [2.9, 5.5] becomes 2 to 5.
      parsed.minCount = static_cast<int>(count.min);
      parsed.maxCount = static_cast<int>(count.max);
      out.push_back(parsed);
    }
    return true;
  }
  bool Sprite(SpritePtr& out) {
    auto it = json_.find("sprite");
    if (it == json_.end()) return true;
    // Overwrites `out` even when loading fails, unlike the absent key above, which keeps what was
    // there.
    out = LoadSpriteReference(*it);
    return out ? true : Fail(error_, "sprite " + it->dump() + " not found");
  }

 private:
  template <typename Test>
  static bool IsPair(const json& value, Test test) {
    // The order matters: type and size are checked before indexing, because reading a missing
    // element of a const JSON array is undefined.
    return value.is_array() && value.size() == 2 && test(value[0]) && test(value[1]);
  }

  const json& json_;
  std::string& error_;
};

// Fills `s` in place over its defaults. On failure it is left partly written, so callers pass a
// throwaway object and use it only when this returns true.
bool ReadParticleSettings(const json& properties, ParticleSettings& s, std::string& error) {
  if (!properties.is_object()) return Fail(error, "properties are not an object");
  ParticleReader read(properties, error);
  // Number writes only floats, so the integer default takes a detour through one and survives when
  // the key is absent.
  float maxParticles = static_cast<float>(s.maxParticles);
  // The && chain stops at the first fault, so `error` describes the earliest bad property in this
  // order and no later reader overwrites it.
  const bool ok = read.Number("duration", s.duration) && read.Flag("loop", s.loop) &&
                  read.Flag("playOnAwake", s.playOnAwake) && read.Flag("updateUnscaled", s.updateUnscaled) &&
                  read.Number("maxParticles", maxParticles) && read.Number("rateOverTime", s.rateOverTime) &&
                  read.Bursts(s.bursts) && read.Range("lifetime", s.lifetime) &&
                  read.Range("startSpeed", s.startSpeed) && read.Range("startSize", s.startSize) &&
                  read.Range("startRotation", s.startRotation) && read.Range("angularVelocity", s.angularVelocity) &&
                  read.Colors("startColor", s.startColorA, s.startColorB, true) &&
                  read.Number("direction", s.direction) && read.Number("spread", s.spread) &&
                  read.Vec("shapeSize", s.shapeSize, false) && read.Vec("gravity", s.gravity, true) &&
                  read.Colors("colorOverLifetime", s.colorOverLifetimeFrom, s.colorOverLifetimeTo, false) &&
                  read.Sprite(s.sprite);
  // Fractions are cut off and negative limits become zero: 12.7 gives 12, -5 gives 0.
  s.maxParticles = std::max(0, static_cast<int>(maxParticles));
  return ok;
}

// A misspelt key would otherwise silently leave its default.
void WarnUnknownKeys(std::string_view typeName, const json& properties, std::initializer_list<std::string_view> known) {
  for (const auto& [key, value] : properties.items()) {
    // "type" and "enabled" are accepted for both components, so the lists passed in need not name
    // them. A new property must be added to its list as well as to its reader, or valid content
    // will draw a warning.
    if (key == "type" || key == "enabled" || std::find(known.begin(), known.end(), key) != known.end()) continue;
    Log::Warning(std::string(typeName) + ": unknown property \"" + key + "\" ignored");
  }
}

bool ReadEnabled(const json& properties, bool& enabled, std::string& error) {
  auto it = properties.find("enabled");
  if (it == properties.end()) return true;
  if (!it->is_boolean()) return Fail(error, "\"enabled\" is not true or false");
  enabled = it->get<bool>();
  return true;
}

// Everything is read before the component exists, so a bad property adds nothing; the batch keeps
// the creation step waiting until the component is filled in, also outside a template.
template <typename T, typename Fill>
Component* Build(Node& node, bool enabled, Fill fill) {
  // The node must already belong to a scene; the pointer is dereferenced unchecked.
  Scene& scene = *node.GetScene();
  scene.BeginBatch();
  T* component = node.AddComponent<T>();
  component->SetEnabled(enabled);
  // Has to come before EndBatch, which releases the creation step; by then the component has both
  // its enabled state and its data.
  fill(*component);
  scene.EndBatch();
  return component;
}

}  // namespace

void RegisterAnimationComponents() {
  ComponentRegistry::Register("Animator", [](Node& node, const json& properties, std::string& error) -> Component* {
    bool enabled = true;
    if (!properties.is_object() || !ReadEnabled(properties, enabled, error)) return nullptr;
    // The inline definition's keys are listed beside "controller" because the same object may hold
    // either form.
    WarnUnknownKeys("Animator", properties,
                    {"controller", "parameters", "defaultState", "updateUnscaled", "clips", "transitions"});
    std::shared_ptr<const AnimatorController> controller = LoadController(properties, error);
    if (!controller) return nullptr;
    // Capturing by reference works because Build runs the lambda before it returns, while
    // `controller` is still alive.
    return Build<Animator>(node, enabled, [&](Animator& animator) { animator.SetController(std::move(controller)); });
  });
  ComponentRegistry::Register("ParticleEffect",
                              [](Node& node, const json& properties, std::string& error) -> Component* {
                                ParticleSettings settings;
                                bool enabled = true;
                                // The settings are read first, so when both they and "enabled" are
                                // bad, only the settings fault is reported.
                                if (!ReadParticleSettings(properties, settings, error) ||
                                    !ReadEnabled(properties, enabled, error)) {
                                  return nullptr;
                                }
                                WarnUnknownKeys("ParticleEffect", properties,
                                                {"duration", "loop", "playOnAwake", "updateUnscaled", "maxParticles",
                                                 "rateOverTime", "bursts", "lifetime", "startSpeed", "startSize",
                                                 "startRotation", "angularVelocity", "startColor", "direction",
                                                 "spread", "shapeSize", "gravity", "colorOverLifetime", "sprite"});
                                return Build<ParticleEffect>(node, enabled, [&](ParticleEffect& effect) {
                                  // Nothing reads the local settings after this, so the bursts and
                                  // sprite can be moved rather than copied.
                                  effect.settings = std::move(settings);
                                });
                              });
}

}  // namespace engine
