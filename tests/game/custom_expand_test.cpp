/*
 * Checks the node, tween and parsing helpers of CustomExpand, and the Rotate component, against a
 * small scene without starting the game. The fixture makes its own scene the current one before
 * each test, and Seconds advances it in fixed ticks so that tweens can be sampled at known
 * moments. Tests read values partway through an animation as well as after it, since an end value
 * alone would not show the speed or the direction. Parsing needs no scene, and the Rotate test
 * builds its own.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"
#include "engine/ui/image.h"
#include "game/core/custom_expand.h"
#include "game/core/rotate.h"

namespace tavrin {
namespace {

class CustomExpandTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Scene::SetCurrent(&scene); }
  // Runs 50 ticks of 0.02 to the second. Adding 0.5 before the cast rounds to the nearest tick, so
  // a product just under a whole number does not lose one: 0.26 seconds gives 13 ticks.
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) scene.Tick(0.02f);
  }
  engine::Scene scene;
};

TEST_F(CustomExpandTest, ShowHideAndChildrenLeaveMissingReferencesAlone) {
  engine::Node* parent = scene.Root().CreateChild("parent");
  engine::Node* child = parent->CreateChild("child");
  parent->CreateChild("other");
  parent->SetShown(false);
  EXPECT_TRUE(CustomExpand::IsShow(child)) << "the node's own flag, parents aside";
  EXPECT_FALSE(CustomExpand::IsShow(static_cast<engine::Node*>(nullptr)));
  CustomExpand::Hide(static_cast<engine::Node*>(nullptr));
  CustomExpand::HideAllChildren(parent);
  EXPECT_FALSE(child->IsShown());
  CustomExpand::DestroyAllChildren(parent);
  // The child count is read only after a tick, so removal may take until the next frame.
  scene.Tick(0.02f);
  EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(CustomExpandTest, RotationTurnsOnceAPeriodInTheAskedDirection) {
  engine::Node* wheel = scene.Root().CreateChild("wheel");
  // The speed is in degrees a second, so a full turn at 180 takes 360 / 180 = 2 seconds. The first
  // flag makes the rotation run negative, and the second, when true, keeps it going past one turn.
  engine::Tween turn = CustomExpand::PlayRotateAnimation(wheel, 180, true, false);
  EXPECT_FLOAT_EQ(turn.Duration(), 2.0f);
  Seconds(1);
  EXPECT_NEAR(wheel->rect.rotation, -180, 0.5);
  Seconds(1.1f);
  EXPECT_NEAR(wheel->rect.rotation, -360, 1e-3);
  EXPECT_FALSE(turn.IsActive());
  engine::Tween endless = CustomExpand::PlayRotateAnimation(wheel, 360, false, true);
  // At 360 degrees a second a turn lasts one second, so five seconds would have ended a tween that
  // does not repeat.
  Seconds(5);
  EXPECT_TRUE(endless.IsActive());
}

// Each fade starts from white at its own end alpha whatever the colour was, moves linearly for its
// whole duration, ends exactly and is gone; the scale animation likewise.
TEST_F(CustomExpandTest, FadesAndScaleStartWhereTheySayAndMoveLinearlyToTheirEnd) {
  struct Fade {
    const char* name;
    engine::Tween (*play)(engine::Image*, float);
    float from, to;
  };
  for (const Fade& fade : {Fade{"FadeIn", &CustomExpand::FadeIn, 0, 1}, Fade{"FadeOut", &CustomExpand::FadeOut, 1, 0}}) {
    SCOPED_TRACE(fade.name);
    auto* image = scene.Root().CreateChild(fade.name)->AddComponent<engine::Image>();
    // A tinted, half-transparent start shows that the fade overwrites the old colour instead of
    // continuing from it.
    image->color = {0.2f, 0.3f, 0.4f, 0.5f};
    engine::Tween tween = fade.play(image, 0.5f);
    EXPECT_EQ(image->color, (engine::Color{1, 1, 1, fade.from}));
    // 13 ticks make 0.26 of 0.5 seconds, or 52%: alpha is about 0.52 fading in and 0.48 fading
    // out, both within 0.03 of the middle.
    Seconds(0.26f);
    EXPECT_NEAR(image->color.a, (fade.from + fade.to) / 2, 0.03) << "halfway at half the time";
    EXPECT_EQ(image->color.r, 1.0f) << "only the alpha moves";
    // The total is now 0.46 seconds, 92% of the way. An eased curve could pass the halfway check
    // yet miss this one.
    Seconds(0.2f);
    EXPECT_NEAR(image->color.a, fade.from + (fade.to - fade.from) * 0.92f, 0.03) << "still going near the end";
    Seconds(0.1f);
    EXPECT_EQ(image->color.a, fade.to);
    EXPECT_FALSE(tween.IsActive()) << "removed when done";
  }
  engine::Node* icon = scene.Root().CreateChild("icon");
  icon->SetLocalScale({3, 3, 1});
  engine::Tween grow = CustomExpand::PlayScaleAnimation(icon, {0.5f, 0.5f, 1}, {1, 1, 1}, 1, false, false);
  EXPECT_EQ(icon->LocalScale(), (engine::Vec3{0.5f, 0.5f, 1}));
  Seconds(0.5f);
  EXPECT_NEAR(icon->LocalScale().x, 0.75f, 0.01f);
  Seconds(0.6f);
  EXPECT_EQ(icon->LocalScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_FALSE(grow.IsActive());
}

TEST(CustomExpandParseTest, SeparatedNumbers) {
  EXPECT_EQ(CustomExpand::ToIntArray("1,2,3", ','), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(CustomExpand::ToIntArray("-4", ','), (std::vector<int>{-4}));
  // One bad item rejects the whole text instead of yielding the numbers before it. The last entry
  // is all digits but too large for a 32-bit int.
  for (const char* bad : {"1,,3", "", "1,2,", "1,x", "99999999999"}) {
    EXPECT_FALSE(CustomExpand::ToIntArray(bad, ',')) << bad;
  }
  EXPECT_EQ(CustomExpand::ToFloatArray("1.5;2", ';'), (std::vector<float>{1.5f, 2.0f}));
}

TEST(RotateTest, SpinsAHundredDegreesASecondAboutTheVerticalAxis) {
  engine::Scene scene;
  engine::Node* coin = scene.Root().CreateChild("coin");
  auto* rotate = coin->AddComponent<Rotate>();
  // 45 ticks of 0.02 make 0.9 seconds, which at 100 degrees a second is 90 degrees. The turn shows
  // as a horizontal scale, which reaches zero there.
  for (int i = 0; i < 45; ++i) scene.Tick(0.02f);
  EXPECT_NEAR(rotate->angle.y, 90, 1e-3);
  EXPECT_NEAR(coin->LocalScale().x, 0, 1e-3) << "edge-on at a quarter turn";
}

}  // namespace
}  // namespace tavrin
