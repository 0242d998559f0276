#include "engine/render/damage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"

namespace engine {
namespace {

using tavrin::test_support::PrintTo;

struct JoinCase {
  const char* name;
  std::vector<PixelRect> added;
  std::vector<PixelRect> expected;
};

class DamageJoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(DamageJoinTest, RectsJoinOnlyWhenTheUnionCostsLess) {
  DamageRegion region;
  for (const PixelRect& rect : GetParam().added) region.Add(rect);
  ASSERT_EQ(region.Rects().size(), GetParam().expected.size());
  for (std::size_t i = 0; i < GetParam().expected.size(); ++i) {
    EXPECT_EQ(region.Rects()[i], GetParam().expected[i]) << "rect " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamageJoinTest,
    ::testing::Values(
        JoinCase{"EmptyRectsAddNothing", {{5, 5, 0, 10}, {5, 5, 10, -1}}, {}},
        JoinCase{"AContainedRectIsAbsorbed", {{0, 0, 100, 100}, {10, 10, 20, 20}}, {{0, 0, 100, 100}}},
        // A hop: the old and the new place of one sprite overlap by most of their area.
        JoinCase{"OverlappingOldAndNewPlaceJoin", {{0, 0, 60, 60}, {10, 0, 60, 60}}, {{0, 0, 70, 60}}},
        // A counter at the top and a sprite at the bottom: their union would be most of the screen.
        JoinCase{"FarApartRectsStayApart", {{0, 0, 10, 10}, {500, 900, 10, 10}}, {{0, 0, 10, 10}, {500, 900, 10, 10}}},
        // The third rect makes the first two worth joining through it.
        JoinCase{"AJoinCanCallForTheNext",
                 {{0, 0, 10, 10}, {20, 0, 10, 10}, {5, 0, 20, 10}},
                 {{0, 0, 30, 10}}}),
    tavrin::test_support::CaseName());

TEST(DamageRegion, ManyScatteredRectsAreCappedByJoiningTheCheapestPair) {
  DamageRegion region;
  std::int64_t added = 0;
  for (int i = 0; i < 40; ++i) {
    const PixelRect rect{(i % 8) * 100, (i / 8) * 150, 8, 8};
    region.Add(rect);
    added += rect.Area();
  }
  EXPECT_LE(region.Rects().size(), DamageRegion::kMaxRects);
  // Every added pixel is still inside some rect.
  for (int i = 0; i < 40; ++i) {
    const PixelRect rect{(i % 8) * 100, (i / 8) * 150, 8, 8};
    bool held = false;
    for (const PixelRect& kept : region.Rects()) held = held || kept.Contains(rect);
    EXPECT_TRUE(held) << "rect " << i;
  }
  EXPECT_LT(region.Area(), 800 * 750) << "not one rect over everything";
  EXPECT_GE(region.Area(), added);
}

struct MatchCase {
  const char* name;
  std::string before, after;  // one letter a draw
  std::string unmatchedBefore, unmatchedAfter;  // '^' under each draw that must be redrawn
};

class MatchInOrderTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchInOrderTest, OnlyDrawsWithoutAnEqualInOrderAreUnmatched) {
  const MatchCase& c = GetParam();
  std::vector<bool> oldMatched, newMatched;
  MatchInOrder(
      c.before.size(), c.after.size(), [&](std::size_t i, std::size_t j) { return c.before[i] == c.after[j]; },
      oldMatched, newMatched);
  std::string before(c.before.size(), ' '), after(c.after.size(), ' ');
  for (std::size_t i = 0; i < oldMatched.size(); ++i) before[i] = oldMatched[i] ? ' ' : '^';
  for (std::size_t j = 0; j < newMatched.size(); ++j) after[j] = newMatched[j] ? ' ' : '^';
  EXPECT_EQ(before, c.unmatchedBefore);
  EXPECT_EQ(after, c.unmatchedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchInOrderTest,
    ::testing::Values(MatchCase{"SameFrame", "abcd", "abcd", "    ", "    "},
                      MatchCase{"OneChangedInTheMiddle", "abcde", "abXde", "  ^  ", "  ^  "},
                      MatchCase{"TwoChangedFarApart", "abcdefgh", "aXcdefYh", " ^    ^ ", " ^    ^ "},
                      MatchCase{"APopUpAppearsOnTop", "abc", "abcPQ", "   ", "   ^^"},
                      MatchCase{"APopUpGoes", "abcPQ", "abc", "   ^^", "   "},
                      MatchCase{"ADrawInsertedBelow", "abc", "aXbc", "   ", " ^  "},
                      // Brought to the front: the pixels where it overlaps the other change.
                      MatchCase{"TwoDrawsSwapOrder", "abc", "acb", " ^ ", "  ^"},
                      MatchCase{"EverythingNew", "abc", "xyz", "^^^", "^^^"},
                      MatchCase{"FromNothing", "", "ab", "", "^^"}),
    tavrin::test_support::CaseName());

}  // namespace
}  // namespace engine
