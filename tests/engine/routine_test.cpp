/*
 * Ticks a Scene by hand and checks what its routines, components and node tree do on each frame.
 * The routine tests start coroutines through a component, advance frames with the fixture's
 * helper, and read the progress that each coroutine writes through a reference to a variable of
 * the test or fixture. The scene tests check the order of component steps, visibility inherited
 * from ancestors, and rect layout. Much of what is asserted is the exact frame on which something
 * happens, so the number of ticks between checks matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"

namespace engine {
namespace {

class RoutineTest : public ::testing::Test {
 protected:
  // dt is unscaled time: with a time scale of 0.5, 55 frames of 0.02 advance real waits by 1.1 s
  // but scaled waits by 0.55 s.
  void Frames(int count, float dt = 1.0f / 60) {
    for (int i = 0; i < count; ++i) scene.Tick(dt);
  }

  Scene scene;
  std::vector<std::string> trace;
};

// Empty because StartRoutine and the stop calls come from Component; the tests only need something
// for routines to belong to.
struct Owner : Component {};

Routine Steps(std::vector<std::string>& trace) {
  trace.push_back("first");
  co_await NextFrame{};
  trace.push_back("second");
  co_await NextFrame{};
  trace.push_back("third");
}

TEST_F(RoutineTest, FirstStepRunsBeforeStartReturnsThenOneStepPerFrame) {
  auto* owner = scene.Root().CreateChild("n")->AddComponent<Owner>();
  RoutineHandle handle = owner->StartRoutine(Steps(trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(handle.IsRunning());
  Frames(1);
  EXPECT_EQ(trace.back(), "second");
  Frames(1);
  EXPECT_EQ(trace.back(), "third");
  // No wait follows the last push, so the routine ends in the same frame that records "third".
  EXPECT_FALSE(handle.IsRunning());
}

Routine WaitThenMark(float seconds, bool real, bool& done) {
  if (real) {
    co_await WaitRealSeconds{seconds};
  } else {
    co_await WaitSeconds{seconds};
  }
  done = true;
}

TEST_F(RoutineTest, ScaledWaitsFollowTimeScaleRealWaitsDoNot) {
  auto* owner = scene.Root().CreateChild("n")->AddComponent<Owner>();
  bool scaledDone = false, realDone = false;
  // At half speed a 1 s scaled wait takes 2 real seconds, or 100 frames of 0.02, while the real
  // wait takes 50. Checking after 55 and 105 frames keeps float rounding away from both limits.
  Time::SetTimeScale(0.5f);
  owner->StartRoutine(WaitThenMark(1.0f, false, scaledDone));
  owner->StartRoutine(WaitThenMark(1.0f, true, realDone));
  Frames(55, 0.02f);  // 1.1 real seconds, 0.55 scaled
  EXPECT_TRUE(realDone);
  EXPECT_FALSE(scaledDone);
  Frames(50, 0.02f);  // 2.1 real, 1.05 scaled
  EXPECT_TRUE(scaledDone);
}

Routine CountFixedSteps(int& steps) {
  while (true) {
    // The wait comes before the increment, so starting the routine counts nothing; resuming on
    // every frame would give 4 in the test below instead of 2.
    co_await NextFixedStep{};
    ++steps;
  }
}

TEST_F(RoutineTest, FixedStepWaitResumesOnlyOnFramesWithAFixedStep) {
  auto* owner = scene.Root().CreateChild("n")->AddComponent<Owner>();
  int steps = 0;
  owner->StartRoutine(CountFixedSteps(steps));
  Frames(4, 0.01f);  // 0.04 s: two fixed steps of 0.02
  EXPECT_EQ(steps, 2);
}

Routine Child(std::vector<std::string>& trace, bool& release) {
  trace.push_back("child start");
  // Captures release by reference so the test can flip it while the routine is already waiting; a
  // copy would stay false forever.
  co_await WaitUntil([&release] { return release; });
  trace.push_back("child end");
}

Routine Parent(Component& owner, std::vector<std::string>& trace, bool& release) {
  trace.push_back("parent start");
  // StartRoutine runs the child up to its first wait before the parent suspends, which is why both
  // start entries are in the trace before any frame is ticked.
  co_await owner.StartRoutine(Child(trace, release));
  trace.push_back("parent after child");
}

TEST_F(RoutineTest, AwaitingARoutineResumesAfterItEnds) {
  auto* owner = scene.Root().CreateChild("n")->AddComponent<Owner>();
  bool release = false;
  owner->StartRoutine(Parent(*owner, trace, release));
  EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start"}));
  Frames(3);
  EXPECT_EQ(trace.size(), 2u);
  release = true;
  Frames(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child"}));
}

Routine Leaf(int& frameEnded) {
  co_await NextFrame{};
  frameEnded = static_cast<int>(Time::FrameCount());
}

// Depth 3 builds four links above one leaf, all started within the first StartRoutine call. Only
// the outermost link reports its resume frame to the test; inner ones write to the local of the
// link awaiting them, which stays alive in that suspended coroutine.
Routine Link(Component& owner, int depth, int& frameEnded, int& frameResumed) {
  if (depth == 0) {
    co_await owner.StartRoutine(Leaf(frameEnded));
  } else {
    int ignored = 0;
    co_await owner.StartRoutine(Link(owner, depth - 1, frameEnded, ignored));
  }
  frameResumed = static_cast<int>(Time::FrameCount());
}

TEST_F(RoutineTest, AChainOfAwaitingRoutinesEndsInTheFrameItsLastLinkEnds) {
  auto* owner = scene.Root().CreateChild("n")->AddComponent<Owner>();
  int leafEnded = 0, outerResumed = 0;
  owner->StartRoutine(Link(*owner, 3, leafEnded, outerResumed));
  // The leaf ends on frame 1 and all four links must resume in that same frame. If each link cost
  // a frame, the outermost would still be waiting after two ticks and outerResumed would be 0.
  Frames(2);
  EXPECT_EQ(leafEnded, 1);
  EXPECT_EQ(outerResumed, 1) << "each link must not cost a frame";
}

Routine Forever(int& ticks) {
  while (true) {
    // Counts before waiting, so the start itself adds one: after two frames the value is 3.
    ++ticks;
    co_await NextFrame{};
  }
}

TEST_F(RoutineTest, StopByHandleByNameAndWithOwner) {
  Node* node = scene.Root().CreateChild("n");
  auto* owner = node->AddComponent<Owner>();
  int a = 0, b = 0, c = 0;
  RoutineHandle byHandle = owner->StartRoutine(Forever(a));
  owner->StartRoutine(Forever(b), "named");
  owner->StartRoutine(Forever(c));
  Frames(2);
  owner->StopRoutine(byHandle);
  owner->StopRoutine("named");
  Frames(2);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);
  // One at the start plus four frames; stopping the other two routines by handle and by name
  // leaves this unnamed one on the same owner running.
  EXPECT_EQ(c, 5);
  node->Destroy();
  Frames(1);  // destroyed at the end of this frame, after its routine ran once more
  Frames(2);
  EXPECT_EQ(c, 6);
  EXPECT_EQ(RoutineScheduler::Main().RunningCount(), 0u);
}

Routine StopSelf(Component& owner, int& after) {
  // Called while this body is still executing, inside StartRoutine. The code up to the next
  // co_await still runs, then the routine ends there, so the handle is already finished when the
  // caller receives it.
  owner.StopAllRoutines();
  co_await NextFrame{};
  ++after;
}

TEST_F(RoutineTest, ARoutineThatStopsItsOwnerEndsAtItsNextWait) {
  auto* owner = scene.Root().CreateChild("n")->AddComponent<Owner>();
  int after = 0;
  RoutineHandle handle = owner->StartRoutine(StopSelf(*owner, after));
  EXPECT_FALSE(handle.IsRunning());
  Frames(2);
  EXPECT_EQ(after, 0);
}

// trace has to be set before OnCreate runs, since every step dereferences it.
struct Lifecycle : Component {
  std::vector<std::string>* trace = nullptr;
  std::string label;
  void OnCreate() override { trace->push_back(label + " create"); }
  void OnFirstFrame() override { trace->push_back(label + " first"); }
  void OnUpdate() override { trace->push_back(label + " update"); }
  void OnDestroy() override { trace->push_back(label + " destroy"); }
};

TEST(SceneTest, ComponentStepsRunInFrameOrderAndHiddenNodesSkipUpdates) {
  std::vector<std::string> trace;  // outlives the scene: its destroy steps still write here
  Scene scene;
  Node* shown = scene.Root().CreateChild("shown");
  Node* hidden = scene.Root().CreateChild("hidden");
  hidden->SetShown(false);
  // The batch holds back OnCreate, leaving room to set trace and label after AddComponent returns.
  scene.BeginBatch();
  auto* a = shown->AddComponent<Lifecycle>();
  a->trace = &trace;
  a->label = "a";
  auto* b = hidden->AddComponent<Lifecycle>();
  b->trace = &trace;
  b->label = "b";
  EXPECT_TRUE(trace.empty()) << "creation waits for the batch";
  scene.EndBatch();
  scene.Tick(0.016f);
  // The hidden node's component is still created, but gets neither its first-frame step nor
  // updates until it is shown.
  EXPECT_EQ(trace, (std::vector<std::string>{"a create", "b create", "a first", "a update"}));
  trace.clear();
  hidden->SetShown(true);
  shown->Destroy();
  scene.Tick(0.016f);
  // First-frame steps come before all updates, so "b first" precedes "a update". Destroy takes
  // effect at the end of the frame, so a still updates once.
  EXPECT_EQ(trace, (std::vector<std::string>{"b first", "a update", "b update", "a destroy"}));
  EXPECT_EQ(scene.Find("shown"), nullptr);
}

// The answer is kept between frames, so each change that can alter it must be seen: a flag on an
// ancestor, a move under another parent, a node created under a hidden one.
TEST(SceneTest, ShownInHierarchyFollowsFlagsAndMovesAfterBeingAsked) {
  Scene scene;
  Node* outer = scene.Root().CreateChild("outer");
  Node* inner = outer->CreateChild("inner");
  Node* leaf = inner->CreateChild("leaf");
  Node* elsewhere = scene.Root().CreateChild("elsewhere");
  // Asking here makes the node keep an answer, so the later checks fail if a change does not
  // refresh it.
  EXPECT_TRUE(leaf->IsShownInHierarchy());
  outer->SetShown(false);
  EXPECT_FALSE(leaf->IsShownInHierarchy());
  EXPECT_FALSE(outer->CreateChild("late")->IsShownInHierarchy());
  leaf->SetParent(elsewhere);
  EXPECT_TRUE(leaf->IsShownInHierarchy());
  // Swaps which branch is hidden: leaf now follows its new parent, and inner follows outer back to
  // shown.
  elsewhere->SetShown(false);
  outer->SetShown(true);
  EXPECT_FALSE(leaf->IsShownInHierarchy());
  EXPECT_TRUE(inner->IsShownInHierarchy());
  leaf->SetParent(inner);
  EXPECT_TRUE(leaf->IsShownInHierarchy());
}

TEST(SceneTest, RectAnchorsPivotAndWorldPositions) {
  Scene scene;
  Node* panel = scene.Root().CreateChild("panel");
  panel->rect.anchorMin = {0, 0};
  panel->rect.anchorMax = {1, 1};
  panel->rect.sizeDelta = {0, 0};
  Node* corner = panel->CreateChild("corner");
  corner->rect.anchorMin = corner->rect.anchorMax = {1, 1};
  corner->rect.pivot = {1, 1};
  corner->rect.sizeDelta = {100, 50};
  EXPECT_EQ(panel->Size(), (Vec2{1080, 1920}));
  // The stretched panel is 1080 by 1920 and centred on the origin, so its top right corner is
  // (540, 960). With the pivot at its own top right, the 100 by 50 rect starts at 540 - 100 = 440
  // and 960 - 50 = 910.
  const Rect bounds = corner->WorldBounds();
  EXPECT_FLOAT_EQ(bounds.x, 440);
  EXPECT_FLOAT_EQ(bounds.y, 910);
  corner->SetWorldPosition({0, 0, 0});
  EXPECT_NEAR(corner->WorldPosition().x, 0, 1e-3);
  EXPECT_NEAR(corner->WorldPosition().y, 0, 1e-3);
  panel->rect.localScale = {2, 2, 1};
  EXPECT_NEAR(corner->WorldPosition().x, 0, 1e-3);  // the pivot of the scaled parent is at the origin
  // Paths start below the root, whose own name is not part of them.
  EXPECT_EQ(scene.Find("panel/corner"), corner);
  EXPECT_EQ(corner->Path(), "panel/corner");
}

}  // namespace
}  // namespace engine
