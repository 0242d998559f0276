/*
 * Turns values of two reward enumerations into text through one shared lookup. Each overload owns
 * a table of names and hands it to the template, which uses the value as the index.
 */
#include "game/core/reward_type_names.h"

#include <array>
#include <string_view>

namespace tavrin {

namespace {

template <typename Enum, std::size_t N>
std::string NameOf(Enum type, const std::array<std::string_view, N>& names) {
  const auto index = static_cast<std::int32_t>(type);
  // Checked while still signed, so -1 gives "-1" instead of a huge index.
  if (index < 0 || index >= static_cast<std::int32_t>(N)) return std::to_string(index);
  return std::string(names[static_cast<std::size_t>(index)]);
}

}  // namespace

std::string RewardTypeName(PopRewardPanel_RewardType type) {
  // Position is the value: ExtraGold = 4 reads entry 4, so keep enumerator order.
  static constexpr std::array<std::string_view, 7> kNames = {"Cash",      "Gold",     "Extra",   "ExtraCash",
                                                             "ExtraGold", "SignGold", "SignCash"};
  return NameOf(type, kNames);
}

std::string RewardTypeName(PopDoublePanel_RewardType type) {
  static constexpr std::array<std::string_view, 11> kNames = {
      "Gold",        "Diamond",           "Cherry", "Orange", "Watermalen", "SSS", "ScratchTicket", "Amazon",
      "WheelTicket", "SignScratchTicket", "TypeNum"};
  return NameOf(type, kNames);
}

}  // namespace tavrin
