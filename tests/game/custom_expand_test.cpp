/*
 * Checks the CustomExpand node, tween, fade and parsing helpers and the Rotate component on scenes
 * stepped by hand. The fixture resets the engine clock and makes its own scene current; a test
 * then starts an animation, ticks the scene in 0.02 s steps and reads the node or image back.
 * Parsing needs no scene, and the Rotate test ticks a local one.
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
  void SetUp() override {
    engine::Time::Reset();
    engine::Scene::SetCurrent(&scene);
  }
  // Runs before the scene member is destroyed, so the current-scene pointer never dangles.
  void TearDown() override { engine::Scene::SetCurrent(nullptr); }
  void Seconds(float seconds) {
    // Adding 0.5 rounds to the nearest tick, so float error cannot drop one: 1.1 s gives 55 ticks.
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
  // Counting after a tick allows for destruction deferred to the frame.
  scene.Tick(0.02f);
  EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(CustomExpandTest, RotationTurnsOnceAPeriodInTheAskedDirection) {
  engine::Node* wheel = scene.Root().CreateChild("wheel");
  // The speed is in degrees a second: one turn takes 360 / 180 = 2 s.
  engine::Tween turn = CustomExpand::PlayRotateAnimation(wheel, 180, true, false);
  EXPECT_FLOAT_EQ(turn.Duration(), 2.0f);
  Seconds(1);
  EXPECT_NEAR(wheel->rect.rotation, -180, 0.5);
  // 2.1 s in total passes the end, where the angle rests at -360 unwrapped.
  Seconds(1.1f);
  EXPECT_NEAR(wheel->rect.rotation, -360, 1e-3);
  EXPECT_FALSE(turn.IsActive());
  engine::Tween endless = CustomExpand::PlayRotateAnimation(wheel, 360, false, true);
  Seconds(5);
  EXPECT_TRUE(endless.IsActive());
}

TEST_F(CustomExpandTest, FadesStartFromWhiteAndEndExactly) {
  auto* image = scene.Root().CreateChild("img")->AddComponent<engine::Image>();
  // A non-white start proves that FadeIn overwrites all four channels before any tick.
  image->color = {0.2f, 0.3f, 0.4f, 0.5f};
  CustomExpand::FadeIn(image, 0.5f);
  EXPECT_EQ(image->color, (engine::Color{1, 1, 1, 0}));
  Seconds(0.6f);
  EXPECT_EQ(image->color.a, 1.0f);
  CustomExpand::FadeOut(image, 0.5f);
  Seconds(0.6f);
  EXPECT_EQ(image->color.a, 0.0f);
  engine::Node* icon = scene.Root().CreateChild("icon");
  CustomExpand::PlayScaleAnimation(icon, {0.5f, 0.5f, 1}, {1, 1, 1}, 1, false, false);
  EXPECT_EQ(icon->LocalScale(), (engine::Vec3{0.5f, 0.5f, 1}));
}

TEST(CustomExpandParseTest, SeparatedNumbers) {
  EXPECT_EQ(CustomExpand::ToIntArray("1,2,3", ','), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(CustomExpand::ToIntArray("-4", ','), (std::vector<int>{-4}));
  // One bad piece rejects the whole list; the last overflows a 32-bit int.
  for (const char* bad : {"1,,3", "", "1,2,", "1,x", "99999999999"}) {
    EXPECT_FALSE(CustomExpand::ToIntArray(bad, ',')) << bad;
  }
  EXPECT_EQ(CustomExpand::ToFloatArray("1.5;2", ';'), (std::vector<float>{1.5f, 2.0f}));
}

TEST(RotateTest, SpinsAHundredDegreesASecondAboutTheVerticalAxis) {
  engine::Time::Reset();
  engine::Scene scene;
  engine::Node* coin = scene.Root().CreateChild("coin");
  auto* rotate = coin->AddComponent<Rotate>();
  // 45 ticks make 0.9 s, hence 90 degrees.
  for (int i = 0; i < 45; ++i) scene.Tick(0.02f);
  EXPECT_NEAR(rotate->angle.y, 90, 1e-3);
  EXPECT_NEAR(coin->LocalScale().x, 0, 1e-3) << "edge-on at a quarter turn";
}

}  // namespace
}  // namespace tavrin
