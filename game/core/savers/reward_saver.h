#pragma once
// The player's balances (cash in hundredths of the shown unit) and the grant counters of the
// double-reward pop-up. No balance is ever stored below 0.
#include <cstdint>

namespace tavrin {

class RewardSaver {
 public:
  static std::int32_t Cash();
  static void Cash(std::int32_t value);
  static std::int32_t Gold();
  static void Gold(std::int32_t value);
  static std::int32_t Diamond();
  static void Diamond(std::int32_t value);
  static std::int32_t Amazon();
  static void Amazon(std::int32_t value);
  static std::int32_t SpecialToken_777();
  static void SpecialToken_777(std::int32_t value);
  static std::int32_t SpecialToken_Fruits();
  static void SpecialToken_Fruits(std::int32_t value);

  // Grant counters: only values above 0 are stored.
  static std::int32_t GetAmazonTimes();
  static void GetAmazonTimes(std::int32_t value);
  static std::int32_t Get777Times();
  static void Get777Times(std::int32_t value);
  static std::int32_t GetFruitsTimes();
  static void GetFruitsTimes(std::int32_t value);
};

}  // namespace tavrin
