#pragma once
// The text asset "ConfigAssets/Localization_Config": one key-to-text table per language. `id` is a
// row number for the editor; the game reads only `Key` and `LocalizationText`.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// Every key the game looks texts up by, with what fills the "{0}" of the keys used as a format
// (nullptr: the text is shown as it stands). Both language tables hold all of them.
#define TAVRIN_TXT_KEYS(X)                                                     \
  X(Loading, nullptr)                                                          \
  X(GoogleTips, nullptr)                                                       \
  X(RollsTips, "the dice rolls left until the next gift")                      \
  X(RollsTipsOne, nullptr)                                                     \
  X(AfterTime, "the time until gifts are available again")                     \
  X(UnlockTime, "a space and the minutes and seconds left (mm:ss)")            \
  X(MoreTicketsTips, nullptr)                                                  \
  X(NoVideoReady, nullptr)                                                     \
  X(Free, nullptr)                                                             \
  X(Ticket, nullptr)                                                           \
  X(Get, nullptr)                                                              \
  X(Watch, nullptr)                                                            \
  X(Claim, nullptr)                                                            \
  X(PhonePuzzle, nullptr)                                                      \
  X(Cash, nullptr)                                                             \
  X(Gold, nullptr)                                                             \
  X(VideoTaskDes, nullptr)                                                     \
  X(ScratchTaskDes, "the number of scratch plays")                             \
  X(WheelTaskDes, "the number of wheel spins")                                 \
  X(SlotsTaskDes, "the number of slot spins")                                  \
  X(DiceTaskDes, "the number of dice rolls")                                   \
  X(CircuitsTaskDes, "the number of board laps")                               \
  X(Puzzle, nullptr)                                                           \
  X(Remaining, nullptr)                                                        \
  X(ClaimReward, nullptr)                                                      \
  X(Random, nullptr)                                                           \
  X(NoTicketTips, nullptr)                                                     \
  X(RedeemGiftFailTips, nullptr)                                               \
  X(NotEnoughTokenTips, nullptr)                                               \
  X(ToCompleteTaskTips, nullptr)                                               \
  X(SignedTips, nullptr)                                                       \
  X(Exchange, nullptr)                                                         \
  X(GiveUp, nullptr)                                                           \
  X(TaskCompleteTips, nullptr)                                                 \
  X(GO, nullptr)                                                               \
  X(YouGet, nullptr)                                                           \
  X(RedeemOut, nullptr)                                                        \
  X(SignIn, nullptr)                                                           \
  X(NoThanks, nullptr)                                                         \
  X(GetEnergyTips, nullptr)                                                    \
  X(ExchangeTask1, "the rewarded-video target (100)")                          \
  X(ExchangeTask2, "the active-day target (7)")                                \
  X(ExchangeTaskTips, nullptr)                                                 \
  X(ExtraRewardTips, nullptr)                                                  \
  X(Day, "the sign-in day number")                                             \
  X(StoreNotKept, nullptr)

// The keys as constants whose value is their own name: TXT::Loading == "Loading".
namespace TXT {
#define TAVRIN_TXT_CONSTANT(name, filler) inline constexpr const char* name = #name;
TAVRIN_TXT_KEYS(TAVRIN_TXT_CONSTANT)
#undef TAVRIN_TXT_CONSTANT
}  // namespace TXT

struct TxtKey {
  const char* key;
  const char* placeholder;  // what fills "{0}"; nullptr for a plain text
};

inline constexpr TxtKey kTxtKeys[] = {
#define TAVRIN_TXT_ENTRY(name, filler) {#name, filler},
    TAVRIN_TXT_KEYS(TAVRIN_TXT_ENTRY)
#undef TAVRIN_TXT_ENTRY
};

struct LocalizationStruct {
  std::int32_t id = 0;
  std::string Key;
  std::string LocalizationText;
};

struct Localization_Config {
  std::vector<LocalizationStruct> EN_Localizations;
  std::vector<LocalizationStruct> PT_Localizations;
};

// The asset's JSON text as records; on a fault `fault` names it and nothing is returned.
std::optional<Localization_Config> ParseLocalizationConfig(std::string_view jsonText, std::string& fault);

// Loads the asset by resource path; a missing or mistyped asset is logged as an error naming the
// resource and the fault, and gives nullopt.
std::optional<Localization_Config> LoadLocalizationConfig(
    std::string_view resourcePath = "ConfigAssets/Localization_Config");

}  // namespace tavrin
