#pragma once
// The only code that touches the lucky-draw store keys: the LD_Data record as JSON text under
// "LD_Save_Data" and nine integer flags under keys of their own. Nothing is cached; every change is
// Get_LD_Data(), change the copy, Save_LD_Data(copy).
#include <string>

#include "game/core/savers/ld_data.h"

namespace tavrin {

class LD_Save {
 public:
  // A fresh copy of the stored record. With nothing stored, or a stored text that cannot be read
  // back (logged), a new record is built, stored at once and returned.
  static LD_Data Get_LD_Data();
  static void Save_LD_Data(const LD_Data& _Data);

  // The record as stored: one JSON object without white space, members in declaration order,
  // date-times as "MM/dd/yyyy HH:mm:ss".
  static std::string ToJson(const LD_Data& data);

  // Flags: a negative value is stored as 0; every write saves.
  static int RefreshTask();
  static void RefreshTask(int value);
  static int PhoneTaskSign();
  static void PhoneTaskSign(int value);
  static int PhoneTaskSign2();
  static void PhoneTaskSign2(int value);
  static int PhoneTaskTip1();
  static void PhoneTaskTip1(int value);
  static int PhoneTaskTip2();
  static void PhoneTaskTip2(int value);
  static int PhoneTaskTip3();
  static void PhoneTaskTip3(int value);
  static int PhoneTaskTip4();
  static void PhoneTaskTip4(int value);
  static int PhoneTaskTip5();
  static void PhoneTaskTip5(int value);
  static int PhoneTaskTip6();
  static void PhoneTaskTip6(int value);
};

}  // namespace tavrin
