/*
 * Builds an AnimatorController from its JSON description and checks it as it goes, so that the
 * animator can rely on names and order at run time. ReadController takes the parameters first,
 * then the clips, the default state and last the transitions, because these are checked against
 * the parameters and clips already read. A reader stops at the first fault, and its callers may
 * put the clip's name in front of the message. The half-built controller is then dropped and the
 * caller gets null.
 */
#include <algorithm>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/ui/animation/animator_controller.h"
#include "engine/ui/ui_properties.h"

namespace engine {

using nlohmann::json;

// Names are compared exactly, and the first of two clips with the same name wins. The pointer
// refers into the clips vector, so it lasts as long as that vector is unchanged.
const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
  for (const AnimationClip& clip : clips) {
    if (clip.name == name) return &clip;
  }
  return nullptr;
}

namespace {

// Looks a JSON text up in a table of words. A value that is not a string and a word not in the
// table give the same empty result, so callers need one error message for both.
template <typename Enum, std::size_t N>
std::optional<Enum> Word(const json& value, const std::pair<std::string_view, Enum> (&words)[N]) {
  // Tested first because get<std::string> throws on other JSON types.
  if (!value.is_string()) return std::nullopt;
  for (const auto& [word, member] : words) {
    if (value.get<std::string>() == word) return member;
  }
  return std::nullopt;
}

// The words of these three tables are also spelled out in the error messages below; a new word has
// to be added in both places.
constexpr std::pair<std::string_view, ParameterType> kParameterTypes[] = {
    {"bool", ParameterType::Bool}, {"int", ParameterType::Int}, {"float", ParameterType::Float},
    {"trigger", ParameterType::Trigger}};
constexpr std::pair<std::string_view, AnimatedProperty> kProperties[] = {
    {"x", AnimatedProperty::X},         {"y", AnimatedProperty::Y},         {"scaleX", AnimatedProperty::ScaleX},
    {"scaleY", AnimatedProperty::ScaleY}, {"scale", AnimatedProperty::Scale}, {"rotation", AnimatedProperty::Rotation},
    {"alpha", AnimatedProperty::Alpha}, {"sprite", AnimatedProperty::Sprite}};
constexpr std::pair<std::string_view, ConditionMode> kModes[] = {
    {"true", ConditionMode::True},           {"false", ConditionMode::False},     {"equals", ConditionMode::Equals},
    {"notEquals", ConditionMode::NotEquals}, {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less}};

// The false result lets callers set the message and leave in one statement.
bool Fail(std::string& error, std::string fault) {
  error = std::move(fault);
  return false;
}

// Readers return false with `error` set.
bool ReadTrack(const json& value, AnimationTrack& track, std::string& error) {
  if (!value.is_object()) return Fail(error, "track is not an object");
  if (auto path = value.find("path"); path != value.end()) {
    if (!path->is_string()) return Fail(error, "track \"path\" is not a text");
    track.path = path->get<std::string>();
  }
  // A missing key yields a JSON null, which Word rejects, so absent and misspelt properties end in
  // the same message.
  const std::optional<AnimatedProperty> property = Word(value.value("property", json()), kProperties);
  if (!property) return Fail(error, "track \"property\" is not one of x|y|scaleX|scaleY|scale|rotation|alpha|sprite");
  track.property = *property;
  if (track.property != AnimatedProperty::Sprite) {
    auto curve = value.find("curve");
    if (curve == value.end()) return Fail(error, "track has no \"curve\"");
    std::optional<Curve> parsed = Curve::FromJson(*curve, error);
    if (!parsed) return false;
    track.curve = std::move(*parsed);
    return true;
  }
  auto frames = value.find("frames");
  if (frames == value.end() || !frames->is_array()) return Fail(error, "sprite track has no \"frames\" array");
  for (const json& frame : *frames) {
    if (!frame.is_array() || frame.size() != 2 || !frame[0].is_number()) {
      return Fail(error, "sprite frame is not [time, sprite]");
    }
    // Sprites are loaded while reading, so a missing one refuses the whole controller here instead
    // of showing up during play.
    SpritePtr sprite = LoadSpriteReference(frame[1]);
    if (!sprite) return Fail(error, "sprite frame " + frame[1].dump() + " not found");
    const float time = frame[0].get<float>();
    // ApplyTrack finds the frame by binary search, which needs ascending times. Equal times pass,
    // and the later of the two is shown: with frames at 0, 0.1 and 0.1, the third appears at 0.1.
    if (!track.frames.empty() && time < track.frames.back().time) return Fail(error, "sprite frames are not in time order");
    track.frames.push_back({time, std::move(sprite)});
  }
  return true;
}

bool ReadClip(const json& value, AnimationClip& clip, std::string& error) {
  // The key is tested before it is indexed, as operator[] on a const JSON object must not be given
  // a missing key.
  if (!value.is_object() || !value.contains("name") || !value["name"].is_string()) {
    return Fail(error, "clip without a \"name\"");
  }
  clip.name = value["name"].get<std::string>();
  // An absent key is a success that keeps the clip's default, 1 for both length and speed; false
  // means a value of the wrong type.
  const auto number = [&](const char* key, float& out) {
    auto it = value.find(key);
    if (it == value.end()) return true;
    if (!it->is_number()) return false;
    out = it->get<float>();
    return true;
  };
  // A length of 0 is accepted: NormalizedTime reports such a clip as finished at once, and Advance
  // does not loop it.
  if (!number("length", clip.length) || !number("speed", clip.speed) || clip.length < 0) {
    return Fail(error, "clip \"" + clip.name + "\": \"length\" or \"speed\" is not a number of seconds");
  }
  if (auto loop = value.find("loop"); loop != value.end()) {
    if (!loop->is_boolean()) return Fail(error, "clip \"" + clip.name + "\": \"loop\" is not true or false");
    clip.loop = loop->get<bool>();
  }
  for (const json& track : value.value("tracks", json::array())) {
    clip.tracks.emplace_back();
    // The clip's name goes in front of the inner fault, giving for example: clip "Roll": track has
    // no "curve".
    if (!ReadTrack(track, clip.tracks.back(), error)) return Fail(error, "clip \"" + clip.name + "\": " + error);
  }
  for (const json& event : value.value("events", json::array())) {
    if (!event.is_object() || !event.value("time", json()).is_number() || !event.value("name", json()).is_string()) {
      return Fail(error, "clip \"" + clip.name + "\": event is not {\"time\", \"name\"}");
    }
    // Times are seconds within the clip; Animator::Advance brings those from 0 up to the clip's
    // length due.
    clip.events.push_back({event["time"].get<float>(), event["name"].get<std::string>()});
  }
  // FireEvents walks the list as stored, so time order is set here. The stable sort keeps the
  // written order for equal times: two events at 0.6 fire in the order they appear in the JSON.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return true;
}

bool ReadTransition(const json& value, const AnimatorController& controller, AnimatorTransition& transition,
                    std::string& error) {
  if (!value.is_object() || !value.value("from", json()).is_string() || !value.value("to", json()).is_string()) {
    return Fail(error, "transition without \"from\" and \"to\" states");
  }
  transition.from = value["from"].get<std::string>();
  transition.to = value["to"].get<std::string>();
  const std::string name = "transition " + transition.from + " -> " + transition.to + ": ";
  // Needs the clips to have been read already. The "*" wildcard is accepted as a source, while the
  // target has to name a clip, since Advance dereferences what FindClip returns for it.
  if ((transition.from != "*" && !controller.FindClip(transition.from)) || !controller.FindClip(transition.to)) {
    return Fail(error, name + "no such state");
  }
  if (auto exit = value.find("exitTime"); exit != value.end()) {
    if (!exit->is_number()) return Fail(error, name + "\"exitTime\" is not a number");
    transition.exitTime = exit->get<float>();
  }
  for (const json& entry : value.value("conditions", json::array())) {
    AnimatorCondition condition;
    if (!entry.is_object() || !entry.value("parameter", json()).is_string()) {
      return Fail(error, name + "condition without a \"parameter\"");
    }
    condition.parameter = entry["parameter"].get<std::string>();
    auto type = controller.parameters.find(condition.parameter);
    if (type == controller.parameters.end()) return Fail(error, name + "no parameter \"" + condition.parameter + "\"");
    // An omitted mode means "true", so naming the parameter is enough for a bool or trigger. On an
    // int or float the same default is refused by the check below.
    const std::optional<ConditionMode> mode = Word(entry.value("mode", json("true")), kModes);
    if (!mode) return Fail(error, name + "condition \"mode\" is not one of true|false|equals|notEquals|greater|less");
    condition.mode = *mode;
    const bool flag = type->second == ParameterType::Bool || type->second == ParameterType::Trigger;
    const bool test = condition.mode == ConditionMode::True || condition.mode == ConditionMode::False;
    // Both must be flag-like or both numeric: "greater" on a bool is refused, and so is "true" on
    // an int.
    if (flag != test) return Fail(error, name + "condition mode does not fit parameter \"" + condition.parameter + "\"");
    // A "value" written beside "true" or "false" is not read, and the condition keeps 0.
    if (!test) {
      if (!entry.value("value", json()).is_number()) return Fail(error, name + "condition without a number \"value\"");
      condition.value = entry["value"].get<float>();
    }
    transition.conditions.push_back(std::move(condition));
  }
  // An empty condition list counts as met, so without an exit time such a transition would fire as
  // soon as its source state was tested.
  if (transition.conditions.empty() && !transition.exitTime) {
    return Fail(error, name + "neither conditions nor an exit time");
  }
  return true;
}

bool ReadController(const json& properties, AnimatorController& controller, std::string& error) {
  if (!properties.is_object()) return Fail(error, "animator is not an object");
  if (auto parameters = properties.find("parameters"); parameters != properties.end()) {
    if (!parameters->is_object()) return Fail(error, "\"parameters\" is not an object");
    for (const auto& [name, type] : parameters->items()) {
      const std::optional<ParameterType> parsed = Word(type, kParameterTypes);
      if (!parsed) return Fail(error, "parameter \"" + name + "\" is not bool|int|float|trigger");
      controller.parameters.emplace(name, *parsed);
    }
  }
  const json clips = properties.value("clips", json::array());
  // An absent "clips" key becomes an empty array and is refused here, which also guarantees the
  // first clip used for the default state.
  if (!clips.is_array() || clips.empty()) return Fail(error, "animator has no \"clips\"");
  for (const json& clip : clips) {
    // Growing the vector may move clips already read, so no pointer to one is kept here; the
    // default state and the transitions refer to clips by name.
    controller.clips.emplace_back();
    if (!ReadClip(clip, controller.clips.back(), error)) return false;
  }
  // The first clip is the fallback, replaced below when "defaultState" names another.
  controller.defaultState = controller.clips.front().name;
  if (auto state = properties.find("defaultState"); state != properties.end()) {
    if (!state->is_string() || !controller.FindClip(state->get<std::string>())) {
      return Fail(error, "\"defaultState\" names no clip");
    }
    controller.defaultState = state->get<std::string>();
  }
  if (auto unscaled = properties.find("updateUnscaled"); unscaled != properties.end()) {
    if (!unscaled->is_boolean()) return Fail(error, "\"updateUnscaled\" is not true or false");
    controller.updateUnscaled = unscaled->get<bool>();
  }
  // Transitions are optional: without them the animator stays in its state until Play or
  // SetController is called.
  const json transitions = properties.value("transitions", json::array());
  if (!transitions.is_array()) return Fail(error, "\"transitions\" is not an array");
  for (const json& transition : transitions) {
    controller.transitions.emplace_back();
    // The controller being filled is passed along as well, so that state and parameter names can
    // be checked against what it holds so far.
    if (!ReadTransition(transition, controller, controller.transitions.back(), error)) return false;
  }
  return true;
}

}  // namespace

// The result is handed out as const, so animators can share it while keeping their parameter
// values and clip time to themselves.
std::shared_ptr<const AnimatorController> ReadAnimatorController(const json& properties, std::string& error) {
  auto controller = std::make_shared<AnimatorController>();
  if (!ReadController(properties, *controller, error)) return nullptr;
  return controller;
}

}  // namespace engine
