/*
 * Stores two switches and two bounded counters, and adds up the play counters of the four games.
 * The sum is computed from the other savers on each call and has no key of its own.
 */
#include "game/core/savers/sdk_saver.h"

#include "game/core/balance_math.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/saver_store.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/slots_saver.h"
#include "game/core/savers/wheel_saver.h"
#include "game/core/setting.h"

namespace tavrin {

namespace {

constexpr const char* kPackB = "Tavrin_PackB";
constexpr const char* kNeedRV = "NeedRV";
constexpr const char* kRVTime = "RVTime";
constexpr const char* kActiveTime = "ActiveTime";

}  // namespace

// The configured default decides only until a value is first stored.
bool SDKSaver::PackB() { return saver::GetBool(kPackB, Setting::setting().defaultPackB); }
void SDKSaver::PackB(bool value) { saver::SetBool(kPackB, value); }

bool SDKSaver::NeedRV() { return saver::GetBool(kNeedRV, true); }
// Reads as true until false is written. From then on it stays false, because writes of true are
// ignored.
void SDKSaver::NeedRV(bool value) { saver::SetOneWay(kNeedRV, value, false); }

// The ledger caps the ad count at 100 and the active days at 7 (Add_Save_RVTime, Add_Save_ActiveTime).
std::int32_t SDKSaver::RVTime() { return saver::GetIntClamped(kRVTime, 0, 0, 100); }
// The setter stops only negative values; the upper bound acts on reading, where a stored 130 is
// logged and rewritten as 100.
void SDKSaver::RVTime(std::int32_t value) { saver::SetNonNegative(kRVTime, value); }
std::int32_t SDKSaver::ActiveTime() { return saver::GetIntClamped(kActiveTime, 0, 0, 7); }
void SDKSaver::ActiveTime(std::int32_t value) { saver::SetNonNegative(kActiveTime, value); }

std::int32_t SDKSaver::TotalPlayTimes() {
  // ScratchTotalPlayTimes alone may be as high as the int32 maximum, so a plain + could overflow,
  // which is undefined for signed integers.
  return SaturatingAdd(SaturatingAdd(DiceSaver::DiceTotalPlayTimes(), ScratchSaver::ScratchTotalPlayTimes()),
                       SaturatingAdd(WheelSaver::WheelTotalPlayTimes(), SlotsSaver::SlotsTotalPlayTimes()));
}

}  // namespace tavrin
