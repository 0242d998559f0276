/*
 * Checks which answers to the remote switch request turn package B on. The fixture puts a switch
 * address into the settings, starts the game and runs the frames that send the request; each test
 * then answers through the fake network. The agreed text with status 200 during loading sets
 * SDKSaver::PackB, while the other answers tried here leave it off.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/core/savers/sdk_saver.h"
#include "support/case_names.h"
#include "support/game_fixture.h"

namespace tavrin {
namespace {

using test_support::PrintTo;

constexpr const char* kSwitchUrl =
    "http://switch.test/event/switch?package=com.example.test&version=1.0.0&os=android";
constexpr const char* kAgreed = "{\"store_review\": true}";

// Loading with a remote switch address set; the fake network answers by hand.
class RemoteSwitchTest : public test_support::GameFixture {
 protected:
  void SetUp() override {
    UseShippedSettingsWithAds(false);
    // The patch has to sit between the two calls: the one above provides the settings file, and
    // GameFixture::SetUp then starts the game with it.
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

struct OtherAnswer {
  const char* name;
  long code;
  const char* body;
  const char* error;
};
class RemoteSwitchOtherAnswerTest : public RemoteSwitchTest, public ::testing::WithParamInterface<OtherAnswer> {};

// The check makes one request, so each answer gets a loading of its own.
TEST_P(RemoteSwitchOtherAnswerTest, ChangesNothing) {
  ASSERT_TRUE(http->Respond(kSwitchUrl, GetParam().code, GetParam().body, GetParam().error));
  Frames(1);
  EXPECT_FALSE(SDKSaver::PackB());
}

// OtherSpacing is the same JSON without one space, so the body is matched as text, not by meaning.
// The other two carry the agreed body, so status and transfer error count as well.
INSTANTIATE_TEST_SUITE_P(Answers, RemoteSwitchOtherAnswerTest,
                         ::testing::Values(OtherAnswer{"OtherSpacing", 200, "{\"store_review\":true}", ""},
                                           OtherAnswer{"NotFound", 404, kAgreed, ""},
                                           OtherAnswer{"TransferFailed", 0, kAgreed, "connect failed"}),
                         test_support::CaseName());

TEST_F(RemoteSwitchTest, AnAnswerAfterLoadingIsIgnored) {
  ASSERT_TRUE(RunUntilLoaded());
  http->Respond(kSwitchUrl, 200, kAgreed);
  Frames(2);
  EXPECT_FALSE(SDKSaver::PackB());
}

}  // namespace
}  // namespace tavrin
