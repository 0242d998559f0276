/*
 * Checks the animation side of the engine from the bottom up: curves as plain values, then
 * animators and particle effects living on nodes of a scene. The component tests mostly build a
 * node from JSON through the template loader, then advance the scene in fixed frames and compare
 * state, events, widget values or particle counts at exact times. Component types have to be
 * registered before a template names them, so the fixture does that before each test body. Faulty
 * descriptions must yield a null node and a log line naming the culprit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/render/recording_canvas.h"
#include "engine/res/template.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"
#include "engine/time/random.h"
#include "engine/ui/animation/animation_components.h"
#include "engine/ui/animation/animator.h"
#include "engine/ui/animation/curve.h"
#include "engine/ui/animation/particle_effect.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

using nlohmann::json;

// Linear segments interpolate by the fraction of the gap between two keys: at 0.1, halfway from
// 0.8 to 1.1, the answer is 0.95. Times before the first key or after the last one hold that key's
// value, and a curve without keys evaluates to 0.
TEST(CurveTest, EvaluatesLinearAndSmoothSegmentsAndHoldsOutsideTheKeys) {
  const Curve linear({{0, 0.8f}, {0.2f, 1.1f}, {0.3f, 1}}, CurveMode::Linear);
  const Curve smooth({{0, 0}, {1, 1}});
  // A key is time, value, in-tangent, out-tangent, so this segment leaves with slope 2 and arrives
  // with slope 2. At 0.25 the cubic Hermite sum is 0.140625 * 2 + 0.15625 * 1 - 0.046875 * 2 =
  // 0.34375, against 0.15625 with flat ends.
  const Curve tangents({{0, 0, 0.0f, 2.0f}, {1, 1, 2.0f, 0.0f}});
  struct Case {
    const Curve* curve;
    float time, expected;
  } const cases[] = {
      {&linear, -1, 0.8f},  {&linear, 0, 0.8f},  {&linear, 0.1f, 0.95f}, {&linear, 0.2f, 1.1f},
      {&linear, 0.25f, 1.05f}, {&linear, 0.3f, 1}, {&linear, 7, 1},
      {&smooth, 0.5f, 0.5f}, {&smooth, 0.25f, 0.15625f},  // flat ends: a smoothstep
      {&tangents, 0.5f, 0.5f}, {&tangents, 0.25f, 0.34375f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-5f) << c.time;
  EXPECT_EQ(linear.EndTime(), 0.3f);
  EXPECT_EQ(Curve().Evaluate(3), 0);
}

TEST(CurveTest, SmoothInteriorKeysTakeTheirNeighboursSlope) {
  // Evenly rising keys: the smooth curve is the straight line through them.
  const Curve curve({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  EXPECT_NEAR(curve.Evaluate(1.5f), 1.5f, 1e-5f);
  // This is the telling point. With flat interior keys the middle of the segment would still give
  // 1.5, but a quarter of the way in would give 1.15625 instead of 1.25.
  EXPECT_NEAR(curve.Evaluate(1.25f), 1.25f, 1e-5f);
}

// Tangents are optional in a key, and leaving them out differs from writing zero: the four-number
// key reads back an out-tangent of 0, while the two-number key has no in-tangent at all.
// Serialising must keep that difference, so the JSON is compared after a second pass through the
// parser.
TEST(CurveTest, JsonRoundTripAndFaults) {
  std::string error;
  const json text = json::parse(R"({"mode": "linear", "keys": [[0, 0.8], [0.2, 1.1, 0, 0], [0.3, 1]]})");
  std::optional<Curve> curve = Curve::FromJson(text, error);
  ASSERT_TRUE(curve) << error;
  ASSERT_EQ(curve->Keys().size(), 3u);
  EXPECT_EQ(curve->Keys()[1].outTangent, 0.0f);
  EXPECT_FALSE(curve->Keys()[2].inTangent);
  std::optional<Curve> again = Curve::FromJson(curve->ToJson(), error);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->ToJson(), curve->ToJson());
  EXPECT_EQ(again->Mode(), CurveMode::Linear);
  struct Fault {
    const char* text;
    const char* error;
  } const faults[] = {
      {R"({"keys": [[1, 0], [0, 1]]})", "curve keys are not in time order"},
      {R"({"keys": [[0, "a"]]})", "curve key is not [time, value] or [time, value, inTangent, outTangent]"},
      {R"({"mode": "cubic", "keys": []})", "curve mode is not \"linear\" or \"smooth\""},
      {R"({"mode": "linear"})", "curve has no \"keys\" array"},
  };
  for (const Fault& f : faults) {
    // Emptied for each row so that a message left by the row before cannot satisfy the comparison.
    error.clear();
    EXPECT_FALSE(Curve::FromJson(json::parse(f.text), error));
    EXPECT_EQ(error, f.error);
  }
}

// Owns the scene the nodes live in. A fixed random seed makes ranges such as a burst of 4 to 6
// particles repeatable from run to run.
class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::Seed(7);
    RegisterAnimationComponents();
  }
  // The default step of 1/8 second is exact in binary, so sums carry no rounding error: four
  // frames make exactly 0.5, and tests can place a check right on a clip's end or an event's time.
  void Frames(int count, float dt = 0.125f) {
    for (int i = 0; i < count; ++i) scene.Tick(dt);
  }
  Scene scene;
};

// The die: idle until "RollStart", a roll clip that ends with "RollEnd", back to idle at its end.
constexpr const char* kDie = R"({
  "type": "Animator",
  "parameters": { "RollStart": "bool", "Hit": "trigger", "Face": "int" },
  "clips": [
    { "name": "Idle", "length": 1, "loop": true },
    { "name": "Roll", "length": 0.5,
      "tracks": [ { "path": "Face", "property": "rotation", "curve": { "mode": "linear", "keys": [[0, 0], [0.5, 720]] } } ],
      "events": [ { "time": 0.5, "name": "RollEnd" }, { "time": 0, "name": "RollBegin" } ] },
    { "name": "Shake", "length": 0.25 }
  ],
  "transitions": [
    { "from": "Idle", "to": "Roll", "conditions": [ { "parameter": "RollStart", "mode": "true" } ] },
    { "from": "Roll", "to": "Idle", "exitTime": 1 },
    { "from": "*", "to": "Shake", "conditions": [ { "parameter": "Hit", "mode": "true" },
                                                  { "parameter": "Face", "mode": "greater", "value": 2 } ] },
    { "from": "Shake", "to": "Idle", "exitTime": 1 }
  ]
})";

// The child must be called "Face" because the roll clip's rotation track finds its target by that
// path. The node hangs under the scene root, so the scene's ticks drive its animator.
Node* BuildDie(Scene& scene) {
  json description = {{"name", "Dice"},
                      {"components", json::array({json::parse(kDie)})},
                      {"children", json::array({{{"name", "Face"}}})}};
  return Template::InstantiateJson(description, scene.Root(), "die");
}

// The flag is seen at the start of a frame and the same frame already advances the roll: 0.125 of
// 0.5 seconds along a 0 to 720 degree line gives 180. Three more frames reach 0.5, the full 720
// and the end event. The clip lists "RollEnd" before "RollBegin", yet they must arrive in time
// order.
TEST_F(AnimationTest, FlagStartsTheRollAndItsEndEventComesOncePerRoll) {
  Node* die = BuildDie(scene);
  ASSERT_NE(die, nullptr);
  auto* animator = die->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  // The listeners hold this local by reference while the animator lives on in the fixture's scene,
  // so no frame may run once the test body has returned.
  std::vector<std::string> events;
  // As the dice board does: clear the flag and switch the animator off when the roll ends.
  animator->AddEventListener("RollEnd", [&] {
    events.push_back("RollEnd@" + std::to_string(animator->StateTime()));
    animator->SetBool("RollStart", false);
    // Switching off inside the callback has to take effect before the exit-time transition does,
    // otherwise the state would go on to "Idle" and the pose checks below would not hold.
    animator->SetEnabled(false);
  });
  animator->AddEventListener("RollBegin", [&] { events.push_back("RollBegin"); });
  Frames(3);
  EXPECT_EQ(animator->CurrentState(), "Idle");

  // The second round begins with the animator still resting in the finished "Roll" state. Enabling
  // it and raising the flag must give a fresh roll from 0 degrees with both events again, not a
  // continuation of the old one.
  for (int roll = 0; roll < 2; ++roll) {
    SCOPED_TRACE(roll);
    events.clear();
    animator->SetEnabled(true);
    animator->SetBool("RollStart", true);
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Roll");
    EXPECT_FLOAT_EQ(die->Find("Face")->rect.rotation, 180);
    Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"RollBegin", "RollEnd@0.500000"}));
    EXPECT_EQ(die->Find("Face")->rect.rotation, 720);
    Frames(4);  // switched off: holds the last pose, no more events
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(animator->CurrentState(), "Roll");
  }
}

// A trigger stays set while another condition of its transition fails, and is cleared only when
// the transition is taken. Here "Hit" waits one frame until "Face" passes 2, then "Shake" is
// entered from whichever state is current. "Face" stays at 3 afterwards, so a trigger left set
// would start the shake again.
TEST_F(AnimationTest, TriggersAreUsedUpAndAnyStateTransitionsNeedEveryCondition) {
  Node* die = BuildDie(scene);
  auto* animator = die->GetComponent<Animator>();
  animator->SetTrigger("Hit");
  Frames(1);
  EXPECT_EQ(animator->CurrentState(), "Idle");  // Face is not above 2 yet
  animator->SetInteger("Face", 3);
  Frames(1);
  EXPECT_EQ(animator->CurrentState(), "Shake");
  EXPECT_FALSE(animator->GetBool("Hit"));
  Frames(2);
  Frames(1);
  EXPECT_EQ(animator->CurrentState(), "Idle");  // the trigger was used: no second shake

  LogCapture log;
  // Setting a parameter the controller doesn't declare is reported as a warning and is not fatal.
  animator->SetBool("FaceLeft", true);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator Error : parameter \"FaceLeft\" does not exist."));
}

// Builds the controller in code instead of JSON. The track without a path acts on the animator's
// own node, the other on the child "Shadow". At 0.125 alpha is 0.125 / 0.5 = 0.25 and the first
// frame shows; at 0.375 the key at 0.25 has passed, so the second one does.
TEST_F(AnimationTest, SpriteFramesAndAlphaTracksSetTheWidgets) {
  auto frame = [](const char* name) { return std::make_shared<const Sprite>(Sprite{name, {}, {10, 10}}); };
  auto controller = std::make_shared<AnimatorController>();
  AnimationClip clip;
  clip.name = "Flap";
  clip.length = 0.5f;
  clip.loop = true;
  AnimationTrack sprites;
  sprites.property = AnimatedProperty::Sprite;
  sprites.frames = {{0, frame("Bee_fly1")}, {0.25f, frame("Bee_fly2")}};
  AnimationTrack alpha;
  alpha.path = "Shadow";
  alpha.property = AnimatedProperty::Alpha;
  alpha.curve = Curve({{0, 0}, {0.5f, 1}}, CurveMode::Linear);
  clip.tracks = {sprites, alpha};
  controller->clips.push_back(clip);
  controller->defaultState = "Flap";

  Node* bee = scene.Root().CreateChild("Bee");
  auto* image = bee->AddComponent<Image>();
  auto* shadow = bee->CreateChild("Shadow")->AddComponent<Group>();
  auto* animator = bee->AddComponent<Animator>();
  animator->SetController(controller);
  Frames(1);
  EXPECT_EQ(image->sprite->name, "Bee_fly1");
  EXPECT_FLOAT_EQ(shadow->alpha, 0.25f);
  Frames(2);
  EXPECT_EQ(image->sprite->name, "Bee_fly2");
  Frames(1);  // 0.5: the loop wraps to its start
  EXPECT_EQ(image->sprite->name, "Bee_fly1");
  EXPECT_FLOAT_EQ(shadow->alpha, 0);
  // Normalised time is not wrapped with the loop: after one full pass it reads 1 although the pose
  // is back at its start.
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1);
}

// Each row breaks one rule of the controller description, and one bad component makes the whole
// template fail.
TEST_F(AnimationTest, ControllerFaultsFailTheTemplate) {
  struct Fault {
    const char* properties;
    const char* error;
  } const faults[] = {
      {R"({"clips": []})", "animator has no \"clips\""},
      {R"({"clips": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
       "transition A -> B: no such state"},
      {R"({"parameters": {"On": "bool"}, "clips": [{"name": "A"}, {"name": "B"}],
           "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "On", "mode": "greater", "value": 1}]}]})",
       "transition A -> B: condition mode does not fit parameter \"On\""},
      {R"({"clips": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
       "transition A -> B: neither conditions nor an exit time"},
      {R"({"clips": [{"name": "A", "tracks": [{"property": "colour", "curve": {"keys": []}}]}]})",
       "clip \"A\": track \"property\" is not one of x|y|scaleX|scaleY|scale|rotation|alpha|sprite"},
  };
  for (const Fault& f : faults) {
    json component = json::parse(f.properties);
    component["type"] = "Animator";
    // A new capture per row keeps the count at exactly one line, which also shows that a fault is
    // not reported twice.
    LogCapture log;
    EXPECT_EQ(Template::InstantiateJson({{"name", "Die"}, {"components", {component}}}, scene.Root(), "die"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, std::string("Load Template Error : die: component \"Animator\": ") + f.error +
                                       " at Die");
  }
}

// Gives null when the template is refused, so callers assert on the result before using it. The
// type is added here to keep the JSON in the tests down to the properties under test.
ParticleEffect* AddEffect(Scene& scene, const char* properties) {
  json component = json::parse(properties);
  component["type"] = "ParticleEffect";
  Node* node = Template::InstantiateJson({{"name", "Confetti"}, {"components", {component}}}, scene.Root(), "fx");
  return node ? node->GetComponent<ParticleEffect>() : nullptr;
}

// Loading alone doesn't start an effect. After Play, 30 particles come at once and 4 to 6 more at
// 0.25, hence 34 to 36 at 0.375. At 0.5 the first burst reaches its lifetime and at most 6 remain.
// At 1.0 the duration is over and the last particle is dead, so the effect stops playing by
// itself.
TEST_F(AnimationTest, BurstsEmitTheirCountsAndParticlesDieAtTheirLifetime) {
  ParticleEffect* effect = AddEffect(scene, R"({"duration": 1, "lifetime": 0.5, "maxParticles": 100,
      "bursts": [{"time": 0, "count": 30}, {"time": 0.25, "count": [4, 6]}], "startSpeed": [200, 400],
      "spread": 90, "gravity": 980})");
  ASSERT_NE(effect, nullptr);
  EXPECT_FALSE(effect->IsPlaying());
  effect->Play();
  Frames(1);
  EXPECT_EQ(effect->ParticleCount(), 30u);
  Frames(2);  // 0.375: the second burst is out, the first still alive
  EXPECT_GE(effect->ParticleCount(), 34u);
  EXPECT_LE(effect->ParticleCount(), 36u);
  Frames(1);  // 0.5: the first burst has lived its half second
  EXPECT_LE(effect->ParticleCount(), 6u);
  for (const Particle& p : effect->Particles()) EXPECT_LT(p.velocity.y, 400);  // gravity pulls down
  Frames(4);
  EXPECT_EQ(effect->ParticleCount(), 0u);
  EXPECT_FALSE(effect->IsPlaying());
}

// One cycle of 0.5 seconds at 20 per second gives 10, plus 2 from the burst. Two cycles make 24
// and the third would pass the cap, so the count holds at 25. The lifetime of 10 seconds keeps
// deaths out of the sums.
TEST_F(AnimationTest, RateLoopsCapAndStop) {
  ParticleEffect* effect = AddEffect(scene, R"({"duration": 0.5, "loop": true, "rateOverTime": 20,
      "lifetime": 10, "maxParticles": 25, "bursts": [{"time": 0, "count": 2}]})");
  ASSERT_NE(effect, nullptr);
  effect->Play();
  Frames(4);  // one cycle: 2 from the burst, 10 from the rate
  EXPECT_EQ(effect->ParticleCount(), 12u);
  Frames(4);  // a second cycle bursts again
  EXPECT_EQ(effect->ParticleCount(), 24u);
  Frames(8);
  EXPECT_EQ(effect->ParticleCount(), 25u);
  effect->Stop();
  EXPECT_TRUE(effect->IsPlaying());  // still particles in the air
  // Unlike the plain call, this one also removes the live particles, so playing ends at once.
  effect->Stop(true, true);
  EXPECT_FALSE(effect->IsPlaying());
}

// Starting the parent starts the effect on its child node too, but drawing the parent paints its
// own 3 particles and not the child's 2. At 0.5 of a lifetime of 1, the colour running from opaque
// to clear has alpha 0.5.
TEST_F(AnimationTest, PlayReachesChildEffectsAndDrawFadesOverLifetime) {
  ParticleEffect* parent = AddEffect(scene, R"({"bursts": [{"time": 0, "count": 3}], "lifetime": 1,
      "startSpeed": 0, "startSize": 10, "colorOverLifetime": ["#ffffffff", "#ffffff00"]})");
  ASSERT_NE(parent, nullptr);
  auto* child = parent->GetNode()->CreateChild("right")->AddComponent<ParticleEffect>();
  // A burst here is a time followed by the least and greatest count; equal bounds make the number
  // certain.
  child->settings.bursts = {{0, 2, 2}};
  parent->Play();
  Frames(4);  // half a second old: half faded
  EXPECT_EQ(child->ParticleCount(), 2u);
  RecordingCanvas canvas;
  parent->Draw(canvas, 1);
  ASSERT_EQ(canvas.Of(CanvasCall::Fill).size(), 3u);
  EXPECT_NEAR(canvas.Of(CanvasCall::Fill)[0]->color.a, 0.5f, 1e-5f);
  EXPECT_EQ(canvas.Of(CanvasCall::Fill)[0]->worldRect.width, 10);
}

TEST_F(AnimationTest, ParticlePropertyFaultsAreNamed) {
  LogCapture log;
  EXPECT_EQ(AddEffect(scene, R"({"lifetime": "long"})"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Load Template Error : fx: component \"ParticleEffect\": \"lifetime\" is "
                                            "not a number or [min, max] at Confetti"));
  // A refused template leaves no half-built node under the root.
  EXPECT_EQ(scene.Root().ChildCount(), 0u);
}

}  // namespace
}  // namespace engine
