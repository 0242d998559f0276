/*
 * Checks tweens, their easing curves and sequences by stepping a scene through frames of fixed
 * length and reading node values after each step. Most tests start a tween on a node, advance time
 * with Frames, and compare both the value and the handle's IsActive state. The expected numbers
 * follow from quarter-second frames: a one-second linear move to 100 shows 25, 50, 75 and 100. The
 * tests also cover how tweens end early, through Kill, a destroyed target or a callback, and how a
 * routine waits for one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"
#include "engine/tween/easing.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

// Provides a current scene, which float tweens need because they take no node, and one node to
// animate.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::SetCurrent(&scene);
    node = scene.Root().CreateChild("node");
  }
  // Quarter-second frames add up exactly, so ends fall on a frame.
  void Frames(int count, float dt = 0.25f) {
    for (int i = 0; i < count; ++i) scene.Tick(dt);
  }
  // Reads the fixture's own node; tests that animate a second node read its rect directly.
  float X() const { return node->rect.anchoredPosition.x; }

  Scene scene;
  Node* node = nullptr;
};

// Checks the ends for exact equality, since a tween must land on its end value. Progress outside 0
// to 1 is clamped, and names are matched with case, so "outquad" finds nothing.
TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(ease)));
    EXPECT_EQ(EaseValue(ease, 0), 0.0f);
    EXPECT_EQ(EaseValue(ease, 1), 1.0f);
    EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
    EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
  }
  EXPECT_EQ(EaseFromName("outquad"), std::nullopt);
}

TEST(EasingTest, ShapesInBetween) {
  struct Case {
    Ease ease;
    float t, expected;
  } const cases[] = {
      {Ease::Linear, 0.3f, 0.3f},     {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutSine, 0.5f, 0.5f},  {Ease::InExpo, 0.5f, 0.03125f},  {Ease::OutBounce, 1 / 2.75f, 1.0f},
      {Ease::InOutBounce, 0.5f, 0.5f}, {Ease::InOutElastic, 0.5f, 0.5f}, {Ease::InOutBack, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)));
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);     // pulls back before it goes
  EXPECT_GT(EaseValue(Ease::OutBack, 0.6f), 1.0f);    // overshoots before it settles
  EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
}

// The end values, such as 100.3 and -7.1, have no exact float form, yet they are compared with ==.
// The last frame therefore has to leave precisely the requested value, without any interpolation
// error. A rotation to -360 must also stay -360 and not wrap round to 0.
TEST_F(TweenTest, EachKindEndsExactlyOnItsEndValueAtItsDuration) {
  float alpha = 1;
  struct Case {
    const char* label;
    std::function<Tween()> start;
    std::function<bool()> atEnd;
  } const cases[] = {
      {"move", [&] { return TweenMove(*node, {100.3f, -7.1f, 0}, 1); },
       [&] { return node->WorldPosition() == Vec3{100.3f, -7.1f, 0}; }},
      {"local move", [&] { return TweenLocalMove(*node, {0.1f, 0.7f, 0}, 1); },
       [&] { return node->LocalPosition() == Vec3{0.1f, 0.7f, 0}; }},
      {"local x", [&] { return TweenLocalMoveX(*node, -333.3f, 1); }, [&] { return X() == -333.3f; }},
      {"scale", [&] { return TweenScale(*node, {0.8f, 0.8f, 1}, 1); },
       [&] { return node->LocalScale() == Vec3{0.8f, 0.8f, 1}; }},
      {"rotate", [&] { return TweenRotate(*node, -360, 1); }, [&] { return node->rect.rotation == -360; }},
      {"float", [&] { return TweenFloat([&] { return alpha; }, [&](float a) { alpha = a; }, 0.3f, 1); },
       [&] { return alpha == 0.3f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Undoes the previous case and moves each property away from its end value, so that atEnd
    // cannot be true before the tween has done its work.
    node->rect = RectTransform{};
    node->SetLocalPosition({3.3f, 1.1f, 0});
    node->rect.rotation = 10;
    alpha = 1;
    Tween tween = c.start();
    tween.SetEase(Ease::InOutSine);
    // Three frames reach 0.75 s of a one-second tween; the fourth must both finish it and set the
    // end value.
    Frames(3);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(c.atEnd());
    Frames(1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(c.atEnd());
  }
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  node->rect.rotation = 30;
  // The offset is added to the start: halfway is 30 - 180 = -150, and the end is 30 - 360 = -330.
  TweenRotate(*node, -360, 1).SetRelative().SetEase(Ease::Linear);
  Frames(2);
  EXPECT_FLOAT_EQ(node->rect.rotation, -150);
  Frames(2);
  EXPECT_EQ(node->rect.rotation, -330);
}

TEST_F(TweenTest, LoopsRestartOrRunBackAndCountTowardsTheEnd) {
  struct Case {
    LoopType type;
    int loops;
    // Each list runs one frame past the end, to show that the value then rests. Two restarting
    // loops finish on 100, two yoyo loops finish back on 0, and three yoyo loops finish on 100
    // again.
    std::vector<float> samples;  // x after each quarter second
  } const cases[] = {
      {LoopType::Restart, 2, {25, 50, 75, 0, 25, 50, 75, 100, 100}},
      {LoopType::Yoyo, 2, {25, 50, 75, 100, 75, 50, 25, 0, 0}},
      {LoopType::Yoyo, 3, {25, 50, 75, 100, 75, 50, 25, 0, 25, 50, 75, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.type == LoopType::Yoyo ? "yoyo " : "restart ") << c.loops);
    node->SetLocalPosition({});
    int completions = 0;
    Tween tween = TweenLocalMoveX(*node, 100, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
      ++completions;
    });
    std::vector<float> seen;
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
      Frames(1);
      seen.push_back(X());
    }
    // The end of a restarting loop shows the start again: a loop boundary is the next loop's start.
    EXPECT_EQ(seen, c.samples);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteOnTheirEndValue) {
  int completions = 0;
  Tween tween = TweenLocalMoveX(*node, 100, 1).SetLoops(-1).OnComplete([&] { ++completions; });
  // Ten seconds, or ten full loops, without a completion call: the end of a loop is not the end of
  // the tween.
  Frames(40);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(completions, 0);
  // An endless tween has no last loop, so completing it jumps to the end value of 100 and calls
  // OnComplete once.
  tween.Kill(true);
  EXPECT_EQ(X(), 100);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DelayWaitsAndStartValuesAreReadWhenItEnds) {
  Tween tween = TweenLocalMoveX(*node, 100, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(1);
  node->rect.anchoredPosition.x = 60;  // moved while the tween waits: it starts from here
  // The delay ends exactly on this frame, so the node has not moved yet. From 60, half of the
  // one-second move then gives 60 + 40 / 2 = 80.
  Frames(1);
  EXPECT_EQ(X(), 60);
  Frames(2);
  EXPECT_FLOAT_EQ(X(), 80);
  EXPECT_TRUE(tween.IsActive());
  Frames(2);
  EXPECT_EQ(X(), 100);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, OnCompleteRunsOnceAndKillOnlyCompletesWhenAsked) {
  int completions = 0;
  Tween done = TweenLocalMoveX(*node, 100, 0.5f).OnComplete([&] { ++completions; });
  Frames(6);
  done.Kill(true);  // already over: nothing more happens
  EXPECT_EQ(completions, 1);

  Node* other = scene.Root().CreateChild("other");
  int killedCalls = 0;
  Tween plain = TweenLocalMoveX(*other, 100, 1).SetEase(Ease::Linear).OnComplete([&] { ++killedCalls; });
  Frames(1);
  // A plain kill leaves the value where the last frame put it, 25 after a quarter of the move, and
  // does not call OnComplete.
  plain.Kill();
  Frames(8);
  EXPECT_EQ(other->rect.anchoredPosition.x, 25);
  EXPECT_EQ(killedCalls, 0);

  Tween completed = TweenLocalMoveX(*other, -50, 1).OnComplete([&] { ++killedCalls; });
  Frames(1);
  // Asked to complete, the kill applies the end value and runs the callback right away, with no
  // further frame.
  completed.Kill(true);
  EXPECT_EQ(other->rect.anchoredPosition.x, -50);
  EXPECT_EQ(killedCalls, 1);
  EXPECT_FALSE(completed.IsActive());
  EXPECT_EQ(TweenManager::Of(scene).ActiveCount(), 0u);
}

// Destroying a parent also ends the tweens on its child, without calling OnComplete. KillTweensOf
// stops both the move and the endless punch on one node, and their handles read inactive at once,
// before another frame runs.
TEST_F(TweenTest, TweensDieWithTheirTargetAndKillTweensOfReachesOnlyThatNode) {
  Node* doomed = scene.Root().CreateChild("doomed");
  Node* child = doomed->CreateChild("child");
  int calls = 0;
  Tween onChild = TweenScale(*child, {2, 2, 1}, 1).OnComplete([&] { ++calls; });
  Tween onSurvivor = TweenLocalMoveX(*node, 100, 1);
  Tween shake = TweenPunchRotation(*node, {0, 0, 30}, 2, 3, 1).SetLoops(-1);
  Frames(1);
  doomed->Destroy();
  Frames(1);
  EXPECT_FALSE(onChild.IsActive());
  EXPECT_TRUE(onSurvivor.IsActive());
  KillTweensOf(*node);
  EXPECT_FALSE(onSurvivor.IsActive());
  EXPECT_FALSE(shake.IsActive());
  Frames(8);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, FloatTweenWithTargetDiesWithIt) {
  Node* image = scene.Root().CreateChild("image");
  float* alpha = new float(0);
  // A float tween knows just its getter and setter, so SetTarget is what ties its life to a node.
  // Without it the setter would go on writing to alpha after the image is gone.
  Tween fade = TweenFloat([alpha] { return *alpha; }, [alpha](float a) { *alpha = a; }, 1, 1).SetTarget(*image);
  Frames(1);
  image->Destroy();
  Frames(1);
  EXPECT_FALSE(fade.IsActive());
  delete alpha;  // a live setter would now write to freed memory
  Frames(4);
}

TEST_F(TweenTest, FloatTweenWithoutSceneIsRefusedAndLogged) {
  // Takes away the scene that SetUp made current. The refused tween comes back as an empty handle
  // and not as an exception.
  Scene::SetCurrent(nullptr);
  LogCapture log;
  float value = 0;
  Tween tween = TweenFloat([&] { return value; }, [&](float v) { value = v; }, 1, 1);
  EXPECT_FALSE(tween.IsActive());
  tween.SetEase(Ease::Linear).SetLoops(2).Kill(true);  // an empty handle ignores everything
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween Error : no current scene."));
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleUnscaledOnesDoNot) {
  Node* other = scene.Root().CreateChild("other");
  Tween scaled = TweenLocalMoveX(*node, 100, 1).SetEase(Ease::Linear);
  Tween unscaled = TweenLocalMoveX(*other, 100, 1).SetEase(Ease::Linear).SetUpdateUnscaled();
  // At half speed two frames give the scaled tween 0.25 s and the unscaled one 0.5 s, hence 25
  // against 50. The unscaled tween ends after four frames, the scaled one after eight.
  Time::SetTimeScale(0.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(X(), 25);
  EXPECT_FLOAT_EQ(other->rect.anchoredPosition.x, 50);
  Frames(2);
  EXPECT_FALSE(unscaled.IsActive());
  EXPECT_TRUE(scaled.IsActive());
  Frames(4);
  EXPECT_FALSE(scaled.IsActive());
  EXPECT_EQ(X(), 100);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
  Node* other = scene.Root().CreateChild("other");
  Tween victim = TweenScale(*other, {3, 3, 1}, 10);
  Tween follow;
  // The lambda refers to first by reference while first is still being initialised. That works
  // because the callback runs in a later frame, when the handle has been assigned.
  Tween first = TweenLocalMoveX(*node, 100, 0.5f).OnComplete([&] {
    victim.Kill();
    follow = TweenLocalMoveX(*node, 0, 0.5f).SetEase(Ease::Linear);
    first.Kill(true);  // itself, from its own callback
  });
  Frames(2);
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(victim.IsActive());
  // The follow-up move is started inside this frame but does not advance in it, so the node still
  // stands at 100. The next frame takes it halfway back, to 50.
  EXPECT_EQ(X(), 100);
  Frames(1);
  EXPECT_FLOAT_EQ(X(), 50);
  Frames(1);
  EXPECT_EQ(X(), 0);
  EXPECT_FALSE(follow.IsActive());
}

// Both references have to stay valid until the routine finishes, because it uses trace after the
// wait.
Routine AwaitTween(Node& node, std::vector<std::string>& trace) {
  co_await TweenLocalMoveX(node, 10, 0.5f);
  trace.push_back("moved");
}

TEST_F(TweenTest, ARoutineCanAwaitATween) {
  struct Owner : Component {};
  std::vector<std::string> trace;
  node->AddComponent<Owner>()->StartRoutine(AwaitTween(*node, trace));
  Frames(2);  // the tween ends in the second frame's tween phase, after the routines ran
  EXPECT_TRUE(trace.empty());
  // The routine notices the finished tween when routines run again, one frame after the tween
  // ended.
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"moved"}));
  EXPECT_EQ(X(), 10);
}

TEST_F(TweenTest, PunchRotationSwingsBothWaysShrinksAndComesBackToRest) {
  node->rect.rotation = 5;
  Tween punch = TweenPunchRotation(*node, {0, 0, 30}, 2, 3, 1).SetEase(Ease::Linear);
  float high = 5, low = 5;
  // 199 steps of 0.01 s stop just short of the two-second duration. The larger step after the loop
  // passes the end clearly, whatever rounding has built up.
  for (int i = 0; i < 199; ++i) {
    scene.Tick(0.01f);
    high = std::max(high, node->rect.rotation);
    low = std::min(low, node->rect.rotation);
  }
  EXPECT_GT(high, 5 + 25);  // the first swing peaks at the punch, between two samples
  EXPECT_LE(high, 5 + 30);
  // The swing to the other side has to be smaller than the first: it goes more than 15 degrees
  // below the rest angle of 5 but stays short of 30.
  EXPECT_LT(low, 5 - 15);
  EXPECT_GT(low, 5 - 30);
  scene.Tick(0.02f);
  EXPECT_FALSE(punch.IsActive());
  EXPECT_EQ(node->rect.rotation, 5);
}

TEST_F(TweenTest, SequenceLaysOutAppendJoinInsertIntervalsAndCallbacks) {
  Node* other = scene.Root().CreateChild("other");
  std::vector<std::string> trace;
  const auto mark = [&](std::string what) {
    return [&trace, what] { trace.push_back(what + "@" + std::to_string(Time::Seconds())); };
  };
  Sequence sequence = Sequence::Create(scene);
  // The calls build a timeline. Append places a part at the current end, Join starts it together
  // with the part appended before, and InsertCallback takes an absolute time, so "inserted" fires
  // at 0.5 s although it was added last.
  sequence.AppendCallback(mark("start"))
      .Append(TweenLocalMoveX(*node, 100, 1).SetEase(Ease::Linear))  // 0 - 1
      .Join(TweenLocalMoveX(*other, 50, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f))  // 0.25 - 0.75
      .AppendInterval(0.5f)                                                           // 1 - 1.5
      .AppendCallback(mark("interval"))
      .Append(TweenLocalMoveX(*node, 0, 0.5f).SetEase(Ease::Linear))  // 1.5 - 2
      .InsertCallback(0.5f, mark("inserted"));
  sequence.OnComplete(mark("complete"));
  // One second of move, half a second of interval and half a second of the move back. The joined
  // part ends at 0.75 s, so it adds nothing.
  EXPECT_EQ(sequence.Duration(), 2);
  Frames(1);
  EXPECT_EQ(X(), 25);
  // The joined move's own delay is just over at 0.25 s, so it has not moved yet; one frame later
  // it is halfway, at 25.
  EXPECT_EQ(other->rect.anchoredPosition.x, 0);
  Frames(1);
  EXPECT_EQ(other->rect.anchoredPosition.x, 25);
  Frames(4);
  EXPECT_EQ(X(), 100);
  EXPECT_EQ(other->rect.anchoredPosition.x, 50);
  EXPECT_TRUE(sequence.IsActive());
  Frames(1);
  EXPECT_EQ(X(), 50);
  Frames(1);
  EXPECT_EQ(X(), 0);
  EXPECT_FALSE(sequence.IsActive());
  // Callbacks fire in the frame that reaches their time, so "start", placed at 0, is recorded at
  // the end of the first frame, 0.25 s.
  EXPECT_EQ(trace, (std::vector<std::string>{"start@0.250000", "inserted@0.500000", "interval@1.500000",
                                             "complete@2.000000"}));
}

TEST_F(TweenTest, RestartingSequenceRewindsAndFiresCallbacksEachLoop) {
  int callbacks = 0;
  Sequence sequence = Sequence::Create(scene);
  sequence.Append(TweenLocalMoveX(*node, 100, 0.5f).SetEase(Ease::Linear))
      .Append(TweenScale(*node, {2, 2, 1}, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++callbacks; });
  sequence.SetLoops(2);
  // At 0.75 s the first part is over and holds 100, while the scale is halfway from 1 to 2.
  Frames(3);
  EXPECT_EQ(X(), 100);
  EXPECT_FLOAT_EQ(node->LocalScale().x, 1.5f);
  Frames(1);
  // The second loop begins: the callback at the end of the first has run, both parts are rewound.
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(X(), 0);
  EXPECT_EQ(node->LocalScale(), (Vec3{1, 1, 1}));
  Frames(1);
  EXPECT_FLOAT_EQ(X(), 50);
  // Three more frames bring the total to two seconds, the end of the second and last loop, so the
  // values now stay at their end.
  Frames(3);
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(node->LocalScale(), (Vec3{2, 2, 1}));
  EXPECT_FALSE(sequence.IsActive());
}

// Losing the icon removes just its own part: the joined move and the callback still run to the
// end. Losing overlay, the target of the whole second sequence, stops that sequence before its
// callback at one second, so arrivals stays at 1.
TEST_F(TweenTest, SequencePartsDropOutWithTheirTargetAndSequencesWithTheirs) {
  Node* icon = scene.Root().CreateChild("icon");
  Node* overlay = scene.Root().CreateChild("overlay");
  int arrivals = 0;
  Sequence fly = Sequence::Create(scene).SetTarget(*overlay);
  fly.Append(TweenLocalMoveX(*icon, 100, 0.5f)).Join(TweenLocalMoveX(*node, 100, 0.5f)).AppendCallback([&] {
    ++arrivals;
  });
  Frames(1);
  icon->Destroy();
  Frames(2);
  EXPECT_EQ(X(), 100);
  EXPECT_EQ(arrivals, 1);

  Sequence second = Sequence::Create(scene).SetTarget(*overlay);
  second.AppendInterval(1).AppendCallback([&] { ++arrivals; });
  Frames(1);
  overlay->Destroy();
  Frames(4);
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(arrivals, 1);
}

}  // namespace
}  // namespace engine
