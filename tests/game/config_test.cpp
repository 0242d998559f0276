/*
 * Checks how the tuning and text assets are parsed, validated and loaded, and that a fault is
 * reported by name. Faults come in two layers: the parser rejects a value of the wrong type or a
 * field that is absent, while CheckConfig reads a folder and lists values that parse but do not
 * work together. The tables of cases take a shipped asset as JSON, spoil one thing in it through a
 * lambda, and compare the message. Several expected messages quote shipped numbers and row
 * positions, so retuning the assets can mean updating the tables.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/res/paths.h"
#include "engine/res/resources.h"
#include "game/core/config_check.h"
#include "support/case_names.h"
#include "support/scratch_path.h"

namespace tavrin {
namespace {

using test_support::PrintTo;
using nlohmann::json;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::filesystem::path kAssets = TAVRIN_ASSETS_DIR;

// Parses the file anew on each call, so a test may spoil the result without touching the shipped
// asset. The file has to be readable, because the text is dereferenced unchecked, and broken JSON
// throws.
json ShippedAsset(const char* name) { return json::parse(*engine::ReadFileText(kAssets / "ConfigAssets" / name)); }

// A private assets folder holding copies of the shipped assets that a test may spoil.
class ConfigFolder : public ::testing::Test {
 protected:
  // Both assets are written, so that spoiling one does not also raise the fault for a file that is
  // not there. The assets path is only remembered here; a test that loads through the resource
  // paths sets it itself.
  void SetUp() override {
    dir_ = test_support::TestScratchPath("tavrin-config");
    std::filesystem::create_directories(dir_ / "ConfigAssets");
    Write("Tavrin_Config.json", ShippedAsset("Tavrin_Config.json").dump());
    Write("Localization_Config.json", ShippedAsset("Localization_Config.json").dump());
    previousAssets_ = engine::Paths::Assets();
  }
  // Restores the path before deleting the folder, so the global path is not left naming a removed
  // directory. It also runs after a failed ASSERT, so a test need not clean up for itself.
  void TearDown() override {
    engine::Paths::SetAssets(previousAssets_);
    std::filesystem::remove_all(dir_);
  }
  // Opening the stream empties the file, so the text replaces the whole asset. The temporary
  // closes at the end of the statement, and a check that follows reads the complete text.
  void Write(const char* name, const std::string& text) { std::ofstream(dir_ / "ConfigAssets" / name) << text; }

  std::filesystem::path dir_;
  std::filesystem::path previousAssets_;
};

// Matching on an empty list, rather than on a flag, makes a failure print the faults that were
// found.
TEST(ShippedConfig, PassesEveryCheck) { EXPECT_THAT(CheckConfig(kAssets), IsEmpty()); }

TEST(ShippedConfig, LoadsThroughTheResourcePaths) {
  const std::filesystem::path previous = engine::Paths::Assets();
  engine::Paths::SetAssets(kAssets);
  const std::optional<Tavrin_Config> tuning = LoadTavrinConfig();
  const std::optional<Localization_Config> texts = LoadLocalizationConfig();
  // Restored before the first ASSERT, because a failing one returns at once and would leave the
  // path changed for later tests. There is no fixture here to do it.
  engine::Paths::SetAssets(previous);
  ASSERT_TRUE(tuning && texts);
  EXPECT_EQ(tuning->DiceConfigs.size(), 6u);
  EXPECT_EQ(tuning->WheelConfigs.size(), 12u);
  // One English row is expected for each key in kTxtKeys, so a key added there needs a row in the
  // asset too.
  EXPECT_EQ(texts->EN_Localizations.size(), std::size(kTxtKeys));
}

// One way to spoil an asset that still gets as far as CheckConfig. The asset picks the file, spoil
// edits its parsed copy in place, and fault is a part of the message to expect.
struct Mutation {
  const char* name;
  const char* asset;
  std::function<void(json&)> spoil;
  const char* fault;
};

// ConfigFolder is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class ConfigFaults : public ConfigFolder, public ::testing::WithParamInterface<Mutation> {};

// Returns a reference into the document, so the caller can assign to a field of the row directly.
// If no row has the type, the first row is returned and spoiled instead, and the expected fault
// would then not be found. The reference is good until the table gains or loses rows.
json& Row(json& tuning, const char* table, Dice_StepType type) {
  for (json& row : tuning[table]) {
    if (row["stepType"] == static_cast<int>(type)) return row;
  }
  return tuning[table][0];
}

// Returns the text value itself rather than its row, so an assignment replaces the text. An
// unknown key falls back to the first row, as in Row().
json& Text(json& texts, const char* table, const char* key) {
  for (json& row : texts[table]) {
    if (row["Key"] == key) return row["LocalizationText"];
  }
  return texts[table][0]["LocalizationText"];
}

// Removes each row with the key, not just the first, so no duplicate can keep the key present.
// remove_if moves the rows to keep to the front and erase cuts off the rest.
void EraseKey(json& texts, const char* table, const char* key) {
  auto& rows = texts[table];
  rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const json& r) { return r["Key"] == key; }), rows.end());
}

TEST_P(ConfigFaults, AreNamed) {
  const Mutation& m = GetParam();
  json asset = ShippedAsset(m.asset);
  m.spoil(asset);
  Write(m.asset, asset.dump());
  // One listed fault has to contain the text; others may stand beside it, since a single change
  // can break more than one rule.
  EXPECT_THAT(CheckConfig(dir_), Contains(HasSubstr(m.fault)));
}

// The table below stores these pointers rather than copies, which works because string literals
// live for the whole run.
const char* kTuning = "Tavrin_Config.json";
const char* kTexts = "Localization_Config.json";

// The edits lean on the shipped values. Raising Gold's maximum to 18 brings the dealt steps to 27,
// so the other kinds add up to 9, and 27 is more than the 25 steps available. Setting CashRange
// position 2 to 1000 puts it below the 2000 at position 1. Erasing one row of a table that goes
// with the seven cash ranges leaves 6. Where two rows force the same spin, the earlier one wins:
// giving wheel slot 2 the spin 4 that slot 8 already has pays slot 2.
INSTANTIATE_TEST_SUITE_P(
    Mutations, ConfigFaults,
    ::testing::Values(
        Mutation{"DiceCountsOverflow", kTuning,
                 [](json& cfg) { Row(cfg, "DiceConfigs", Dice_StepType::Gold)["MaxRandomNum"] = 18; },
                 "DiceConfigs: the counts of the dealt kinds can reach 27, "
                 "more than the 25 steps after the start step"},
        Mutation{"DiceKindMissing", kTuning,
                 [](json& cfg) { cfg["DiceConfigs"].erase(3); }, "DiceConfigs: Scratch has no row"},
        Mutation{"DiceKindRepeated", kTuning, [](json& cfg) { cfg["DiceConfigs"].push_back(cfg["DiceConfigs"][1]); },
                 "DiceConfigs: Gold has 2 rows; only the first is used"},
        Mutation{"DiceEmptyWithoutWeight", kTuning,
                 [](json& cfg) { Row(cfg, "DiceConfigs", Dice_StepType::Empty)["Weight"] = 0; },
                 "DiceConfigs: Empty: Weight is 0"},
        Mutation{"DiceCappedRunFillsWindow", kTuning,
                 [](json& cfg) { Row(cfg, "DiceConfigs", Dice_StepType::Cash)["MaxRandomNum"] = 5; },
                 "DiceConfigs: up to 5 Cash and Amazon steps can be dealt"},
        Mutation{"DiceCountMinAboveMax", kTuning,
                 [](json& cfg) { Row(cfg, "DiceConfigs", Dice_StepType::Slots)["MinRandomNum"] = 6; },
                 "DiceConfigs: Slots: MinRandomNum 6 is above MaxRandomNum"},
        Mutation{"CashRangeFalls", kTuning, [](json& cfg) { cfg["CashRange"][2] = 1000; },
                 "CashRange: 1000 at position 2 is not above 2000 before it"},
        Mutation{"ExtraBonusRowMissing", kTuning, [](json& cfg) { cfg["ExtraBonusConfigs"].erase(6); },
                 "ExtraBonusConfigs: 6 rows for 7 cash ranges"},
        Mutation{"ExtraBonusRangeIndexOff", kTuning, [](json& cfg) { cfg["ExtraBonusConfigs"][3]["RangeIndex"] = 4; },
                 "ExtraBonusConfigs row 3: RangeIndex is 4; rows are used by position, so it must be 3"},
        Mutation{"GiftEveryRoll", kTuning, [](json& cfg) { cfg["ExtraBonusConfigs"][0]["NeedTargetStep"] = 0; },
                 "ExtraBonusConfigs row 0: NeedTargetStep is 0"},
        Mutation{"SpecialPropsRowMissing", kTuning, [](json& cfg) { cfg["SpecialPropsConfigs"].erase(0); },
                 "SpecialPropsConfigs: 6 rows for 7 cash ranges"},
        Mutation{"CashMultipliersEmpty", kTuning,
                 [](json& cfg) { cfg["SpecialPropsConfigs"][2]["CashMutiple"] = json::array(); },
                 "SpecialPropsConfigs row 2: CashMutiple is empty"},
        Mutation{"MultiplierShrinks", kTuning, [](json& cfg) { cfg["SpecialPropsConfigs"][1]["GoldMutiple"][0] = 0.5; },
                 "SpecialPropsConfigs row 1: GoldMutiple holds 0.5"},
        Mutation{"CashMultiplierOffTheMarquee", kTuning,
                 [](json& cfg) { cfg["SpecialPropsConfigs"][1]["CashMutiple"].push_back(4); },
                 "SpecialPropsConfigs row 1: CashMutiple holds 4, which the reward marquee cannot show (its "
                 "multipliers: 2, 3, 5, 1, 1.5)"},
        Mutation{"JackpotMultiplierOffTheMarquee", kTuning,
                 [](json& cfg) { cfg["JackpotConfigs"][5]["mutiplePool"][0] = 1.2; },
                 "JackpotConfigs row 5: mutiplePool holds 1.2, which the reward marquee cannot show"},
        Mutation{"CashRewardMinAboveMax", kTuning,
                 [](json& cfg) { cfg["SpecialPropsConfigs"][4]["MinCashReward"] = 900; },
                 "SpecialPropsConfigs row 4: MinCashReward 900 is above MaxCashReward 25"},
        Mutation{"JackpotAmountNotOnReel", kTuning,
                 [](json& cfg) { cfg["JackpotConfigs"][1]["cashPool"].push_back(300); },
                 "JackpotConfigs row 1: cashPool holds 300, which the dice slots reels cannot show"},
        Mutation{"JackpotGoldPoolEmpty", kTuning,
                 [](json& cfg) { cfg["JackpotConfigs"][5]["goldPool"] = json::array(); },
                 "JackpotConfigs row 5: goldPool is empty"},
        Mutation{"JackpotRowsShort", kTuning, [](json& cfg) { cfg["JackpotConfigs"].erase(2); },
                 "JackpotConfigs: 6 rows for 7 cash ranges"},
        Mutation{"ScratchEmpty", kTuning, [](json& cfg) { cfg["ScratchConfigs"] = json::array(); },
                 "ScratchConfigs: the list is empty"},
        Mutation{"ScratchRowsOutOfOrder", kTuning, [](json& cfg) { cfg["ScratchConfigs"][2]["RangeCashStart"] = 100; },
                 "ScratchConfigs row 2: RangeCashStart 100 is below 5000 of the row before"},
        Mutation{"ScratchFirstRowLate", kTuning, [](json& cfg) { cfg["ScratchConfigs"][0]["RangeSssStart"] = 3; },
                 "ScratchConfigs: the first row starts at 3 777 tokens"},
        Mutation{"ScratchCashCardsStop", kTuning, [](json& cfg) { cfg["ScratchConfigs"][1]["minScratchTimes"] = 0; },
                 "ScratchConfigs row 1: minScratchTimes is 0"},
        Mutation{"SlotsOutcomeMissing", kTuning, [](json& cfg) { cfg["SlotsConfigs"].erase(4); },
                 "SlotsConfigs: Cherry has no row"},
        Mutation{"SlotsForcedTwice", kTuning, [](json& cfg) { cfg["SlotsConfigs"][5]["RewardThisWhereIndex"] = {3}; },
                 "SlotsConfigs: spin 3 is forced for both Cherry and Orange; only Cherry is paid"},
        Mutation{"SlotsFactorMinAboveMax", kTuning,
                 [](json& cfg) { cfg["SlotsConfigs"][0]["RewardPercentRangeMin"] = 4.0; },
                 "SlotsConfigs: Gold: RewardPercentRangeMin 4 is above RewardPercentRangeMax 3"},
        Mutation{"WheelSlotMissing", kTuning, [](json& cfg) { cfg["WheelConfigs"].erase(11); },
                 "WheelConfigs: 11 rows; the wheel has 12 slots"},
        Mutation{"WheelCountAsPrize", kTuning, [](json& cfg) { cfg["WheelConfigs"][0]["rewardType"] = 6; },
                 "WheelConfigs slot 0: rewardType is TypeNum"},
        Mutation{"WheelForcedTwice", kTuning, [](json& cfg) { cfg["WheelConfigs"][2]["rewardThisWhereIndex"] = 4; },
                 "WheelConfigs: spin 4 is forced for slots 2 and 8; only slot 2 wins it"},
        Mutation{"WheelOnlyCapped", kTuning,
                 [](json& cfg) {
                   // The other rows stay in the table with weight 0, because erasing them would
                   // raise the fault for a wheel without its 12 slots.
                   for (json& row : cfg["WheelConfigs"]) {
                     // Types 1 and 4 are the Cash and Amazon prizes named in the expected fault,
                     // so after the loop no other slot can be drawn by weight.
                     if (row["rewardType"] != 1 && row["rewardType"] != 4) row["weight"] = 0;
                   }
                 },
                 "WheelConfigs: only Cash and Amazon slots have weight"},
        Mutation{"TuningNotJson", kTuning,
                 [](json& cfg) { cfg = "not an object"; }, "Tavrin_Config: the asset is not a JSON object"},
        Mutation{"TextMissing", kTexts, [](json& l) { EraseKey(l, "PT_Localizations", "Loading"); },
                 "PT_Localizations: key \"Loading\" is missing"},
        Mutation{"PlaceholderMissing", kTexts, [](json& l) { Text(l, "EN_Localizations", "Day") = "Day"; },
                 "EN_Localizations: key \"Day\" has no \"{0}\" for the sign-in day number"},
        Mutation{"PlaceholderUnfilled", kTexts, [](json& l) { Text(l, "PT_Localizations", "Free") = "Grátis {0}"; },
                 "PT_Localizations: key \"Free\" shows \"{0}\", but nothing fills it"},
        Mutation{"TextEmpty", kTexts, [](json& l) { Text(l, "EN_Localizations", "GO") = ""; },
                 "EN_Localizations: key \"GO\" has an empty text"},
        Mutation{"KeyTwice", kTexts, [](json& l) { l["EN_Localizations"].push_back(l["EN_Localizations"][7]); },
                 "EN_Localizations: key \"Free\" appears 2 times; only the last row's text is used"},
        Mutation{"KeyUnknown", kTexts,
                 [](json& l) {
                   // The misspelling is deliberate. The correct "Loading" row stays, so what is
                   // wrong is the extra key and not an absent one.
                   l["PT_Localizations"].push_back({{"id", 99}, {"Key", "Lodaing"}, {"LocalizationText", "x"}});
                 },
                 "PT_Localizations: key \"Lodaing\" is not a key the game looks up"}),
    test_support::CaseName());

// Here the file itself is gone, which no edit of its JSON can bring about. The expected text stops
// at "the file", so the test does not depend on how the message goes on.
TEST_F(ConfigFolder, MissingAssetIsNamed) {
  std::filesystem::remove(dir_ / "ConfigAssets" / "Localization_Config.json");
  EXPECT_THAT(CheckConfig(dir_), Contains(HasSubstr("Localization_Config: the file")));
}

// A change that breaks the type or shape of the tuning asset. Unlike in Mutation, the fault is the
// whole message, and the asset is always the tuning one.
struct Mistyped {
  const char* name;
  std::function<void(json&)> spoil;
  const char* fault;
};

// The text goes straight to the parser, so no scratch folder is needed.
class MistypedTuning : public ::testing::TestWithParam<Mistyped> {};

TEST_P(MistypedTuning, IsRejectedWithTheFieldNamed) {
  json asset = ShippedAsset("Tavrin_Config.json");
  GetParam().spoil(asset);
  std::string fault;
  EXPECT_FALSE(ParseTavrinConfig(asset.dump(), fault));
  // The messages must be equal in full, which pins the path to the field, its index and the
  // wording, and leaves no room for a second fault.
  EXPECT_EQ(fault, GetParam().fault);
}

// The indexes in the messages count from 0, so DiceConfigs[2] is the third row. Nothing is
// converted to fit: "25" in quotes is not taken as 25, and 1.5 is not cut to 1. The value
// 4294967296 is 2^32, which would turn into 0 if it were narrowed to 32 bits unchecked. For the
// reward type, 10 is refused while 9 is accepted, as the mapping test below shows.
INSTANTIATE_TEST_SUITE_P(
    Fields, MistypedTuning,
    ::testing::Values(Mistyped{"TextForInteger", [](json& cfg) { cfg["DiceConfigs"][2]["Weight"] = "25"; },
                               "DiceConfigs[2].Weight is not a 32-bit integer"},
                      Mistyped{"RealForInteger", [](json& cfg) { cfg["WheelConfigs"][0]["rewardNum"] = 1.5; },
                               "WheelConfigs[0].rewardNum is not a 32-bit integer"},
                      Mistyped{"BeyondInt32", [](json& cfg) { cfg["CashRange"][1] = 4294967296LL; },
                               "CashRange[1] is not a 32-bit integer"},
                      Mistyped{"UnknownEnumValue", [](json& cfg) { cfg["SlotsConfigs"][0]["RewardType"] = 10; },
                               "SlotsConfigs[0].RewardType is 10, not a value of Slots_RewardType"},
                      Mistyped{"FieldMissing", [](json& cfg) { cfg["JackpotConfigs"][0].erase("mutiplePool"); },
                               "JackpotConfigs[0].mutiplePool is missing"},
                      Mistyped{"ListMissing", [](json& cfg) { cfg.erase("ScratchConfigs"); },
                               "ScratchConfigs is missing"},
                      Mistyped{"ObjectForList", [](json& cfg) { cfg["CashRange"] = json::object(); },
                               "CashRange is not a list"},
                      Mistyped{"TextInRealList",
                               [](json& cfg) { cfg["SpecialPropsConfigs"][0]["CashMutiple"][1] = "2"; },
                               "SpecialPropsConfigs[0].CashMutiple[1] is not a number"},
                      Mistyped{"RowNotObject", [](json& cfg) { cfg["ExtraBonusConfigs"][4] = 7; },
                               "ExtraBonusConfigs[4] is not a JSON object"}),
    test_support::CaseName());

// Tests the parser alone. The document has one row per table, which CheckConfig would fault for
// the dice kinds without a row, but the parser looks at types and names and accepts it.
TEST(TuningParse, MapsEachFieldByName) {
  // Distinct values everywhere, so a field read into its neighbour shows.
  const char* text = R"({
    "DiceConfigs": [{"stepType": 4, "MinRandomNum": 1, "MaxRandomNum": 2, "Weight": 3, "MaxCanGetValue": 4}],
    "CashRange": [0, 7],
    "ExtraBonusConfigs": [{"RangeIndex": 5, "NeedTargetStep": 6, "CashBonusRate": 0.25, "MinCashBonus": 7,
                           "MaxCashBonus": 8, "GoldBonusRate": 0.5, "MinGoldBonus": 9, "MaxGoldBonus": 10}],
    "SpecialPropsConfigs": [{"RangeIndex": 11, "MinCashReward": 12, "MaxCashReward": 13, "CashMutiple": [1.5],
                             "MinGoldReward": 14, "MaxGoldReward": 15, "GoldMutiple": [2.5, 3]}],
    "JackpotConfigs": [{"noRewardRate": 0.125, "cashRewardRate": 0.375, "cashPool": [50], "goldRewardRate": 0.75,
                        "goldPool": [500, 1000], "mutiplePool": [4]}],
    "ScratchConfigs": [{"RangeCashStart": 16, "minScratchTimes": 17, "maxScratchTimes": 18, "minCash": 19,
                        "maxCash": 20, "RangeSssStart": 21, "sssWeight": 22, "goldWeight": 23, "minGold": 24,
                        "maxGold": 25}],
    "SlotsConfigs": [{"RewardType": 9, "Weight": 26, "RewardThisWhereIndex": [27, 28], "RewardPercentRangeMin": 0.5,
                      "RewardPercentRangeMax": 1.5, "MaxCanGetValue": 29}],
    "WheelConfigs": [{"rewardType": 5, "rewardNum": 30, "weight": 31, "rewardThisWhereIndex": 32,
                      "maxCanGetValue": 33}]
  })";
  std::string fault;
  const std::optional<Tavrin_Config> c = ParseTavrinConfig(text, fault);
  // Prints the parser's own fault when the text is refused, and stops before the empty result is
  // dereferenced.
  ASSERT_TRUE(c) << fault;
  const DiceConfig& d = c->DiceConfigs[0];
  // The number 4 in the JSON must arrive as the enum value Amazon, which pins the numbering the
  // asset relies on.
  EXPECT_EQ(d.stepType, Dice_StepType::Amazon);
  // Comparing whole lists makes a failure print all the fields side by side, so two swapped fields
  // are easy to spot.
  EXPECT_EQ(std::vector<int>({d.MinRandomNum, d.MaxRandomNum, d.Weight, d.MaxCanGetValue}),
            std::vector<int>({1, 2, 3, 4}));
  EXPECT_EQ(c->CashRange, std::vector<std::int32_t>({0, 7}));
  const ExtraBonusConfig& e = c->ExtraBonusConfigs[0];
  // The integer fields are gathered apart from the rates, which sit between them in the JSON and
  // are compared as floats next.
  EXPECT_EQ(std::vector<int>(
                {e.RangeIndex, e.NeedTargetStep, e.MinCashBonus, e.MaxCashBonus, e.MinGoldBonus, e.MaxGoldBonus}),
            std::vector<int>({5, 6, 7, 8, 9, 10}));
  // Exact comparison of floats is sound here because 0.25 and 0.5 have exact binary forms; the
  // other fractions in this document do too.
  EXPECT_EQ(std::vector<float>({e.CashBonusRate, e.GoldBonusRate}), std::vector<float>({0.25f, 0.5f}));
  const SpecialPropsConfig& s = c->SpecialPropsConfigs[0];
  EXPECT_EQ(std::vector<int>({s.RangeIndex, s.MinCashReward, s.MaxCashReward, s.MinGoldReward, s.MaxGoldReward}),
            std::vector<int>({11, 12, 13, 14, 15}));
  EXPECT_EQ(s.CashMutiple, std::vector<float>({1.5f}));
  // The 3 is written without a decimal point, and a list of reals must still accept it. The
  // reverse is refused: 1.5 in an integer field is a fault.
  EXPECT_EQ(s.GoldMutiple, std::vector<float>({2.5f, 3.0f}));
  const JackpotConfig& j = c->JackpotConfigs[0];
  EXPECT_EQ(std::vector<float>({j.noRewardRate, j.cashRewardRate, j.goldRewardRate}),
            std::vector<float>({0.125f, 0.375f, 0.75f}));
  EXPECT_EQ(j.cashPool, std::vector<std::int32_t>({50}));
  EXPECT_EQ(j.goldPool, std::vector<std::int32_t>({500, 1000}));
  EXPECT_EQ(j.mutiplePool, std::vector<float>({4.0f}));
  const ScratchConfig& r = c->ScratchConfigs[0];
  // The fields are listed in the order of the JSON text, where they run from 16 to 25 without a
  // gap, so a field read from its neighbour breaks the sequence.
  EXPECT_EQ(std::vector<int>({r.RangeCashStart, r.minScratchTimes, r.maxScratchTimes, r.minCash, r.maxCash,
                              r.RangeSssStart, r.sssWeight, r.goldWeight, r.minGold, r.maxGold}),
            std::vector<int>({16, 17, 18, 19, 20, 21, 22, 23, 24, 25}));
  const SlotsConfig& l = c->SlotsConfigs[0];
  EXPECT_EQ(l.RewardType, Slots_RewardType::SS_Other);
  // The numbers 27 and 28 are absent here because they sit in the list of forced spins, checked on
  // the next line.
  EXPECT_EQ(std::vector<int>({l.Weight, l.MaxCanGetValue}), std::vector<int>({26, 29}));
  EXPECT_EQ(l.RewardThisWhereIndex, std::vector<std::int32_t>({27, 28}));
  EXPECT_EQ(std::vector<float>({l.RewardPercentRangeMin, l.RewardPercentRangeMax}), std::vector<float>({0.5f, 1.5f}));
  const WheelConfig& w = c->WheelConfigs[0];
  // The parser turns 5 into WheelTicket. The value 6 has a name as well, TypeNum, so refusing it
  // as a prize is left to CheckConfig, as the mutation table shows.
  EXPECT_EQ(w.rewardType, Wheel_RewardType::WheelTicket);
  EXPECT_EQ(std::vector<int>({w.rewardNum, w.weight, w.rewardThisWhereIndex, w.maxCanGetValue}),
            std::vector<int>({30, 31, 32, 33}));
}

// The key is a number where a text is required. The empty Portuguese list keeps that table
// present, so the one fault lies in the English row.
TEST(LocalizationParse, RejectsMistypedRows) {
  std::string fault;
  EXPECT_FALSE(ParseLocalizationConfig(R"({"EN_Localizations": [{"id": 0, "Key": 5, "LocalizationText": "x"}],
                                          "PT_Localizations": []})",
                                       fault));
  EXPECT_EQ(fault, "EN_Localizations[0].Key is not a text");
}

TEST(ConfigParse, BrokenJsonNamesTheLine) {
  std::string fault;
  EXPECT_FALSE(ParseLocalizationConfig("{\n  \"EN_Localizations\": [\n    {\"id\": 0,,}\n  ]\n}", fault));
  EXPECT_THAT(fault, HasSubstr("the text is not valid JSON (line 3:"));
}

// Covers the loaders, which add the resource name to the parser's fault and log it as an error,
// and return no value. One asset is spoiled and the other removed, to reach both kinds of failure.
TEST_F(ConfigFolder, LoaderLogsTheResourceAndTheFault) {
  // The loaders find their files through the global assets path and not through an argument; the
  // fixture's TearDown puts the old path back.
  engine::Paths::SetAssets(dir_);
  engine::LogCapture log;
  // The other tables are absent from this text too, yet the fault expected in the log is the one
  // about DiceConfigs.
  Write("Tavrin_Config.json", R"({"DiceConfigs": 3})");
  EXPECT_FALSE(LoadTavrinConfig());
  std::filesystem::remove(dir_ / "ConfigAssets" / "Localization_Config.json");
  EXPECT_FALSE(LoadLocalizationConfig());
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "Load ConfigAssets/Tavrin_Config Error : DiceConfigs is not a list."));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Load ConfigAssets/Localization_Config Error : the asset is missing or unreadable."));
}

}  // namespace
}  // namespace tavrin
