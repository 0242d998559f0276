/*
 * Sends reward icons flying from a start point to a target and checks their spread, timing and
 * arrival reports as the fixture's clock is stepped. Each test calls Fly, lets a set time pass and
 * compares the arrivals list, the icons' alpha and the input block with the expected schedule. The
 * callback appends to one list that Fly empties first, so a report from an earlier flight would
 * show up among the new ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "game/ui/pop_fly_reward.h"
#include "shell_fixture.h"

namespace tavrin {
namespace {

using test_support::ShellFixture;

class FlyRewardTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    if (HasFatalFailure()) return;
    fly = manager->FlyReward();
    ASSERT_NE(fly, nullptr);
  }

  void Fly(int num, MenuFlyTarget type = MenuFlyTarget::Gold) {
    arrivals.clear();
    fly->FlyToTarget(start, target, num, type, [this](MenuFlyTarget t) { arrivals.push_back(t); });
  }
  bool Blocking() const {
    const auto* group = Find("Pop_FlyReward")->GetComponent<engine::Group>();
    return group->blocksInput && group->alpha == 1;
  }
  int VisibleIcons() const {
    // Spare pool icons stay in Icons() with zero alpha, so visibility is read from the colour and
    // not from the list's size.
    int count = 0;
    for (engine::Node* icon : fly->Icons()) count += icon->GetComponent<engine::Image>()->color.a > 0;
    return count;
  }
  std::vector<float> Offsets() const {
    std::vector<float> offsets;
    for (const engine::Vec3& p : fly->SpreadPositions()) offsets.push_back(p.x - start.x);
    std::sort(offsets.begin(), offsets.end());
    return offsets;
  }

  const engine::Vec3 start{100, -200, 0};
  const engine::Vec3 target{-300, 800, 0};
  Pop_FlyReward* fly = nullptr;
  std::vector<MenuFlyTarget> arrivals;
};

TEST_F(FlyRewardTest, SpreadIsSymmetricAndCappedAtEight) {
  const float w = fly->OffsetX();
  // For n icons the offsets are (i - (n - 1) / 2) * w: three give -w, 0, w, and four straddle the
  // centre by half steps.
  Fly(3);
  EXPECT_EQ(Offsets(), (std::vector<float>{-w, 0, w}));
  Fly(4);
  EXPECT_EQ(Offsets(), (std::vector<float>{-1.5f * w, -0.5f * w, 0.5f * w, 1.5f * w}));
  Fly(1000);
  EXPECT_EQ(fly->FlyNum(), 8);
  EXPECT_EQ(VisibleIcons(), 8);
  Fly(2);
  EXPECT_EQ(VisibleIcons(), 2) << "the pool never shrinks; spare icons turn clear";
  EXPECT_EQ(fly->Icons().size(), 8u);
}

TEST_F(FlyRewardTest, IconsBurstHopRestThenArriveOneByOne) {
  Fly(8);
  EXPECT_TRUE(Blocking());
  // Burst, bounce and the half-second rest take 0.8 s: nothing arrives before then.
  Seconds(0.8f);
  EXPECT_TRUE(arrivals.empty());
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(fly->Icons()[i]->WorldPosition().y, fly->SpreadPositions()[i].y, 25.0f);
  }
  // Icon i lands 0.2 + 0.06 i seconds into the flight: all eight within 0.62 s.
  Seconds(0.19f);
  EXPECT_TRUE(arrivals.empty());
  Seconds(0.05f);
  EXPECT_EQ(arrivals.size(), 1u);
  // This brings the total to 1.49 s, past the last landing at 0.8 + 0.62 = 1.42 s.
  Seconds(0.45f);
  EXPECT_EQ(arrivals, std::vector<MenuFlyTarget>(8, MenuFlyTarget::Gold));
  EXPECT_EQ(VisibleIcons(), 0);
  EXPECT_FALSE(Blocking());
  EXPECT_FALSE(fly->IsFlying());
}

TEST_F(FlyRewardTest, NoIconsStillBlocksThroughTheRest) {
  Fly(0);
  EXPECT_TRUE(Blocking());
  Seconds(0.7f);
  EXPECT_TRUE(Blocking());
  Seconds(0.2f);
  EXPECT_FALSE(Blocking());
  EXPECT_TRUE(arrivals.empty());
}

TEST_F(FlyRewardTest, ANewFlyCancelsTheRunningOne) {
  Fly(5, MenuFlyTarget::Cash);
  // Landings fall at 1.0, 1.06 and 1.12 s, so the flight is stopped with some icons home and
  // others still in the air.
  Seconds(1.1f);
  const std::size_t early = arrivals.size();
  EXPECT_GT(early, 0u);
  EXPECT_LT(early, 5u);
  std::vector<MenuFlyTarget> first = arrivals;
  Fly(2, MenuFlyTarget::Diamond);
  Seconds(2);
  EXPECT_EQ(first, std::vector<MenuFlyTarget>(early, MenuFlyTarget::Cash));
  EXPECT_EQ(arrivals, std::vector<MenuFlyTarget>(2, MenuFlyTarget::Diamond));
}

TEST_F(FlyRewardTest, EveryTargetHasItsIconAndAMissingOneIsNamed) {
  // No time passes between these flights, because the sprite is already set when FlyToTarget
  // returns.
  for (int t = 0; t <= static_cast<int>(MenuFlyTarget::WheelTicket); ++t) {
    Fly(1, static_cast<MenuFlyTarget>(t));
    EXPECT_NE(fly->Icons()[0]->GetComponent<engine::Image>()->sprite, nullptr) << MenuFlyTargetName(MenuFlyTarget(t));
  }
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
  Fly(1, static_cast<MenuFlyTarget>(42));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "rewardsAtlas get sprite is null,type = 42"));
  EXPECT_EQ(fly->Icons()[0]->GetComponent<engine::Image>()->sprite, nullptr);
  Seconds(2);
  EXPECT_EQ(arrivals.size(), 1u) << "an icon without a sprite still flies and arrives";
}

}  // namespace
}  // namespace tavrin
