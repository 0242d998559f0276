#include <gtest/gtest.h>

#include <fstream>

#include "game/core/savers/sdk_saver.h"
#include "support/game_fixture.h"

namespace tavrin {
namespace {

constexpr const char* kSwitchUrl =
    "http://switch.test/event/switch?package=com.example.test&version=1.0.0&os=android";
constexpr const char* kAgreed = "{\"store_review\": true}";

// Loading with a remote switch address set; the fake network answers by hand.
class RemoteSwitchTest : public test_support::GameFixture {
 protected:
  void SetUp() override {
    UseShippedSettingsWithAds(false);
    nlohmann::json setting = nlohmann::json::parse(*engine::ReadFileText(settingFile));
    setting["remoteSwitchBaseUrl"] = "http://switch.test";
    std::ofstream(settingFile) << setting.dump();
    GameFixture::SetUp();
    Frames(2);  // the loading panel's first frame sends the request
  }
};

TEST_F(RemoteSwitchTest, TheAgreedAnswerDuringLoadingSwitchesToPackageB) {
  ASSERT_TRUE(http->Respond(kSwitchUrl, 200, kAgreed));
  Frames(1);
  EXPECT_TRUE(SDKSaver::PackB());
}

TEST_F(RemoteSwitchTest, AnyOtherAnswerChangesNothing) {
  for (auto [code, body] : {std::pair{200L, "{\"store_review\":true}"}, std::pair{404L, kAgreed}}) {
    http->Respond(kSwitchUrl, code, body);
    Frames(1);
  }
  EXPECT_FALSE(SDKSaver::PackB());
}

TEST_F(RemoteSwitchTest, AnAnswerAfterLoadingIsIgnored) {
  ASSERT_TRUE(RunUntilLoaded());
  http->Respond(kSwitchUrl, 200, kAgreed);
  Frames(2);
  EXPECT_FALSE(SDKSaver::PackB());
}

}  // namespace
}  // namespace tavrin
