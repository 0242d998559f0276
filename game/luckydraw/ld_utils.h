#pragma once
// Number texts of the lucky-draw screens.
#include <string>

namespace tavrin {

class LD_Utils {
 public:
  // Phone pieces from tenths: 1 -> "0.1", 10 -> "1", 79 -> "7.9", 100 -> "10".
  static std::string Get_LD_PhoneDebris_ShowStr(int num);
  // Cents as money without a sign: 5 -> "0.05", 250 -> "2.50", -250 -> "2.50".
  static std::string Get_LD_Cash_ShowStr(int num);
};

}  // namespace tavrin
