#include "game/luckydraw/ld_utils.h"

#include <cstdint>

#include "game/core/utils.h"

namespace tavrin {

namespace {

std::string TenthsText(std::int64_t tenths) {
  if (tenths <= 8) return "0." + std::to_string(tenths);
  const std::int64_t whole = tenths / 10, rest = tenths % 10;
  return rest != 0 ? std::to_string(whole) + "." + std::to_string(rest) : std::to_string(whole);
}

}  // namespace

std::string LD_Utils::Get_LD_PhoneDebris_ShowStr(int num) {
  // Pieces never go below 0, but a negative count must still read as a number ("-1.5", not
  // "0.-15"); widened so the most negative value has a magnitude.
  if (num < 0) return "-" + TenthsText(-static_cast<std::int64_t>(num));
  return TenthsText(num);
}

std::string LD_Utils::Get_LD_Cash_ShowStr(int num) { return Utils::Get_CashShowText(num); }

}  // namespace tavrin
