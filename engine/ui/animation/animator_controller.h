#pragma once
// What an Animator plays: clips (one state each, named after the clip), the named flags
// ("parameters") that transitions test, and the transitions between states. Shared, read-only, by
// every animator built from the same description.
//
// JSON form (the "Animator" component's properties in a template):
//   "parameters": { "RollStart": "bool", "Face": "int", "Speed": "float", "Hit": "trigger" },
//   "defaultState": "Idle",                       (default: the first clip)
//   "updateUnscaled": false,
//   "clips": [ { "name": "Roll", "length": 0.6, "loop": false, "speed": 1,
//                "tracks": [ { "path": "Face", "property": "rotation", "curve": <curve> },
//                            { "property": "sprite", "frames": [ [0, <sprite>], [0.1, <sprite>] ] } ],
//                "events": [ { "time": 0.6, "name": "RollEnd" } ] } ],
//   "transitions": [ { "from": "Idle", "to": "Roll",
//                      "conditions": [ { "parameter": "RollStart", "mode": "true" } ] },
//                    { "from": "Roll", "to": "Idle", "exitTime": 1 },
//                    { "from": "*", "to": "Hit", "conditions": [ { "parameter": "Hit", "mode": "true" } ] } ]
//
// A track animates the node at "path" below the animator's node ("" or absent: the node itself).
// Properties: "x", "y" (anchored position), "scaleX", "scaleY", "scale" (both), "rotation"
// (degrees), "alpha" (the node's Group, else its Image or other graphic) over a curve (see
// curve.h), and "sprite": the frames of the node's Image, each shown from its time on (a sprite is
// a resource path or {"atlas", "spriteName"}, as for Image).
// Condition modes: "true", "false" (bools and triggers; a trigger is used up by the transition it
// fires), "equals", "notEquals", "greater", "less" with "value" (ints and floats).
// "exitTime" (normalized: 1 is the end of the clip) makes a transition wait for that point of the
// current state; a transition with neither conditions nor exit time is refused.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/sprite.h"
#include "engine/ui/animation/curve.h"

namespace engine {

enum class AnimatedProperty { X, Y, ScaleX, ScaleY, Scale, Rotation, Alpha, Sprite };

struct SpriteFrame {
  float time = 0;
  SpritePtr sprite;
};

struct AnimationTrack {
  std::string path;  // below the animator's node; empty: the node itself
  AnimatedProperty property = AnimatedProperty::X;
  Curve curve;                       // numeric properties
  std::vector<SpriteFrame> frames;   // Sprite, in time order
};

struct AnimationEvent {
  float time = 0;
  std::string name;
};

struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  float speed = 1;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
};

enum class ParameterType { Bool, Int, Float, Trigger };

enum class ConditionMode { True, False, Equals, NotEquals, Greater, Less };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::True;
  float value = 0;
};

struct AnimatorTransition {
  std::string from;  // a state name, or "*" for any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;
};

struct AnimatorController {
  std::map<std::string, ParameterType, std::less<>> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;
  bool updateUnscaled = false;

  const AnimationClip* FindClip(std::string_view name) const;
};

// nullptr with `error` naming the fault and where it is.
std::shared_ptr<const AnimatorController> ReadAnimatorController(const nlohmann::json& properties,
                                                                  std::string& error);

}  // namespace engine
