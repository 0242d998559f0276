/*
 * Checks how settings are read from a JSON file: when the shipped defaults stand in, what happens
 * to missing or wrong fields, and what is logged. Each test writes its own setting.json in a
 * temporary folder, reads it through Setting and looks at the lines a log capture has gathered.
 * Setting keeps what it has read, so a test that rewrites the file calls Reload before it expects
 * new values, while IsLocalizations goes to the file each time. The last tests cover FileUtils,
 * which returns a file's text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/log.h"
#include "engine/res/paths.h"
#include "game/core/file_utils.h"
#include "game/core/setting.h"
#include "game/support/store_fixture.h"
#include "support/scratch_path.h"

namespace tavrin {
namespace {

using engine::LogLevel;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A temporary streaming-assets folder in place of the shipped one, with the real assets for the defaults.
class SettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::TestScratchPath("tavrin-setting");
    // Clears what an interrupted run may have left, so that a test without a file really starts
    // without one.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Paths::SetAssets(TAVRIN_ASSETS_DIR);
    FileUtils::getInstance().streamingAssetsPath = dir_.string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Binary mode writes newlines unchanged on every platform. The temporary stream closes at the
  // end of the statement, so the file is complete before anything reads it.
  void WriteSetting(const std::string& text) { std::ofstream(SettingPath(), std::ios::binary) << text; }
  std::string SettingPath() const { return (dir_ / "setting.json").string(); }

  std::filesystem::path dir_;
};

// These values repeat the asset ConfigAssets/SettingDefaults, so a change there has to be made
// here as well. EXPECT rather than ASSERT lets one run list every field that differs.
void ExpectShippedDefaults(const Setting& s) {
  EXPECT_EQ(s.packageName, "com.Corvale.Prizes");
  EXPECT_EQ(s.BI_APP_Name, "QK_TR417_Corvale");
  EXPECT_FALSE(s.defaultPackB);
  EXPECT_TRUE(s.ad_open);
  EXPECT_FALSE(s.isDebug);
  EXPECT_EQ(s.version, "1.0.0");
  EXPECT_EQ(s.bundleVersion, 100);
  EXPECT_TRUE(s.localizations);
  EXPECT_EQ(s.defaultLanguage, "English");
  EXPECT_EQ(s.attributionTokens.APP_TOKEN, "m6tz2kp0wd5h");
  EXPECT_EQ(s.attributionTokens.TOKEN_open, "q4nw7e");
  EXPECT_EQ(s.attributionTokens.TOKEN_ad, "v9km1s");
  EXPECT_EQ(s.attributionTokens.TOKEN_noads, "r5ph8u");
  EXPECT_EQ(s.attributionTokens.TOKEN_stage_end, "j2cy6t");
  EXPECT_EQ(s.attributionTokens.TOKEN_wheel, "w8ea3n");
  EXPECT_EQ(s.attributionTokens.TOKEN_slots, "z1ul7f");
  EXPECT_EQ(s.attributionTokens.TOKEN_ggl, "k6os4d");
  EXPECT_EQ(s.attributionTokens.TOKEN_packb, "h3vt9c");
  EXPECT_EQ(s.attributionTokens.TOKEN_phone, "y7bj2g");
  EXPECT_EQ(s.adSdkConfig.AdSdkKey,
            "Wq3rTn7yLm2Pk9Xv_Hc4Jd8Gf1Bs6Nz0Ra5Ue-Yt3Io7Kw2Qx9Vb4Mn8Lp1Cz6Hs0Dg5Fj-Ek3Ta7Rw2Yu9Op4");
  EXPECT_EQ(s.adSdkConfig.RewardedAdUnitId, "b71d02e5c83f6a19");
  EXPECT_EQ(s.adSdkConfig.InterstitialAdUnitId, "5a0c7be2d19f83c6");
}

TEST_F(SettingTest, MissingOrBlankFileGivesTheShippedDefaultsSilently) {
  // The cases are no file, an empty file and one of white space only. The cast lets all three
  // elements of the list deduce to const char*.
  for (const char* text : {static_cast<const char*>(nullptr), "", " \n\t"}) {
    std::filesystem::remove(SettingPath());
    if (text) WriteSetting(text);
    // Without this the second and third cases would just see the settings kept from the case
    // before.
    Setting::Reload();
    engine::LogCapture log;
    ExpectShippedDefaults(Setting::setting());
    EXPECT_FALSE(Setting::IsLocalizations()) << "unlike setting(), a missing file reads as localization off";
    EXPECT_THAT(log.Lines(), IsEmpty());
  }
}

TEST_F(SettingTest, AFileReplacesTheDefaultsWhole) {
  // The file is not merged with the defaults: localizations is true and bundleVersion is 100 in
  // the shipped ones, yet here they come out false and 0 because the file does not name them.
  WriteSetting(R"({"ad_open": false})");
  engine::LogCapture log;
  const Setting& s = Setting::setting();
  EXPECT_FALSE(s.ad_open);
  EXPECT_FALSE(s.defaultPackB);
  EXPECT_FALSE(s.isDebug);
  EXPECT_FALSE(s.localizations);
  EXPECT_EQ(s.bundleVersion, 0);
  EXPECT_EQ(s.packageName, "");
  EXPECT_EQ(s.attributionTokens.APP_TOKEN, "");
  EXPECT_EQ(s.attributionTokens.TOKEN_phone, "");
  EXPECT_EQ(s.adSdkConfig.AdSdkKey, "");
  EXPECT_EQ(s.defaultLanguage, "English") << "a missing language falls back, with a warning";
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Read " + SettingPath() + " Error : defaultLanguage is missing; English is used."));
}

TEST_F(SettingTest, SettingIsCachedButIsLocalizationsReadsTheFileEveryTime) {
  WriteSetting(R"({"localizations": true, "isDebug": true, "defaultLanguage": "Portuguese"})");
  EXPECT_TRUE(Setting::setting().isDebug);
  EXPECT_EQ(Setting::setting().defaultLanguage, "Portuguese");
  EXPECT_TRUE(Setting::IsLocalizations());
  // Both flags change in the file, so the next two checks tell the kept copy (isDebug still true)
  // from the fresh read (localizations already false).
  WriteSetting(R"({"localizations": false, "isDebug": false, "defaultLanguage": "Portuguese"})");
  EXPECT_TRUE(Setting::setting().isDebug);
  EXPECT_FALSE(Setting::IsLocalizations());
  Setting::Reload();
  EXPECT_FALSE(Setting::setting().isDebug);
}

TEST_F(SettingTest, DamagedFileIsReportedWithItsPathAndTheDefaultsApply) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"ad_open": false,)", "not valid JSON (line 1: "},
      {"{\n\"ad_open\": nope}", "not valid JSON (line 2: "},
      {R"([{"ad_open": false}])", "the text is not a JSON object"},
      {"null", "the text is not a JSON object"},
  };
  for (const auto& [text, reason] : cases) {
    WriteSetting(text);
    Setting::Reload();
    engine::LogCapture log;
    ExpectShippedDefaults(Setting::setting());
    // ElementsAre with a single matcher demands exactly one error for each damaged file, carrying
    // the path, the reason and the note about the defaults.
    EXPECT_THAT(test_support::ErrorTexts(log),
                ElementsAre(AllOf(StartsWith("Read " + SettingPath() + " Error : "), HasSubstr(reason),
                                  HasSubstr("; the defaults apply."))))
        << text;
  }
}

TEST_F(SettingTest, FieldOfTheWrongKindIsReportedAndLeftEmpty) {
  // 3000000000 is a valid JSON number but exceeds 2147483647, the largest signed 32-bit integer.
  // Good fields stand beside the bad ones to show that one wrong field does not spoil the rest.
  WriteSetting(R"({"ad_open": "no", "isDebug": true, "bundleVersion": 3000000000, "defaultLanguage": "English",
                   "attributionTokens": {"TOKEN_ad": 5, "TOKEN_open": "abc123"}, "adSdkConfig": "key"})");
  engine::LogCapture log;
  const Setting& s = Setting::setting();
  EXPECT_FALSE(s.ad_open);
  EXPECT_TRUE(s.isDebug);
  EXPECT_EQ(s.bundleVersion, 0);
  EXPECT_EQ(s.attributionTokens.TOKEN_ad, "");
  EXPECT_EQ(s.attributionTokens.TOKEN_open, "abc123");
  const std::string prefix = "Read " + SettingPath() + " Error : ";
  // The errors are expected in exactly this order, one for each bad field. A nested field is named
  // by its dotted path, and an object of the wrong kind gives one error for the whole of it.
  EXPECT_THAT(test_support::ErrorTexts(log),
              ElementsAre(prefix + "ad_open is not true or false; it is left empty.",
                          prefix + "bundleVersion is not a 32-bit integer; it is left empty.",
                          prefix + "attributionTokens.TOKEN_ad is not a text; it is left empty.",
                          prefix + "adSdkConfig is not an object; it is left empty."));
}

TEST_F(SettingTest, UnknownLanguageFallsBackToEnglish) {
  // A language that is not supported gives a warning and not an error, and the fallback replaces
  // that value.
  WriteSetting(R"({"defaultLanguage": "French"})");
  engine::LogCapture log;
  EXPECT_EQ(Setting::setting().defaultLanguage, "English");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Read " + SettingPath() +
                                                  " Error : defaultLanguage \"French\" is not English or "
                                                  "Portuguese; English is used."));
}

TEST_F(SettingTest, AFileIsCheckedAgainOnlyOnceItChanges) {
  WriteSetting(R"({"defaultLanguage": "French"})");
  engine::LogCapture log;
  // The file is read here, after Reload and again by IsLocalizations, but its warning may appear
  // only once.
  Setting::setting();
  Setting::Reload();
  Setting::setting();
  Setting::IsLocalizations();
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "the same file, read again, is not reported again";
  // The path stays the same and only the text differs, which is enough for the file to be checked
  // and reported anew.
  WriteSetting(R"({"defaultLanguage": "German"})");
  Setting::Reload();
  EXPECT_EQ(Setting::setting().defaultLanguage, "English");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Read " + SettingPath() +
                                                  " Error : defaultLanguage \"German\" is not English or "
                                                  "Portuguese; English is used."));
}

TEST_F(SettingTest, UseFileReadsTheGivenFileInstead) {
  WriteSetting(R"({"version": "streaming", "defaultLanguage": "English"})");
  const std::filesystem::path other = dir_ / "other.json";
  std::ofstream(other) << R"({"version": "override", "localizations": true, "defaultLanguage": "English"})";
  Setting::UseFile(other);
  EXPECT_EQ(Setting::setting().version, "override");
  EXPECT_TRUE(Setting::IsLocalizations());
  // An empty path ends the override. No Reload follows, so UseFile itself has to discard the
  // settings kept from other.json.
  Setting::UseFile({});
  EXPECT_EQ(Setting::setting().version, "streaming");
}

TEST_F(SettingTest, MissingDefaultsAssetIsReportedAndEveryFieldStaysEmpty) {
  // There is no setting.json either, so the defaults are needed and cannot be loaded. English
  // still applies, as it does not come from the asset.
  engine::Paths::SetAssets(dir_ / "no-assets");
  engine::LogCapture log;
  const Setting& s = Setting::setting();
  EXPECT_FALSE(s.ad_open);
  EXPECT_EQ(s.adSdkConfig.AdSdkKey, "");
  EXPECT_EQ(s.defaultLanguage, "English");
  EXPECT_THAT(test_support::ErrorTexts(log),
              ElementsAre("Load ConfigAssets/SettingDefaults Error : the asset is missing or unreadable."));
}

TEST_F(SettingTest, FileUtilsJoinsFolderAndNameWithOneSeparator) {
  WriteSetting("text");
  std::filesystem::create_directories(dir_ / "sub");
  // Joining without a separator would turn "sub" and "b.json" into "subb.json" and return "glued",
  // so the decoy file exposes that mistake.
  std::ofstream(dir_ / "sub" / "b.json") << "joined";
  std::ofstream(dir_ / "subb.json") << "glued";
  FileUtils& files = FileUtils::getInstance();
  EXPECT_EQ(files.getString(dir_.string(), "setting.json"), "text");
  EXPECT_EQ(files.getString(dir_.string() + "/", "setting.json"), "text");
  EXPECT_EQ(files.getString((dir_ / "sub").string(), "b.json"), "joined");
}

TEST_F(SettingTest, FileUtilsIsSilentAboutAMissingFileButLogsAnUnreadableOne) {
  engine::LogCapture log;
  FileUtils& files = FileUtils::getInstance();
  EXPECT_EQ(files.getString((dir_ / "absent.json").string()), "");
  EXPECT_THAT(log.Lines(), IsEmpty());
  // A folder exists but cannot be read as a file, so the result is the same empty text as for a
  // missing file and only the log tells the two apart.
  EXPECT_EQ(files.getString(dir_.string()), "");
  EXPECT_THAT(test_support::ErrorTexts(log), ElementsAre("error while reading files : " + dir_.string()));
}

}  // namespace
}  // namespace tavrin
