#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/testing/fake_device.h"
#include "engine/platform/log.h"
#include "engine/res/paths.h"
#include "game/core/setting.h"
#include "game/services/localizations.h"
#include "support/case_names.h"
#include "support/scratch_path.h"

namespace tavrin {
namespace {

using test_support::PrintTo;
// The English list holds the key "Free" twice, and the later entry "Free!" is the one lookups must
// return. The Portuguese list has no "Day" entry. Both unlock texts lack a space before {0}, so
// the space expected in "Unlocks in 12:09" has to come from the code that fills in the time.
Localization_Config Tables() {
  Localization_Config config;
  config.EN_Localizations = {{0, "Free", "Free"},
                             {1, "UnlockTime", "Unlocks in{0}"},
                             {2, "Day", "Day {0}"},
                             {3, "Free", "Free!"}};
  config.PT_Localizations = {{0, "Free", "Grátis"}, {1, "UnlockTime", "Libera em{0}"}};
  return config;
}

class LocalizationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::TestScratchPath("tavrin-loc");
    std::filesystem::create_directories(dir_);
    engine::Device::Install(device_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void UseSettings(bool localizations, const std::string& defaultLanguage) {
    const std::filesystem::path file = dir_ / "setting.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before UseFile receives the path. The language goes in unescaped and must not contain
    // quotes.
    std::ofstream(file) << R"({"localizations": )" << (localizations ? "true" : "false")
                        << R"(, "defaultLanguage": ")" << defaultLanguage << R"("})";
    Setting::UseFile(file);
  }

  std::filesystem::path dir_;
  std::shared_ptr<engine::FakeDevice> device_ = std::make_shared<engine::FakeDevice>();
};

// gtest finds a printer for a failing row by argument-dependent lookup, which is why the PrintTo
// using-declaration sits in the same namespace as this struct.
struct Choice {
  const char* name;
  bool localizations;
  const char* defaultLanguage;
  const char* deviceLanguage;
  Language expected;
};

class LanguageChoice : public LocalizationsTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(LanguageChoice, FollowsSettingsAndDevice) {
  const Choice& c = GetParam();
  UseSettings(c.localizations, c.defaultLanguage);
  device_->language = c.deviceLanguage;
  Localizations::Agent().Init(Tables());
  EXPECT_EQ(Localizations::Agent().CurrentLanguage(), c.expected);
  EXPECT_EQ(Localizations::GetTXT("Free"), c.expected == Language::Portuguese ? "Grátis" : "Free!");
}

// With localizations on, a device set to Portuguese or English wins over the default, and any
// other device language falls back to it. With localizations off the device is ignored: default
// English on a Portuguese device gives English. A default that names no table ends in English.
INSTANTIATE_TEST_SUITE_P(Table, LanguageChoice,
                         ::testing::Values(
                             Choice{"DevicePortuguese", true, "English", "Portuguese", Language::Portuguese},
                             Choice{"DeviceEnglish", true, "Portuguese", "English", Language::English},
                             Choice{"DeviceSpanishDefaultEnglish", true, "English", "Spanish", Language::English},
                             Choice{"DeviceSpanishDefaultPortuguese", true, "Portuguese", "Spanish", Language::Portuguese},
                             Choice{"DeviceUnknown", true, "Portuguese", "Unknown", Language::Portuguese},
                             Choice{"OffDefaultEnglish", false, "English", "Portuguese", Language::English},
                             Choice{"OffDefaultPortuguese", false, "Portuguese", "English", Language::Portuguese},
                             Choice{"DefaultNotATable", true, "Klingon", "Spanish", Language::English}),
                         test_support::CaseName());

// A label asks every frame: each missing key is logged once, until the table is built again.
TEST_F(LocalizationsTest, MissingKeyIsLoggedOncePerKeyAndEmpty) {
  UseSettings(false, "English");
  Localizations::Agent().Init(Tables());
  engine::LogCapture log;
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(Localizations::GetTXT("Loading"), "");
    EXPECT_EQ(Localizations::GetTXT("Missing"), "");
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LocalizationsSystem can not find the TXT key: Loading"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LocalizationsSystem can not find the TXT key: Missing"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  Localizations::Agent().SetLanguage(Language::Portuguese);
  Localizations::GetTXT("Loading");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u) << "said again for the new table";
}

TEST_F(LocalizationsTest, MissingAssetLeavesEveryLookupEmpty) {
  UseSettings(false, "English");
  Setting::setting();  // read while the shipped defaults are still reachable
  const std::filesystem::path previous = engine::Paths::Assets();
  // The scratch directory holds nothing but setting.json, so the Init without tables finds no
  // asset to load.
  engine::Paths::SetAssets(dir_);
  engine::LogCapture log;
  Localizations::Agent().Init();
  engine::Paths::SetAssets(previous);
  EXPECT_EQ(Localizations::GetTXT("Free"), "");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);  // the asset, then the lookup
}

TEST_F(LocalizationsTest, LockTimeFillsMinutesAndSecondsWithTwoDigits) {
  UseSettings(false, "English");
  Localizations::Agent().Init(Tables());
  EXPECT_EQ(Localizations::GetLockTimeText(12, 9), "Unlocks in 12:09");
  EXPECT_EQ(Localizations::GetLockTimeText(7, 5), "Unlocks in 07:05");
  EXPECT_EQ(Localizations::GetLockTimeText(0, 59), "Unlocks in 00:59");
  // Negative parts are clamped to zero, not printed with a sign.
  EXPECT_EQ(Localizations::GetLockTimeText(-1, -3), "Unlocks in 00:00");
  Localizations::Agent().SetLanguage(Language::Portuguese);
  EXPECT_EQ(Localizations::GetLockTimeText(1, 0), "Libera em 01:00");
}

// Just the exact text {0} is replaced, at every occurrence. Another index or an unclosed brace is
// left as it stands.
TEST(FormatPlaceholder, FillsEveryPlaceholder) {
  EXPECT_EQ(FormatPlaceholder("Day {0}", "3"), "Day 3");
  EXPECT_EQ(FormatPlaceholder("{0}/{0}", "7"), "7/7");
  EXPECT_EQ(FormatPlaceholder("No thanks", "7"), "No thanks");
  EXPECT_EQ(FormatPlaceholder("{1} {0", "7"), "{1} {0");
}

TEST_F(LocalizationsTest, FormattedLookup) {
  UseSettings(false, "English");
  Localizations::Agent().Init(Tables());
  EXPECT_EQ(Localizations::GetTXT(TXT::Day, "4"), "Day 4");
}

TEST_F(LocalizationsTest, LanguageChangeTellsListenersAndInitDropsThem) {
  UseSettings(false, "English");
  Localizations::Agent().Init(Tables());
  int calls = 0;
  auto& event = Localizations::OnLanguageChange();
  engine::Connection listener = event.AddListener([&] { ++calls; });
  engine::LogCapture log;
  Localizations::Agent().SetLanguage(Language::Portuguese);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "当前语言是：Portuguese"));
  LanguageChangeEvent::RemoveListener(listener);
  Localizations::Agent().SetLanguage(Language::English);
  EXPECT_EQ(calls, 1);

  engine::Connection dropped = event.AddListener([&] { ++calls; });
  Localizations::Agent().Init(Tables());
  Localizations::Agent().SetLanguage(Language::Portuguese);
  EXPECT_EQ(calls, 1);
}

TEST_F(LocalizationsTest, ListenerMayRemoveItselfWhileRunning) {
  auto& event = Localizations::OnLanguageChange();
  int first = 0, second = 0;
  engine::Connection self;
  self = event.AddListener([&] {
    ++first;
    LanguageChangeEvent::RemoveListener(self);
  });
  engine::Connection other = event.AddListener([&] { ++second; });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST_F(LocalizationsTest, CheckLanguageFollowsADeviceChange) {
  UseSettings(true, "English");
  device_->language = "English";
  Localizations::Agent().Init(Tables());
  // The device changes after Init, so the new language can only come from CheckLanguage evaluating
  // the choice again.
  device_->language = "Portuguese";
  Localizations::Agent().CheckLanguage();
  EXPECT_EQ(Localizations::Agent().CurrentLanguage(), Language::Portuguese);
}

}  // namespace
}  // namespace tavrin
