/*
 * Pins the exact text in which DiceSaver and ScratchSaver store an int array: 26 digits run
 * together for the board, nine comma-separated integers for the card. Tables of cases pass through
 * two helper templates that take the saver call as a lambda, so both encodings meet the same
 * checks. Writes are compared with a copy opened from disk, which shows that they were saved.
 * Reads start from text put straight into the store, so they can cover texts the savers would not
 * write. An empty optional means no array in both directions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/support/store_fixture.h"

namespace tavrin {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Steps = std::optional<std::vector<int>>;

// The keys are spelled out here, so renaming one in a saver, which would strand values already
// stored, fails these tests.
constexpr const char* kBoardKey = "Tavrin_DiceRewardEveryStep";
constexpr const char* kCardKey = "Tavrin_ScratchCardIndexs";

// Repeats 0 to 5 four times and ends with 0, 1, which gives the text "01234501234501234501234501".
std::vector<int> Board() {
  std::vector<int> steps(26);
  for (std::size_t i = 0; i < steps.size(); ++i) steps[i] = static_cast<int>(i % 6);
  return steps;
}

struct ReadCase {
  const char* stored;
  Steps expected;
  const char* error;  // nullptr: nothing logged
};

struct WriteCase {
  const char* name;
  Steps written;
  const char* storedText;  // nullptr: nothing written
  const char* error;
};

class ArrayEncodingTest : public test_support::StoreFixture {
 protected:
  template <class Read>
  void CheckReads(const char* key, const std::vector<ReadCase>& cases, Read read) {
    for (const ReadCase& c : cases) {
      store_->SetString(key, c.stored);
      // A new capture for each row keeps an earlier row's error from counting against this one.
      engine::LogCapture log;
      EXPECT_EQ(read(), c.expected) << "stored \"" << c.stored << "\"";
      if (c.error) {
        EXPECT_THAT(test_support::ErrorTexts(log), ElementsAre(c.error)) << c.stored;
      } else {
        EXPECT_THAT(test_support::ErrorTexts(log), IsEmpty()) << c.stored;
      }
    }
  }
  template <class Write>
  void CheckWrites(const char* key, const std::vector<WriteCase>& cases, Write write) {
    for (const WriteCase& c : cases) {
      // Without this, the value left by an earlier row would make the HasKey check of a refused
      // write fail.
      store_->DeleteKey(key);
      engine::LogCapture log;
      write(c.written);
      // storedText picks the branch, so a row without it must name an error: a refused write has
      // to be reported.
      if (c.storedText) {
        EXPECT_EQ(OpenDiskCopy()->GetString(key), c.storedText) << c.name;
        EXPECT_THAT(test_support::ErrorTexts(log), IsEmpty()) << c.name;
      } else {
        EXPECT_FALSE(store_->HasKey(key)) << c.name;
        EXPECT_THAT(test_support::ErrorTexts(log), ElementsAre(c.error)) << c.name;
      }
    }
  }
};

TEST_F(ArrayEncodingTest, DiceBoardIsTwentySixDigits) {
  std::vector<int> withTen = Board();
  // With no separator, a 10 would take two characters and make 27, and a reader could not tell
  // where each step ends.
  withTen[3] = 10;
  CheckWrites(kBoardKey,
              {
                  {"a board", Board(), "01234501234501234501234501", nullptr},
                  {"25 steps", std::vector<int>(25, 1), nullptr, "Save SaveDiceStepReward Error : lose data."},
                  {"none", std::nullopt, nullptr, "Save SaveDiceStepReward Error : lose data."},
                  {"a two-digit step", withTen, nullptr,
                   "Save SaveDiceStepReward Error : a step value is not a single digit."},
              },
              [](const Steps& v) { DiceSaver::DiceRewardEveryStep(v); });
  // The texts have 0, 26, 25, 27 and 26 characters. The last one passes the length check and so
  // reaches the digit check.
  CheckReads(kBoardKey,
             {
                 {"", std::nullopt, nullptr},
                 {"01234501234501234501234501", Board(), nullptr},
                 {"0123450123450123450123450", std::nullopt, "Read SaveDiceStepReward Error : lose data."},
                 {"012345012345012345012345012", std::nullopt, "Read SaveDiceStepReward Error : lose data."},
                 {"0123450123450123450123450x", std::nullopt,
                  "Read Tavrin_DiceRewardEveryStep Error : stored text has a non-digit part."},
             },
             [] { return DiceSaver::DiceRewardEveryStep(); });
}

TEST_F(ArrayEncodingTest, ScratchCardIsNineCommaSeparatedIntegers) {
  const char* shortError = "Save ScratchCardIndex Error : saveValue is null or not enough length.";
  // Commas allow negative and two-digit cells. Eleven cells are cut to the first nine, but eight
  // are refused, since no value could fill the gap.
  CheckWrites(kCardKey,
              {
                  {"nine cells", std::vector<int>{3, 0, 1, 4, 2, 2, 0, 1, 3}, "3,0,1,4,2,2,0,1,3", nullptr},
                  {"extra cells are dropped", std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "1,2,3,4,5,6,7,8,9",
                   nullptr},
                  {"a negative cell", std::vector<int>{-1, 0, 0, 0, 0, 0, 0, 0, 12}, "-1,0,0,0,0,0,0,0,12", nullptr},
                  {"eight cells", std::vector<int>(8, 1), nullptr, shortError},
                  {"none", std::nullopt, nullptr, shortError},
              },
              [](const Steps& v) { ScratchSaver::ScratchCardIndexs(v); });
  // Parsing stops after nine parts, so a bad tenth goes unnoticed. A trailing comma still makes a
  // ninth part, an empty one, and is reported as a non-integer rather than as too few. A space
  // inside a part is refused too, and 99999999999 does not fit a 32-bit int.
  CheckReads(kCardKey,
             {
                 {"", std::nullopt, nullptr},
                 {"3,0,1,4,2,2,0,1,3", std::vector<int>{3, 0, 1, 4, 2, 2, 0, 1, 3}, nullptr},
                 {"-1,0,0,0,0,0,0,0,12", std::vector<int>{-1, 0, 0, 0, 0, 0, 0, 0, 12}, nullptr},
                 {"1,2,3,4,5,6,7,8,9,x", std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}, nullptr},
                 {"1,2,3", std::nullopt, "Read Tavrin_ScratchCardIndexs Error : stored text has fewer than nine parts."},
                 {"1,2,3,4,5,6,7,8,", std::nullopt,
                  "Read Tavrin_ScratchCardIndexs Error : stored text has a part that is not an integer."},
                 {"1,2,x,4,5,6,7,8,9", std::nullopt,
                  "Read Tavrin_ScratchCardIndexs Error : stored text has a part that is not an integer."},
                 {"1, 2,3,4,5,6,7,8,9", std::nullopt,
                  "Read Tavrin_ScratchCardIndexs Error : stored text has a part that is not an integer."},
                 {"1,2,3,4,5,6,7,8,99999999999", std::nullopt,
                  "Read Tavrin_ScratchCardIndexs Error : stored text has a part that is not an integer."},
             },
             [] { return ScratchSaver::ScratchCardIndexs(); });
}

}  // namespace
}  // namespace tavrin
