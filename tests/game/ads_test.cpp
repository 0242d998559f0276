/*
 * Plays the ad network by hand: a test asks for an ad through TavrinManager, fires the network's
 * reports in a chosen order, and checks the callback count, the reloads and the tracked events.
 * Initialise has to come first in tests that expect loads, since nothing is loaded before that
 * report. Time moves only through the fixture's Run and Frames helpers, so delays and waiting
 * periods are exact to about a tenth of a second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_fixture.h"
#include "game/core/savers/sdk_saver.h"
#include "game/services/ads_manager.h"
#include "game/services/audio_manager.h"
#include "support/case_names.h"

namespace tavrin {
namespace {

using test_support::PrintTo;
using engine::AdErrorCode;
using engine::LogLevel;

class AdsTest : public test_support::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here before the session is used.
    if (HasFatalFailure()) return;
    Frames(1);  // the ads node's first frame starts the network
    // Drops the events of the start-up, so Events() counts only what the test itself causes.
    log->Clear();
  }

  void Initialise() { ads->FireInitialized(); }

  // Also false when there is no audio manager or music source, so a true result proves that a real
  // source is paused.
  bool MusicPaused() const {
    engine::AudioSource* bgm = AudioManager::Instance ? AudioManager::Instance->BgmSource() : nullptr;
    return bgm && bgm->IsPaused();
  }

  int calls = 0;
  // The callback counts into the fixture, so one test can hand out several and check the running
  // total.
  std::function<void()> Count() {
    return [this] { ++calls; };
  }
};

TEST_F(AdsTest, InitialisesWithTheSettingsKeyThenLoadsBothUnits) {
  const AdSdkConfig& config = Setting::setting().adSdkConfig;
  EXPECT_TRUE(ads->initializeCalled);
  EXPECT_EQ(ads->SdkKey(), config.AdSdkKey);
  EXPECT_EQ(ads->interstitialLoads + ads->rewardedLoads, 0);

  Initialise();
  EXPECT_TRUE(log->Contains(LogLevel::Info, "MAX SDK Initialized"));
  EXPECT_EQ(ads->interstitialLoads, 1);
  EXPECT_EQ(ads->rewardedLoads, 1);
  EXPECT_EQ(ads->unitsAsked, (std::vector<std::string>{config.InterstitialAdUnitId, config.RewardedAdUnitId}));
}

// Selects which kind of ad the shared back-off test drives, so that both kinds follow the same
// retry rule.
struct BackoffCase {
  const char* name;
  bool interstitial;
};

class AdsBackoffTest : public AdsTest, public ::testing::WithParamInterface<BackoffCase> {
 protected:
  int Loads() const { return GetParam().interstitial ? ads->interstitialLoads : ads->rewardedLoads; }
  void Fail(AdErrorCode code) {
    GetParam().interstitial ? ads->FireInterstitialLoadFailed(code) : ads->FireRewardedLoadFailed(code);
  }
  void Succeed() { GetParam().interstitial ? ads->FireInterstitialLoaded() : ads->FireRewardedLoaded(); }
};

TEST_P(AdsBackoffTest, FailedLoadsRetryAfterDoublingDelaysCappedAt64UntilOneSucceeds) {
  Initialise();
  // The second 64 shows the cap: without it the next delay would be 128.
  for (const int delay : {2, 4, 8, 16, 32, 64, 64}) {
    SCOPED_TRACE("delay " + std::to_string(delay));
    const int loads = Loads();
    log->Clear();
    Fail(AdErrorCode::NoFill);
    EXPECT_TRUE(log->Contains(LogLevel::Info, "Load failed: NoFill\nRetrying in " + std::to_string(delay) + "s..."));
    // Checks just before and just after the retry is due. For a delay of 2 that is at about 1.7
    // and 2.1 seconds, with frames of 0.1.
    RunFor(delay - 0.3);
    EXPECT_EQ(Loads(), loads);
    RunFor(0.4);
    EXPECT_EQ(Loads(), loads + 1);
  }
  // A success resets the delay, so the next failure waits 2 seconds again and not 64.
  Succeed();
  log->Clear();
  Fail(AdErrorCode::NetworkError);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "Load failed: NetworkError\nRetrying in 2s..."));
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdsBackoffTest,
                         ::testing::Values(BackoffCase{"Interstitial", true}, BackoffCase{"Rewarded", false}),
                         test_support::CaseName());

TEST_F(AdsTest, InterstitialsWaitSixtyFiveSecondsAfterStartAndThirtyBetweenShows) {
  Initialise();
  ads->interstitialReady = true;
  RunUntil(40);
  // At 40 seconds the first interstitial is still held back. The player must not be stuck, so the
  // callback runs at once, and no event is sent.
  TavrinManager::ShowIV(Count(), "too_early");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ads->interstitialShows, 0);
  EXPECT_TRUE(Events().empty());

  RunUntil(70);
  TavrinManager::ShowIV(Count(), "shown");
  EXPECT_EQ(ads->interstitialShows, 1);
  EXPECT_EQ(calls, 1);  // waits for the close
  // Taken before the close, so the difference shows the one reload that the close triggers.
  const int loads = ads->interstitialLoads;
  ads->FireInterstitialHidden();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(ads->interstitialLoads, loads + 1);
  const auto events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].token, Tokens().TOKEN_ad);
  EXPECT_EQ(events[0].Param("id"), "shown");
  EXPECT_EQ(events[0].Param("type"), "0");

  RunUntil(80);
  // Only about 10 seconds have passed since the last show, so the ad is skipped although one is
  // ready.
  TavrinManager::ShowIV(Count(), "again_too_soon");
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(ads->interstitialShows, 1);
}

TEST_F(AdsTest, InterstitialCallbackRunsExactlyOnceWhenNoneIsReadyOrTheShowFails) {
  Initialise();
  RunUntil(70);
  TavrinManager::ShowIV(Count(), "none_ready");
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].token, Tokens().TOKEN_noads);
  EXPECT_EQ(Events()[0].Param("type"), "0");

  ads->interstitialReady = true;
  // Comes right after the request that found no ad, and still shows. A request that shows nothing
  // does not start the wait between shows.
  TavrinManager::ShowIV(Count(), "fails");
  ASSERT_EQ(ads->interstitialShows, 1);
  const int loads = ads->interstitialLoads;
  ads->FireInterstitialDisplayFailed(AdErrorCode::AdDisplayFailed);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "Interstitial failed to display with error code: AdDisplayFailed"));
  EXPECT_EQ(ads->interstitialLoads, loads + 1);
  // Events() reads the whole log again, so the event of the first request is still counted here.
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[1].token, Tokens().TOKEN_noads);
  EXPECT_EQ(Events()[1].Param("id"), "fails");
  // A stray close report afterwards does not run the continuation a second time.
  ads->FireInterstitialHidden();
  EXPECT_EQ(calls, 2);
}

TEST_F(AdsTest, RewardedAdWatchedToItsRewardPaysOnClose) {
  Initialise();
  ads->rewardedReady = true;
  // Read beforehand because the counter may not start at zero; only its change is checked.
  const int rvTime = SDKSaver::RVTime();
  EXPECT_TRUE(TavrinManager::ShowRV(Count(), 1, "double"));
  EXPECT_EQ(ads->rewardedShows, 1);
  EXPECT_EQ(calls, 0);
  ads->FireRewardedDisplayed();
  EXPECT_TRUE(MusicPaused());
  // The reward raises the saved counter at once, but the callback waits for the close, so the game
  // does not go on behind the ad.
  ads->FireRewardReceived();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(SDKSaver::RVTime(), rvTime + 1);
  const int loads = ads->rewardedLoads;
  ads->FireRewardedHidden();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(MusicPaused());
  EXPECT_EQ(ads->rewardedLoads, loads + 1);
  const auto events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].token, Tokens().TOKEN_ad);
  EXPECT_EQ(events[0].Param("id"), "double");
  EXPECT_EQ(events[0].Param("type"), "1");
}

TEST_F(AdsTest, RewardedAdClosedBeforeItsRewardPaysNothing) {
  Initialise();
  ads->rewardedReady = true;
  const int rvTime = SDKSaver::RVTime();
  ASSERT_TRUE(TavrinManager::ShowRV(Count(), 1, "left_early"));
  ads->FireRewardedDisplayed();
  const int loads = ads->rewardedLoads;
  ads->FireRewardedHidden();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(SDKSaver::RVTime(), rvTime);
  EXPECT_FALSE(MusicPaused());
  EXPECT_EQ(ads->rewardedLoads, loads + 1);
  EXPECT_TRUE(Events().empty());
  std::size_t dismissed = 0;
  // Counts the lines instead of using Contains, which would not notice a message logged twice.
  for (const auto& line : log->Lines()) dismissed += line.text == "Rewarded ad dismissed";
  EXPECT_EQ(dismissed, 1u);

  // An earlier reward never leaks into a later ad that is left early.
  ASSERT_TRUE(TavrinManager::ShowRV(Count(), 1, "first"));
  // The first ad earns its reward and brings the count to 1. The second closes without one, and
  // the count has to stay there, so the reward mark is cleared between ads.
  ads->FireRewardReceived();
  ads->FireRewardedHidden();
  ASSERT_EQ(calls, 1);
  ASSERT_TRUE(TavrinManager::ShowRV(Count(), 1, "second"));
  ads->FireRewardedHidden();
  EXPECT_EQ(calls, 1);
}

TEST_F(AdsTest, RewardedAdThatFailsToDisplayPaysNothingAndReloads) {
  Initialise();
  ads->rewardedReady = true;
  ASSERT_TRUE(TavrinManager::ShowRV(Count(), 1, "broken"));
  const int loads = ads->rewardedLoads;
  ads->FireRewardedDisplayFailed(AdErrorCode::AdDisplayFailed);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ads->rewardedLoads, loads + 1);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "Rewarded ad failed to display with error code: AdDisplayFailed"));
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].token, Tokens().TOKEN_noads);
  EXPECT_EQ(Events()[0].Param("type"), "1");
}

// Pairs the click time passed to ShowRV with whether the pop-up that asked for the ad is expected
// to close.
struct NoAdCase {
  const char* name;
  int clickTime;
  bool closesTopPopup;
};

class AdsNoRewardedAdTest : public AdsTest, public ::testing::WithParamInterface<NoAdCase> {};

TEST_P(AdsNoRewardedAdTest, GrantsAtOnceReportsAfterASecondAndClosesTheAskerOnASecondPress) {
  ASSERT_TRUE(RunUntilLoaded());
  Initialise();
  TavrinManager::Instance->Show_PopTipsPanel("asker", 100);
  Frames(3);
  ASSERT_TRUE(OnStack("PopPanel_Tips"));

  const bool shown = TavrinManager::ShowRV(Count(), GetParam().clickTime, "no_ad");
  EXPECT_FALSE(shown);
  // False means that no ad was shown, not that the reward was refused: the callback has already
  // run.
  EXPECT_EQ(calls, 1);  // already run when ShowRV returned
  EXPECT_EQ(ads->rewardedShows, 0);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "MAX广告未就绪，跳过"));
  // The event is due one second after the request, so there is none at 0.9 seconds and one at 1.1.
  RunFor(0.9);
  EXPECT_TRUE(Events().empty());
  RunFor(0.2);
  const auto events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].token, Tokens().TOKEN_noads);
  EXPECT_EQ(events[0].Param("id"), "no_ad");
  EXPECT_EQ(events[0].Param("type"), "1");
  RunFor(0.5);
  // With click time 2 the pop-up is gone by now, and with 1 it stays. Either way the callback is
  // not run again.
  EXPECT_EQ(OnStack("PopPanel_Tips"), !GetParam().closesTopPopup);
  EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(ClickTimes, AdsNoRewardedAdTest,
                         ::testing::Values(NoAdCase{"ClickTime1", 1, false}, NoAdCase{"ClickTime2", 2, true}),
                         test_support::CaseName());

class AdsOffTest : public test_support::AdsFixture {
 protected:
  // SetUp reads this through the virtual call, which works because the object is fully built by
  // then.
  bool AdsOn() const override { return false; }
};

TEST_F(AdsOffTest, BothWrappersRunTheCallbackAtOnceWithoutAskingTheNetwork) {
  Frames(1);
  log->Clear();  // the start event of the first frame
  // Both ads are marked ready, so the absence of shows comes from the switch and not from a lack
  // of ads.
  ads->rewardedReady = true;
  ads->interstitialReady = true;
  int calls = 0;
  // Returns true here although no ad was shown, unlike the case where ads are on but none is
  // ready.
  EXPECT_TRUE(TavrinManager::ShowRV([&] { ++calls; }, 2, "off"));
  EXPECT_EQ(calls, 1);
  TavrinManager::ShowIV([&] { ++calls; }, "off");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(ads->rewardedShows + ads->interstitialShows, 0);
  EXPECT_TRUE(ads->unitsAsked.empty());
  EXPECT_TRUE(Events().empty());
}

}  // namespace
}  // namespace tavrin
