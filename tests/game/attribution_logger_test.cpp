#include <gtest/gtest.h>

#include <fstream>

#include "ads_fixture.h"
#include "engine/platform/attribution_sdk.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/text_label.h"
#include "game/core/savers/sdk_saver.h"
#include "game/services/attribution_logger.h"
#include "support/case_names.h"

namespace tavrin {
namespace {

using test_support::PrintTo;

// Keeps what the game hands the SDK, so a test can play the SDK's side.
class RecordingSdk final : public engine::AttributionSdk {
 public:
  // The config carries the onAttributionChanged callback that Attribute() calls later, so it is
  // kept whole. emplace replaces an earlier config if Start runs again.
  void Start(engine::AttributionConfig c) override { config.emplace(std::move(c)); }
  void TrackEvent(const engine::AttributionEvent& event) override { tracked.push_back(event); }
  void SetAdvertisingId(std::string id) override { ifa = std::move(id); }

  // Empty until Start has run, which is how a test tells that the game started the SDK.
  std::optional<engine::AttributionConfig> config;
  std::vector<engine::AttributionEvent> tracked;
  std::string ifa;
};

class AttributionLoggerTest : public test_support::GameFixture {
 protected:
  // SetUp asks these two hooks while it writes the settings file, so a derived fixture changes the
  // settings by overriding them. gtest calls SetUp after construction, so the overrides are in
  // effect.
  virtual bool Debug() const { return false; }
  virtual bool RemoteSwitch() const { return false; }

  void SetUp() override {
    UseShippedSettingsWithAds(false);
    nlohmann::json setting = nlohmann::json::parse(*engine::ReadFileText(settingFile));
    setting["attributionCheckBaseUrl"] = "http://check.test";
    setting["BI_APP_Name"] = "Tavrin & Co";
    setting["isDebug"] = Debug();
    if (RemoteSwitch()) setting["remoteSwitchBaseUrl"] = "http://check.test";
    std::ofstream(settingFile) << setting.dump();
    deviceIfa_ = "id #1";
    log = std::make_unique<engine::LogCapture>();
    engine::AttributionSdk::Install(sdk);
    GameFixture::SetUp();
    if (HasFatalFailure()) return;
    device->advertisingId = deviceIfa_;
    Frames(2);  // first frame: the id is asked for; the next poll answers it and the check starts
  }
  void TearDown() override {
    GameFixture::TearDown();
    log.reset();
  }

  // Adds each comparison as 0 or 1, so a token that was never sent gives 0.
  std::size_t Count(const std::string& token) const {
    std::size_t n = 0;
    for (const auto& event : sdk->tracked) n += event.Token() == token;
    return n;
  }
  std::size_t SwitchLines() const {
    std::size_t n = 0;
    for (const auto& line : log->Lines()) n += line.text == "setpackageB";
    return n;
  }
  const AttributionTokens& Tokens() const { return Setting::setting().attributionTokens; }
  // Calls the game's callback directly, so its effects can be checked on the next line without a
  // frame. The SDK must have been started, because dereferencing an empty config is undefined.
  void Attribute(const std::string& network) { sdk->config->onAttributionChanged(engine::Attribution{network}); }

  // The id and the name are encoded, so "&", "#" and spaces stay inside their values.
  static constexpr const char* kCheckUrl =
      "http://check.test/adjust/is_unity_clicked?ifa=id%20%231&app_name=Tavrin%20%26%20Co";
  static constexpr const char* kSwitchUrl =
      "http://check.test/event/switch?package=com.example.test&version=1.0.0&os=android";

  std::shared_ptr<RecordingSdk> sdk = std::make_shared<RecordingSdk>();
  std::unique_ptr<engine::LogCapture> log;
  std::string deviceIfa_;
};

TEST_F(AttributionLoggerTest, StartsTheSdkSendsTheOpenEventAndHandsItTheAdvertisingId) {
  // Stops the test before the config is dereferenced; the later check on tracked does the same for
  // front().
  ASSERT_TRUE(sdk->config);
  EXPECT_EQ(sdk->config->appToken, Tokens().APP_TOKEN);
  EXPECT_EQ(sdk->config->environment, engine::AttributionEnvironment::Production);
  EXPECT_TRUE(sdk->config->sendInBackground && sdk->config->eventBufferingEnabled && sdk->config->launchDeferredDeeplink);
  ASSERT_FALSE(sdk->tracked.empty());
  EXPECT_EQ(sdk->tracked.front().Token(), Tokens().TOKEN_open);
  EXPECT_EQ(Count(Tokens().TOKEN_open), 1u);
  EXPECT_EQ(sdk->ifa, "id #1");
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "结果：Trueadid: id #1error:"));
}

struct NetworkCase {
  const char* name;
  const char* network;
  bool switches;
};
class AttributionNetworkTest : public AttributionLoggerTest, public ::testing::WithParamInterface<NetworkCase> {};

// The comparison is exact and case-sensitive: "Organic" and the empty name leave the package
// alone, while "organic" switches it.
TEST_P(AttributionNetworkTest, OnlyANamedNetworkOtherThanOrganicSwitches) {
  Attribute(GetParam().network);
  EXPECT_EQ(SDKSaver::PackB(), GetParam().switches);
  EXPECT_EQ(Count(Tokens().TOKEN_packb), GetParam().switches ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Networks, AttributionNetworkTest,
                         ::testing::Values(NetworkCase{"Organic", "Organic", false},
                                           NetworkCase{"LowerCaseOrganic", "organic", true},
                                           NetworkCase{"Campaign", "Unity Ads", true},
                                           NetworkCase{"NoNetwork", "", false}),
                         test_support::CaseName());

// The code, body and error make up the scripted HTTP answer, and status is the full text expected
// from the logger afterwards.
struct CheckCase {
  const char* name;
  long code;
  const char* body;
  const char* error;
  bool switches;
  const char* status;
};
class AttributionCheckTest : public AttributionLoggerTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(AttributionCheckTest, SwitchesOnlyOnAnExactOne) {
  ASSERT_TRUE(http->Respond(kCheckUrl, GetParam().code, GetParam().body, GetParam().error))
      << "no request to " << kCheckUrl;
  // The answer is given between frames; this frame lets the game take it in.
  Frames(1);
  EXPECT_EQ(SDKSaver::PackB(), GetParam().switches);
  EXPECT_EQ(Count(Tokens().TOKEN_packb), GetParam().switches ? 1u : 0u);
  AttributionLogger* logger = AttributionLogger::Instance;
  ASSERT_NE(logger, nullptr);
  EXPECT_EQ(logger->Status(), GetParam().status);
}

// Code 200 alone is not enough: "1 " and "true" get the received status without a switch. A 404
// does not switch even with the body "1", and it shares its status with a refused connection. The
// success text shows the name and the id unencoded.
INSTANTIATE_TEST_SUITE_P(
    Answers, AttributionCheckTest,
    ::testing::Values(
        CheckCase{"One", 200, "1", "", true, "成功设置为b包，AppName=Tavrin & Co\n ifa=id #1"},
        CheckCase{"OneAndASpace", 200, "1 ", "", false, "收到回执消息200"},
        CheckCase{"True", 200, "true", "", false, "收到回执消息200"},
        CheckCase{"NotFound", 404, "1", "", false, "收到回执消息不为200，url可能有误"},
        CheckCase{"Refused", 0, "1", "connection refused", false, "收到回执消息不为200，url可能有误"}),
    test_support::CaseName());

// The three triggers, alone and together in one frame (while loading): one switch, one package-B
// event and one "setpackageB" line; triggers that come after find it done.
struct TriggerCase {
  const char* name;
  bool sdk;
  bool check;
  bool remoteSwitch;
};
class AttributionTriggersTest : public AttributionLoggerTest, public ::testing::WithParamInterface<TriggerCase> {
 protected:
  bool RemoteSwitch() const override { return true; }
};

TEST_P(AttributionTriggersTest, SwitchOnceWithOnePackageEvent) {
  // The triggers have to arrive while loading is still going on, so the test stops if loading has
  // already ended.
  ASSERT_FALSE(TavrinManager::Instance->LoadEnd());
  if (GetParam().sdk) Attribute("Unity Ads");
  if (GetParam().check) {
    ASSERT_TRUE(http->Respond(kCheckUrl, 200, "1"));
  }
  if (GetParam().remoteSwitch) {
    ASSERT_TRUE(http->Respond(kSwitchUrl, 200, "{\"store_review\": true}"));
  }
  Frames(1);
  EXPECT_TRUE(SDKSaver::PackB());
  EXPECT_EQ(Count(Tokens().TOKEN_packb), 1u);
  EXPECT_EQ(SwitchLines(), 1u);
  // Two late triggers by different routes, the callback and a direct call. Without the guard the
  // counts would climb from 1 to 2 and then 3.
  Attribute("Other");
  TavrinManager::Instance->Set_Save_isPackB();
  EXPECT_EQ(Count(Tokens().TOKEN_packb), 1u) << "a later trigger finds the switch done";
  EXPECT_EQ(SwitchLines(), 1u);
}

// Three flags give seven combinations with at least one set, and all seven are listed. The empty
// one is left out because the test expects a switch.
INSTANTIATE_TEST_SUITE_P(Triggers, AttributionTriggersTest,
                         ::testing::Values(TriggerCase{"Sdk", true, false, false}, TriggerCase{"Check", false, true, false},
                                           TriggerCase{"RemoteSwitch", false, false, true},
                                           TriggerCase{"SdkAndCheck", true, true, false},
                                           TriggerCase{"CheckAndRemoteSwitch", false, true, true},
                                           TriggerCase{"SdkAndRemoteSwitch", true, false, true},
                                           TriggerCase{"AllThree", true, true, true}),
                         test_support::CaseName());

// The label exists without debug too; it is its node that is hidden.
TEST_F(AttributionLoggerTest, TheStatusLineIsHiddenWithoutDebug) {
  ASSERT_NE(AttributionLogger::Instance, nullptr);
  ASSERT_NE(AttributionLogger::Instance->teshu, nullptr);
  EXPECT_FALSE(AttributionLogger::Instance->teshu->GetNode()->IsShown());
}

class AttributionLoggerDebugTest : public AttributionLoggerTest {
 protected:
  bool Debug() const override { return true; }
};

TEST_F(AttributionLoggerDebugTest, TheStatusLineShowsTheCheckWithDebug) {
  engine::TextLabel* line = AttributionLogger::Instance->teshu;
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->GetNode()->IsShown());
  // No answer has been given yet, so the line still shows the address of the pending check.
  EXPECT_EQ(line->PlainText(), std::string("归因地址为：") + kCheckUrl);
  engine::TextRenderer renderer(nullptr);
  EXPECT_EQ(renderer.MissingGlyphs(line->Style().face, line->PlainText()), U"") << "drawn, not as boxes";
}

}  // namespace
}  // namespace tavrin
