/*
 * Drives taps, drags and raw pointer events through the router and checks which buttons, toggles,
 * sliders and scroll views react. World ties a scene to its router and collects click names;
 * ScrollWorld adds a scrolling list with two buttons and a slider. Pointer input takes effect in a
 * frame's input phase, so a test must run a frame before it reads the clicks, while reachability
 * and hit-test questions are answered directly. Points are in world units with the origin at the
 * centre and y upwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/window_event.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"
#include "engine/ui/button.h"
#include "engine/ui/group.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/image.h"
#include "engine/ui/input_router.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

// A scene with a router; buttons record their clicks by node name.
struct World {
  Node* Box(Node& parent, std::string name, Vec2 position, Vec2 size) {
    Node* node = parent.CreateChild(std::move(name));
    node->rect.anchoredPosition = position;
    node->rect.sizeDelta = size;
    node->AddComponent<Image>();
    return node;
  }
  Button* AddButton(Node& parent, std::string name, Vec2 position, Vec2 size = {200, 200}) {
    Node* node = Box(parent, std::move(name), position, size);
    auto* button = node->AddComponent<Button>();
    // The listener keeps this World's address and reads the node's name when the click arrives. A
    // World with buttons must not be copied or moved, or clicks would go to the old object.
    button->AddListener([this, node] { clicks.push_back(node->Name()); });
    return button;
  }
  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) scene.Tick(kFrame);
  }
  void Tap(Vec2 point) {
    router.Tap(point);
    Frames();
  }
  // Runs a scripted drag to its end and `extra` frames beyond.
  void DragAndSettle(Vec2 from, Vec2 to, float seconds, int extra = 0) {
    router.Drag(from, to, seconds);
    // The frame comes before the check, so at least one runs even for a very short drag. With
    // extra at 0 the wait ends as soon as the drag is found finished.
    do {
      Frames();
    } while (router.IsScriptedDragRunning());
    Frames(extra);
  }

  // The router is built from the scene, so the scene must stay declared before it.
  Scene scene;
  InputRouter router{scene};
  std::vector<std::string> clicks;
};

using Clicks = std::vector<std::string>;

// A spans x -100 to 100, B 0 to 200 and BChild 75 to 125. At x 60 both A and B lie under the
// finger and the later sibling wins, until A is made the last one.
TEST(UiInput, FrontMostTargetTakesTheTapInTheInputPhase) {
  World w;
  w.AddButton(w.scene.Root(), "A", {0, 0});
  Button* b = w.AddButton(w.scene.Root(), "B", {100, 0});
  w.AddButton(*b->GetNode(), "BChild", {0, 0}, {50, 50});

  w.router.Tap({60, 0});
  EXPECT_TRUE(w.clicks.empty()) << "delivered only when the frame's input phase runs";
  w.Frames();
  EXPECT_EQ(w.clicks, Clicks{"B"});

  w.Tap({-80, 0});  // only A is there
  w.Tap({100, 0});  // a child is drawn after its parent
  EXPECT_EQ(w.clicks, (Clicks{"B", "A", "BChild"}));

  w.scene.Find("A")->SetAsLastSibling();
  w.clicks.clear();
  w.Tap({60, 0});
  EXPECT_EQ(w.clicks, Clicks{"A"});
}

// One set of panel switches and the clicks expected from two taps. An empty list means the panel
// swallowed the tap; Below means it went through to the button behind.
struct GroupCase {
  const char* name;
  bool blocksInput;
  bool interactable;
  float alpha;
  bool shown;
  Clicks onFrontButton;  // a tap on the panel's button
  Clicks onBackdrop;     // a tap on the panel's backdrop, beside its button
};

TEST(UiInput, PanelGroupsDecideWhatTheTapReaches) {
  const GroupCase cases[] = {
      {"plain panel", true, true, 1, true, {"Front"}, {}},
      {"transparent panel still takes taps", true, true, 0, true, {"Front"}, {}},
      {"panel not blocking lets taps through", false, true, 1, true, {"Below"}, {"Below"}},
      {"panel not interactable blocks but does not react", true, false, 1, true, {}, {}},
      {"hidden panel", true, true, 1, false, {"Below"}, {"Below"}},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.AddButton(w.scene.Root(), "Below", {0, 0}, {400, 400});
    Node* panel = w.Box(w.scene.Root(), "Panel", {0, 0}, {400, 400});  // its image is the backdrop
    auto* group = panel->AddComponent<Group>();
    // The button covers -50 to 50 of a panel that covers -200 to 200. A tap at (0, 0) therefore
    // meets the button, and one at (150, 150) meets the backdrop alone.
    w.AddButton(*panel, "Front", {0, 0}, {100, 100});
    group->blocksInput = c.blocksInput;
    group->interactable = c.interactable;
    group->alpha = c.alpha;
    panel->SetShown(c.shown);

    w.Tap({0, 0});
    EXPECT_EQ(w.clicks, c.onFrontButton);
    w.clicks.clear();
    w.Tap({150, 150});
    EXPECT_EQ(w.clicks, c.onBackdrop);
  }
}

struct TransformCase {
  const char* name;
  float rotation;
  Vec2 scale;
  Vec2 point;
  bool hit;
};

// Each point has to be taken back into the bar's own axes. At 45 degrees, (60, 60) is about 85
// units along the bar, inside its half length of 100, while (90, 0) is about 64 across it, far
// beyond the half height of 20. A zero scale cannot be undone, so that bar is hit nowhere.
TEST(UiInput, HitTestsInTheNodesOwnSpace) {
  // A 200 x 40 bar centred on the origin, turned and scaled.
  const TransformCase cases[] = {
      {"inside, unturned", 0, {1, 1}, {90, 0}, true},
      {"above, unturned", 0, {1, 1}, {0, 30}, false},
      {"turned upright: along its length", 90, {1, 1}, {0, 90}, true},
      {"turned upright: where it used to be", 90, {1, 1}, {90, 0}, false},
      {"turned 45: on the diagonal", 45, {1, 1}, {60, 60}, true},
      {"turned 45: inside its unturned bounds only", 45, {1, 1}, {90, 0}, false},
      {"doubled: beyond the unscaled end", 0, {2, 2}, {180, 0}, true},
      {"flipped: still covers its rect", 0, {-1, 1}, {-90, 0}, true},
      {"scaled to nothing", 0, {0, 0}, {0, 0}, false},
  };
  for (const TransformCase& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Button* bar = w.AddButton(w.scene.Root(), "Bar", {0, 0}, {200, 40});
    bar->GetNode()->rect.rotation = c.rotation;
    bar->GetNode()->rect.localScale = {c.scale.x, c.scale.y, 1};
    w.Tap(c.point);
    EXPECT_EQ(w.clicks.size(), c.hit ? 1u : 0u);
  }
}

// The parent's scale turns the child's offset of 200 into 100 and its size of 40 into 20, and the
// quarter turn swings it onto the y axis. It ends up covering y 90 to 110.
TEST(UiInput, HitTestFollowsTransformsDownTheTree) {
  World w;
  Node* turned = w.scene.Root().CreateChild("Turned");
  turned->rect.rotation = 90;
  turned->rect.localScale = {0.5f, 0.5f, 1};
  w.AddButton(*turned, "Child", {200, 0}, {40, 40});  // lands at world (0, 100), 20 x 20
  // The first tap is where the child would be without its parent's transform. The second would hit
  // only if the size stayed unscaled, reaching from y 80 to 120.
  w.Tap({200, 0});
  w.Tap({0, 115});
  EXPECT_TRUE(w.clicks.empty());
  w.Tap({0, 108});
  EXPECT_EQ(w.clicks, Clicks{"Child"});
}

TEST(UiInput, ClickNeedsDownAndUpOverTheSameButton) {
  World w;
  w.AddButton(w.scene.Root(), "A", {-150, 0});
  w.AddButton(w.scene.Root(), "B", {150, 0});
  // Sends the first point as the down, the last as the up and those between as moves, all ahead of
  // a single frame. The path must not be empty; two points give no move.
  auto press = [&](std::vector<Vec2> path) {
    w.router.PointerDown(path.front());
    for (std::size_t i = 1; i + 1 < path.size(); ++i) w.router.PointerMove(path[i]);
    w.router.PointerUp(path.back());
    w.Frames();
  };
  press({{-150, 0}, {150, 0}});               // down on A, up on B
  press({{0, 400}, {-150, 0}});               // down on nothing, up on A
  press({{-150, 0}, {0, 400}});               // down on A, up on nothing
  EXPECT_TRUE(w.clicks.empty());
  press({{-150, 0}, {150, 0}, {-150, 0}});    // wanders off and back: no drag handler, still a click
  EXPECT_EQ(w.clicks, Clicks{"A"});
}

// While finger 0 holds A, a full press and release by finger 1 over B must neither click B nor end
// the first finger's press.
TEST(UiInput, WindowPointerEventsFollowTheFirstFingerOnly) {
  World w;
  w.AddButton(w.scene.Root(), "A", {-150, 0});
  w.AddButton(w.scene.Root(), "B", {150, 0});
  auto send = [&](WindowEventType type, int finger, Vec2 at) {
    WindowEvent event;
    event.type = type;
    event.pointerId = finger;
    event.position = at;
    w.router.HandleWindowEvent(event);
  };
  send(WindowEventType::PointerMove, 0, {150, 0});  // hovering: nothing pressed
  send(WindowEventType::PointerDown, 0, {-150, 0});
  send(WindowEventType::PointerDown, 1, {150, 0});
  send(WindowEventType::PointerUp, 1, {150, 0});
  send(WindowEventType::PointerUp, 0, {-150, 0});
  w.Frames();
  EXPECT_EQ(w.clicks, Clicks{"A"});
}

// The press is held across the button's destruction. The first frame delivers the down, so the
// router really has a pressed button to forget. The pointer must not be used after the frame that
// frees it.
TEST(UiInput, ButtonDestroyedDuringThePressIsForgotten) {
  World w;
  Button* a = w.AddButton(w.scene.Root(), "A", {0, 0});
  w.router.PointerDown({0, 0});
  w.Frames();
  EXPECT_TRUE(a->IsPressed());
  a->GetNode()->Destroy();
  w.Frames();  // freed at the end of this frame
  w.router.PointerUp({0, 0});
  w.Frames();
  EXPECT_TRUE(w.clicks.empty());
  EXPECT_FALSE(w.router.IsPressed());
}

TEST(UiInput, ButtonLookFollowsPressAndInteractable) {
  World w;
  Button* button = w.AddButton(w.scene.Root(), "A", {0, 0});
  Image* image = button->GetNode()->GetComponent<Image>();
  ASSERT_EQ(button->targetGraphic, image);

  w.router.PointerDown({0, 0});
  w.Frames();
  EXPECT_EQ(image->transitionTint, button->colors.pressed);
  w.router.PointerUp({0, 0});
  w.Frames();
  EXPECT_EQ(image->transitionTint, button->colors.normal);

  // A disabled button takes no frame steps, yet must look off (a take button switched off after an
  // unfinished ad) and live again when enabled.
  button->SetEnabled(false);
  w.Frames();
  EXPECT_EQ(image->transitionTint, button->colors.disabled);
  // No frame runs before the next check, so enabling has to restore the tint by itself.
  button->SetEnabled(true);
  EXPECT_EQ(image->transitionTint, button->colors.normal);

  auto* group = w.scene.Root().AddComponent<Group>();
  group->interactable = false;
  w.Frames();
  EXPECT_EQ(image->transitionTint, button->colors.disabled);

  auto ownSprite = std::make_shared<Sprite>(Sprite{"Own", {}, {10, 10}});
  auto greySprite = std::make_shared<Sprite>(Sprite{"Grey", {}, {10, 10}});
  image->sprite = ownSprite;
  // Swapping shows the state as a sprite, so the tint left by the disabled look must go back to
  // the default colour.
  button->transition = Transition::SpriteSwap;
  button->sprites.disabled = greySprite;
  w.Frames();
  EXPECT_EQ(image->ActiveSprite(), greySprite);
  EXPECT_EQ(image->transitionTint, Color{});
  group->interactable = true;
  w.Frames();
  EXPECT_EQ(image->ActiveSprite(), ownSprite) << "no normal sprite: the image's own one";
}

// The groups above a control are looked up once and kept: a group added above it, a move under a
// locked group and a group's removal each change what it answers.
TEST(UiInput, InteractableFollowsGroupsAddedMovedAndRemoved) {
  World w;
  Node* locked = w.scene.Root().CreateChild("locked");
  Node* open = w.scene.Root().CreateChild("open");
  Button* button = w.AddButton(*open, "A", {0, 0});
  // This frame and the check after it settle the answer while the button is under open. The moves
  // below then run no frame, so a kept answer must be refreshed at once.
  w.Frames();
  EXPECT_TRUE(button->IsInteractable());
  auto* lock = locked->AddComponent<Group>();
  lock->interactable = false;
  button->GetNode()->SetParent(locked);
  EXPECT_FALSE(button->IsInteractable());
  button->GetNode()->SetParent(open);
  EXPECT_TRUE(button->IsInteractable());
  auto* openGroup = open->AddComponent<Group>();
  openGroup->interactable = false;
  EXPECT_FALSE(button->IsInteractable());
  openGroup->Destroy();
  w.Frames();  // the group goes at the end of the frame
  EXPECT_TRUE(button->IsInteractable());
  w.Frames();
  EXPECT_EQ(button->GetNode()->GetComponent<Image>()->transitionTint, button->colors.normal);
}

TEST(UiInput, ToggleTapsFlipAndAGroupKeepsOneOn) {
  World w;
  auto* tabs = w.scene.Root().AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 2; ++i) {
    Node* node = w.Box(w.scene.Root(), "Tab" + std::to_string(i), {i * 300.0f, 0}, {200, 200});
    auto* toggle = node->AddComponent<Toggle>();
    toggle->graphic = node->CreateChild("Lit");
    toggle->SetGroup(tabs);
    toggles.push_back(toggle);
  }
  toggles[0]->SetIsOn(true);
  w.Tap({300, 0});
  EXPECT_TRUE(toggles[1]->IsOn());
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_FALSE(toggles[0]->graphic->IsShown());
  w.Tap({300, 0});
  EXPECT_TRUE(toggles[1]->IsOn()) << "no switching off in a group that forbids it";

  tabs->allowSwitchOff = true;
  w.Tap({300, 0});
  EXPECT_FALSE(tabs->AnyTogglesOn());
}

// A vertical list: a 400 x 400 viewport at the origin, 1200 units of content hung from its top.
struct ScrollWorld : World {
  ScrollWorld() {
    Node* viewport = Box(scene.Root(), "View", {0, 0}, {400, 400});
    view = viewport->AddComponent<ScrollView>();
    content = viewport->CreateChild("Content");
    // With anchors and pivot at the top centre, the content's y offset is the scrolled distance.
    // It is 0 at the top, grows as the content moves up and reaches 1200 - 400 = 800 at the
    // bottom.
    content->rect.anchorMin = content->rect.anchorMax = content->rect.pivot = {0.5f, 1};
    content->rect.sizeDelta = {400, 1200};
    view->content = content;
    Row("Item0", -100)->AddComponent<Button>()->AddListener([this] { clicks.push_back("Item0"); });
    Row("Item5", -1100)->AddComponent<Button>()->AddListener([this] { clicks.push_back("Item5"); });
    Node* bar = Row("Bar", -300);
    slider = bar->AddComponent<Slider>();
    slider->fill = bar->CreateChild("Fill");
    Frames();
  }
  // A row centred `top` below the content's top edge: Item0 at world y 100, Bar at -100, Item5 at -900.
  Node* Row(std::string name, float top) {
    Node* row = Box(*content, std::move(name), {0, top}, {300, 100});
    row->rect.anchorMin = row->rect.anchorMax = {0.5f, 1};
    return row;
  }
  float Scrolled() const { return content->rect.anchoredPosition.y; }

  ScrollView* view = nullptr;
  Node* content = nullptr;
  Slider* slider = nullptr;
};

TEST(UiInput, DragInAScrollViewScrollsWithoutClicking) {
  ScrollWorld w;
  w.view->inertia = false;
  w.DragAndSettle({0, 100}, {0, 160}, 0.2f);  // starts on Item0
  EXPECT_TRUE(w.clicks.empty());
  EXPECT_NEAR(w.Scrolled(), 60, 0.01f) << "the content follows the finger from where it went down";

  w.Tap({0, 160});  // the row moved with the content
  w.router.PointerDown({0, 160});
  w.router.PointerMove({4, 166});  // jitter below the drag threshold
  w.router.PointerUp({4, 166});
  w.Frames();
  EXPECT_EQ(w.clicks, (Clicks{"Item0", "Item0"}));
}

TEST(UiInput, ScrollContentStaysInsideItsBoundsAndOutsideTheViewportIsNotHit) {
  ScrollWorld w;
  // The drag starts in the gap between Item0 and Bar and pulls the content below its top edge. The
  // 120 extra frames give it two seconds to return to 0, where the normalized position is 1.
  w.DragAndSettle({0, 0}, {0, -300}, 0.1f, 120);  // pull down past the top
  EXPECT_NEAR(w.Scrolled(), 0, 0.01f);
  EXPECT_NEAR(w.view->NormalizedPosition().y, 1, 1e-4f);

  w.Tap({0, -900});  // Item5 lies there, below the viewport
  EXPECT_TRUE(w.clicks.empty());

  // The start at y -180 is inside the viewport, which ends at -200, but below Bar, so the slider
  // cannot take the drag. Once the content rests at 800, Item5 has risen from y -900 to -100.
  w.DragAndSettle({0, -180}, {0, 1800}, 0.1f, 300);  // fling far past the bottom
  EXPECT_NEAR(w.Scrolled(), 800, 0.01f);
  EXPECT_NEAR(w.view->NormalizedPosition().y, 0, 1e-4f);
  EXPECT_EQ(w.view->Velocity(), Vec2{});
  w.Tap({0, -100});  // Item5 is now in view
  EXPECT_EQ(w.clicks, Clicks{"Item5"});

  w.view->SetNormalizedPosition({0, 0.5f});
  EXPECT_NEAR(w.Scrolled(), 400, 0.01f);
}

TEST(UiInput, ReleasedScrollGlidesOnAndSlowsDown) {
  ScrollWorld w;
  // Inertia stays on here. The finger covers 180 units in 0.1 s, and the glide after its release
  // is measured over two stretches of five frames.
  w.DragAndSettle({0, -180}, {0, 0}, 0.1f);
  const float atRelease = w.Scrolled();
  w.Frames(5);
  const float glided = w.Scrolled() - atRelease;
  EXPECT_GT(glided, 10);
  w.Frames(5);
  EXPECT_LT(w.Scrolled() - atRelease - glided, glided) << "slows down";
}

TEST(UiInput, SliderTakesItsDragOnlyWhileInteractable) {
  ScrollWorld w;
  w.view->inertia = false;
  w.DragAndSettle({-149, -100}, {75, -100}, 0.1f);  // the bar spans x -150..150
  // The finger ends 225 units from the left end of a bar 300 long, which gives 0.75. The page
  // stays where it was because the slider keeps the drag to itself.
  EXPECT_NEAR(w.slider->Value(), 0.75f, 1e-4f);
  EXPECT_NEAR(w.slider->fill->rect.anchorMax.x, 0.75f, 1e-4f);
  EXPECT_NEAR(w.Scrolled(), 0, 0.01f);

  w.slider->interactable = false;  // a progress bar: the page scrolls instead
  // The press at x -140 is near the bar's left end and would set a value of about 0.03 if the
  // slider still listened.
  w.DragAndSettle({-140, -100}, {-140, 100}, 0.2f);
  EXPECT_NEAR(w.slider->Value(), 0.75f, 1e-4f);
  EXPECT_NEAR(w.Scrolled(), 200, 0.5f);
}

struct ReachCase {
  const char* name;
  // Alters the scene just before the question. No frame runs in between, so the answer must
  // reflect hidden, destroyed or added nodes at once.
  std::function<void(World&, Node& target)> setup;
  bool reachable;
};

TEST(UiInput, IsReachableAsAFingerAtTheCentreWouldFindIt) {
  const ReachCase cases[] = {
      {"plain button", [](World&, Node&) {}, true},
      {"hidden", [](World&, Node& target) { target.SetShown(false); }, false},
      {"parent hidden", [](World&, Node& target) { target.Parent()->SetShown(false); }, false},
      {"being destroyed", [](World&, Node& target) { target.Destroy(); }, false},
      {"button not interactable", [](World&, Node& target) { target.GetComponent<Button>()->interactable = false; },
       false},
      {"group above not interactable",
       [](World&, Node& target) { target.Parent()->AddComponent<Group>()->interactable = false; }, false},
      {"under a blocking backdrop", [](World& w, Node&) { w.Box(w.scene.Root(), "Backdrop", {0, 0}, {500, 500}); },
       false},
      {"under a transparent backdrop",
       [](World& w, Node&) {
         w.Box(w.scene.Root(), "Backdrop", {0, 0}, {500, 500})->AddComponent<Group>()->alpha = 0;
       },
       false},
      {"under a backdrop that lets input through",
       [](World& w, Node&) {
         w.Box(w.scene.Root(), "Backdrop", {0, 0}, {500, 500})->AddComponent<Group>()->blocksInput = false;
       },
       true},
      {"a backdrop beside it", [](World& w, Node&) { w.Box(w.scene.Root(), "Backdrop", {400, 0}, {200, 200}); }, true},
  };
  for (const ReachCase& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Node* holder = w.scene.Root().CreateChild("Holder");
    Node& target = *w.AddButton(*holder, "Target", {0, 0})->GetNode();
    c.setup(w, target);
    EXPECT_EQ(w.router.IsReachable(target), c.reachable);
    // Asked together with nodes around it, the answer for it stays the same.
    const std::vector<const Node*> asked = {holder, &target, &w.scene.Root()};
    const std::vector<bool> together = w.router.AreReachable(asked);
    for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(together[i], w.router.IsReachable(*asked[i])) << i;
  }
}

// One walk for many points answers what one walk a point does: across clipped scroll content, a
// backdrop that lets input through and rows outside the viewport.
TEST(UiInput, HitTestManyAnswersAsHitTestAtEveryPoint) {
  ScrollWorld w;
  w.Box(w.scene.Root(), "PassBackdrop", {100, 0}, {300, 900})->AddComponent<Group>()->blocksInput = false;
  w.Box(w.scene.Root(), "Front", {-150, -150}, {120, 120});
  // At 0.3 the content is scrolled by 0.7 * 800 = 560. Item0 then lies at y 660, Bar at 460 and
  // Item5 at -340, all outside the viewport's -200 to 200, so the clipping must hide them.
  w.view->SetNormalizedPosition({0, 0.3f});
  std::vector<Vec2> points;
  for (float x = -600; x <= 600; x += 50) {
    for (float y = -1000; y <= 1000; y += 50) points.push_back({x, y});
  }
  const std::vector<Node*> many = HitTestMany(w.scene.Root(), points);
  ASSERT_EQ(many.size(), points.size());
  int hits = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(many[i], HitTest(w.scene.Root(), points[i])) << points[i].x << ", " << points[i].y;
    hits += many[i] != nullptr;
  }
  // Two walks that found nothing would agree at every point, so enough real hits are demanded as
  // well.
  EXPECT_GT(hits, 50);
}

TEST(UiInput, IsReachableCountsAHitOnADescendant) {
  World w;
  Node* toggleNode = w.scene.Root().CreateChild("Toggle");  // the toggle's picture is a child
  auto* toggle = toggleNode->AddComponent<Toggle>();
  // The toggle's own node has no image, so the finger meets only this child. The hit counts for
  // the toggle above it as long as that is interactable.
  w.Box(*toggleNode, "Background", {0, 0}, {100, 100});
  EXPECT_TRUE(w.router.IsReachable(*toggleNode));
  toggle->interactable = false;
  EXPECT_FALSE(w.router.IsReachable(*toggleNode));
}

}  // namespace
}  // namespace engine
