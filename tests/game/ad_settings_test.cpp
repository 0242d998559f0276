#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/log.h"
#include "engine/res/paths.h"
#include "game/core/setting.h"
#include "support/scratch_path.h"

namespace tavrin {
namespace {

using engine::AdErrorCode;
using engine::LogLevel;

// Settings read from a file of the test's own; the shipped defaults stay reachable.
class AdSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = test_support::TestScratchPath("tavrin-ad-settings", ".json");
    engine::Paths::SetAssets(TAVRIN_ASSETS_DIR);
  }
  void TearDown() override { std::filesystem::remove(file_); }
  const Setting& Read(const std::string& text) {
    std::ofstream(file_, std::ios::binary) << text;
    Setting::UseFile(file_);
    return Setting::setting();
  }

  std::filesystem::path file_;
  // Starts capturing when the fixture is built, before Read runs, so load errors are caught.
  engine::LogCapture log_;
};

TEST_F(AdSettingsTest, AFileWithoutTheAdSectionsKeepsAlwaysReadyAdsAndTheStorePage) {
  const Setting& setting = Read(R"({"defaultLanguage": "English"})");
  const engine::SimulatedAdOptions& ads = setting.simulatedAds;
  EXPECT_EQ(ads.loadDelay, 1.0f);
  EXPECT_EQ(ads.loadErrorCode, AdErrorCode::NoFill);
  EXPECT_TRUE(ads.rewarded.ready && ads.interstitial.ready);
  EXPECT_EQ(ads.rewarded.failedLoads + ads.interstitial.failedLoads, 0);
  EXPECT_FALSE(ads.rewarded.displayFails || ads.interstitial.displayFails);
  EXPECT_EQ(ads.rewarded.seconds, 5.0f);
  EXPECT_EQ(ads.interstitial.seconds, 3.0f);
  EXPECT_EQ(setting.storePageUrl, "https://play.google.com/store/apps/details");
}

TEST_F(AdSettingsTest, NamedMembersReplaceOnlyTheirOwnDefaults) {
  const Setting& setting = Read(R"({"defaultLanguage": "English", "storePageUrl": "https://store.example/app",
    "simulatedAds": {"loadDelay": 2.5, "loadErrorCode": "NoNetwork",
                     "rewarded": {"ready": false, "displayFails": true},
                     "interstitial": {"failedLoads": 3, "seconds": 1}}})");
  const engine::SimulatedAdOptions& ads = setting.simulatedAds;
  EXPECT_EQ(ads.loadDelay, 2.5f);
  EXPECT_EQ(ads.loadErrorCode, AdErrorCode::NoNetwork);
  EXPECT_FALSE(ads.rewarded.ready);
  EXPECT_TRUE(ads.rewarded.displayFails);
  // The "rewarded" object is given without "seconds", so 5 stays: defaults are merged member by
  // member, not replaced by whole objects.
  EXPECT_EQ(ads.rewarded.seconds, 5.0f);
  EXPECT_TRUE(ads.interstitial.ready);
  EXPECT_EQ(ads.interstitial.failedLoads, 3);
  EXPECT_EQ(ads.interstitial.seconds, 1.0f);
  EXPECT_EQ(setting.storePageUrl, "https://store.example/app");
}

TEST_F(AdSettingsTest, WrongValuesAreNamedAndTheDefaultsStay) {
  const Setting& setting =
      Read(R"({"defaultLanguage": "English", "simulatedAds": {"loadDelay": "soon", "loadErrorCode": "Nope"}})");
  EXPECT_EQ(setting.simulatedAds.loadDelay, 1.0f);
  // A bad value costs only its own member, and the rest of the file still loads.
  EXPECT_EQ(setting.simulatedAds.loadErrorCode, AdErrorCode::NoFill);
  // The log messages contain the path, which differs per test, so the expected text is built from
  // it.
  const std::string source = file_.string();
  EXPECT_TRUE(log_.Contains(LogLevel::Error,
                            "Read " + source + " Error : simulatedAds.loadDelay is not a number; it is left empty."));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Read " + source +
                                                 " Error : simulatedAds.loadErrorCode \"Nope\" is not an ad error "
                                                 "code; NoFill is used."));
}

}  // namespace
}  // namespace tavrin
