#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/time/random.h"
#include "engine/time/uniform.h"

namespace engine {
namespace {

// Hands out the words a test chose, and counts how many were drawn.
struct Words {
  std::vector<std::uint32_t> words;
  std::size_t drawn = 0;
  std::uint32_t operator()() { return words.at(drawn++); }
};

struct RealCase {
  std::uint32_t word;
  float expected;
};

TEST(UniformTest, RealRangesReachBothBounds) {
  for (const RealCase& c : {RealCase{0u, 0.5f}, RealCase{0xFFu, 0.5f}, RealCase{0xFFFFFFFFu, 0.75f},
                            RealCase{0xFFFFFF00u, 0.75f}, RealCase{0x80000000u, 0.625f}}) {
    Words bits{{c.word}};
    EXPECT_NEAR(UniformReal(bits, 0.5f, 0.75f), c.expected, 1e-7f) << std::hex << c.word;
  }
  Words top{{0xFFFFFFFFu}};
  EXPECT_EQ(UniformReal(top, 0.5f, 0.75f), 0.75f) << "the top word gives the top itself, not a step below";
  Words swapped{{0u, 0xFFFFFFFFu}};
  EXPECT_EQ(UniformReal(swapped, 3.0f, -1.0f), -1.0f);
  EXPECT_EQ(UniformReal(swapped, 3.0f, -1.0f), 3.0f);
}

TEST(UniformTest, IntegerRangesExcludeTheTopAndRedrawTheUnevenTail) {
  Words bits{{0, 2, 3, 0xFFFFFFFFu, 4}};
  EXPECT_EQ(UniformInt(bits, 3, 6), 3);
  EXPECT_EQ(UniformInt(bits, 3, 6), 5);
  EXPECT_EQ(UniformInt(bits, 3, 6), 3);
  // 2^32 leaves one word over three whole rounds: the last word is drawn again.
  EXPECT_EQ(UniformInt(bits, 3, 6), 4);
  EXPECT_EQ(bits.drawn, 5u);
  Words wide{{0xFFFFFFFEu}};
  EXPECT_EQ(UniformInt(wide, INT_MIN, INT_MAX), INT_MAX - 1) << "the widest range does not overflow";
}

TEST(UniformTest, EmptyRangesDrawNothing) {
  Words none;
  EXPECT_EQ(UniformInt(none, 4, 4), 4);
  EXPECT_EQ(UniformInt(none, 5, 2), 5);
  EXPECT_EQ(UniformReal(none, 2.0f, 2.0f), 2.0f);
  EXPECT_EQ(none.drawn, 0u);
}

// Worked out from the Mersenne Twister's published algorithm and the draws above, outside any standard library,
// so a seeded run replays the same on every platform.
TEST(RandomTest, AKnownSeedGivesTheSameDraws) {
  Random::Seed(20240515);
  for (int expected : {67, 61, 42, 18}) EXPECT_EQ(Random::Range(0, 100), expected);
  EXPECT_FLOAT_EQ(Random::Value(), 0.40671506524086f);
  EXPECT_FLOAT_EQ(Random::Value(), 0.3648344576358795f);
  EXPECT_EQ(Random::Range(-5, 5), 1);
  EXPECT_FLOAT_EQ(Random::Range(2.5f, 7.5f), 4.525152206420898f);
}

}  // namespace
}  // namespace engine
