/*
 * Maps each balance and grant counter to its own integer key in the store. Getters go through
 * GetCount, so a negative stored value is logged and repaired to 0. Balance setters clamp at 0,
 * while counter setters drop anything below 1. Each setter replaces the whole value and saves at
 * once, so a change is made by reading, adding and writing back.
 */
#include "game/core/savers/reward_saver.h"

#include "game/core/constants.h"
#include "game/core/savers/saver_store.h"

namespace tavrin {

namespace {

constexpr const char* kCash = "Tavrin_Cash";
constexpr const char* kGold = "Tavrin_Gold";
constexpr const char* kDiamond = "Tavrin_Diamond";
constexpr const char* kAmazon = "Tavrin_Amazon";
constexpr const char* kGetAmazonTimes = "Tavrin_GetAmazonTimes";
constexpr const char* kToken777 = "Tavrin_SpecialToken777";
constexpr const char* kGet777Times = "Tavrin_Get777Times";
constexpr const char* kTokenFruits = "Tavrin_SpecialTokenFruits";
constexpr const char* kGetFruitsTimes = "Tavrin_GetFruitsTimes";

}  // namespace

// The setter cannot refuse a purchase: spending 300 from a balance of 200 passes -100 and stores
// 0. Callers have to compare the price with the balance first.
std::int32_t RewardSaver::Cash() { return saver::GetCount(kCash, 0); }
void RewardSaver::Cash(std::int32_t value) { saver::SetNonNegative(kCash, value); }
// Default_GoldNum applies only while the key is absent. A stored 0 stays 0, and a damaged negative
// value reads as 0, not as the starting amount.
std::int32_t RewardSaver::Gold() { return saver::GetCount(kGold, Constants::Default_GoldNum); }
void RewardSaver::Gold(std::int32_t value) { saver::SetNonNegative(kGold, value); }
std::int32_t RewardSaver::Diamond() { return saver::GetCount(kDiamond, 0); }
void RewardSaver::Diamond(std::int32_t value) { saver::SetNonNegative(kDiamond, value); }
std::int32_t RewardSaver::Amazon() { return saver::GetCount(kAmazon, 0); }
void RewardSaver::Amazon(std::int32_t value) { saver::SetNonNegative(kAmazon, value); }
std::int32_t RewardSaver::SpecialToken_777() { return saver::GetCount(kToken777, 0); }
void RewardSaver::SpecialToken_777(std::int32_t value) { saver::SetNonNegative(kToken777, value); }
std::int32_t RewardSaver::SpecialToken_Fruits() { return saver::GetCount(kTokenFruits, 0); }
void RewardSaver::SpecialToken_Fruits(std::int32_t value) { saver::SetNonNegative(kTokenFruits, value); }

std::int32_t RewardSaver::GetAmazonTimes() { return saver::GetCount(kGetAmazonTimes, 0); }
// A write of 0 is ignored, so a counter cannot be reset to 0 through its setter. Going down from 3
// to 2 is still accepted.
void RewardSaver::GetAmazonTimes(std::int32_t value) { saver::SetIfAtLeast(kGetAmazonTimes, value, 1); }
std::int32_t RewardSaver::Get777Times() { return saver::GetCount(kGet777Times, 0); }
void RewardSaver::Get777Times(std::int32_t value) { saver::SetIfAtLeast(kGet777Times, value, 1); }
std::int32_t RewardSaver::GetFruitsTimes() { return saver::GetCount(kGetFruitsTimes, 0); }
void RewardSaver::GetFruitsTimes(std::int32_t value) { saver::SetIfAtLeast(kGetFruitsTimes, value, 1); }

}  // namespace tavrin
