/*
 * Drives a simulated ad network through loading, showing and closing ads, and checks which
 * callbacks arrive and in what order. The fixture holds a scene, an input router over it and the
 * network; Start installs callbacks that append short texts to one shared list, Run alternates
 * polling with scene frames, and Take hands the list over and empties it. A test on the fixture's
 * network calls Start first, because the network does not exist before that. Buttons are pressed
 * through the input router, so a control the player could not reach fails the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/simulated_ad_network.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"
#include "engine/ui/input_router.h"
#include "engine/ui/text_label.h"
#include "support/case_names.h"

namespace engine {
namespace {

using tavrin::test_support::PrintTo;
constexpr const char* kRewarded = "rewarded-unit";
constexpr const char* kInterstitial = "interstitial-unit";

// A scene with the simulated network polled before every frame, as the game loop does, and every
// outcome recorded as a short text in arrival order.
class SimulatedAdsTest : public ::testing::Test {
 protected:
  void SetUp() override { Scene::SetCurrent(&scene); }

  // The network is built here and not in SetUp because each test picks its own options. The
  // callbacks go in before Initialize, so that the "initialized" report is caught as well.
  void Start(SimulatedAdOptions options = {}) {
    network = std::make_unique<SimulatedAdNetwork>(options);
    // Each callback keeps its own copy of the text but reaches the list through the fixture. The
    // second helper adds the error name, which gives entries such as "R.loadFailed:NoFill".
    const auto record = [this](std::string what) { return [this, what] { outcomes.push_back(what); }; };
    const auto recordCode = [this](std::string what) {
      return [this, what](AdErrorCode code) { outcomes.push_back(what + ":" + AdErrorCodeName(code)); };
    };
    network->SetInitializedCallback(record("initialized"));
    network->SetInterstitialCallbacks({record("I.loaded"), recordCode("I.loadFailed"), recordCode("I.displayFailed"),
                                       record("I.hidden")});
    network->SetRewardedCallbacks({record("R.loaded"), recordCode("R.loadFailed"), recordCode("R.displayFailed"),
                                   record("R.displayed"), record("R.clicked"), record("R.hidden"),
                                   record("R.reward")});
    network->Initialize();
    Run(0.1);
  }

  // Needs scene frames to move the realtime clock forward, or the loop would not end.
  void Run(double seconds) {
    const double until = Time::RealtimeSinceStartup() + seconds;
    // The tolerance keeps a tiny rounding shortfall from adding a frame: Run(0.1) should be two
    // steps of 0.05.
    while (Time::RealtimeSinceStartup() < until - 1e-6) {
      network->Poll();
      scene.Tick(0.05f);
    }
    // One more poll after the last frame picks up whatever fell due during it, so a test can check
    // outcomes as soon as Run returns.
    network->Poll();
  }
  // Loads the rewarded unit and waits for it.
  void LoadRewarded() {
    network->LoadRewardedAd(kRewarded);
    Run(1.1);
    ASSERT_TRUE(network->IsRewardedAdReady(kRewarded));
  }
  // Null while no ad is on screen, which the tests use to check that a view was opened or removed.
  Node* View() const { return scene.Find(SimulatedAdNetwork::kViewNodeName); }
  Node* Control(const char* name) const { return View() ? View()->FindInDescendants(name) : nullptr; }
  // A control that exists but is hidden counts as unreachable, and so does one whose view is gone.
  bool Reachable(const char* name) const {
    Node* node = Control(name);
    return node && node->IsShownInHierarchy() && input.IsReachable(*node);
  }
  // Taps the centre of the control and then runs a frame, so the reaction is in the list
  // afterwards. A failed assertion here leaves this helper but not the calling test.
  void Tap(const char* name) {
    Node* node = Control(name);
    ASSERT_TRUE(node && Reachable(name)) << name << " cannot be tapped";
    input.Tap(node->WorldBounds().Center());
    Run(0.05);
  }
  // Needs an open ad view: the label is used without a null check.
  std::string Countdown() const { return Control("text_AdCountdown")->GetComponent<TextLabel>()->Text(); }
  // Emptying the list on each call means an expectation sees just what arrived since the previous
  // one.
  std::vector<std::string> Take() { return std::exchange(outcomes, {}); }

  Scene scene;
  InputRouter input{scene};
  std::unique_ptr<SimulatedAdNetwork> network;
  std::vector<std::string> outcomes;
};

TEST_F(SimulatedAdsTest, LoadsFinishAfterTheDelayAndNotBeforeInitialisation) {
  // This second network is never initialised. Its load fails by the first poll, with no frames run
  // in between.
  SimulatedAdNetwork early;
  std::vector<std::string> failures;
  early.SetRewardedCallbacks({.loadFailed = [&](AdErrorCode code) { failures.push_back(AdErrorCodeName(code)); }});
  early.LoadRewardedAd(kRewarded);
  early.Poll();
  EXPECT_EQ(failures, std::vector<std::string>{"SdkNotInitialized"});

  Start();
  EXPECT_EQ(Take(), std::vector<std::string>{"initialized"});
  network->LoadRewardedAd(kRewarded);
  // Brackets the load delay: nothing may arrive by 0.8 s, and the ad must be ready by 1.1 s.
  Run(0.8);
  EXPECT_FALSE(network->IsRewardedAdReady(kRewarded));
  EXPECT_TRUE(Take().empty());
  Run(0.3);
  EXPECT_TRUE(network->IsRewardedAdReady(kRewarded));
  EXPECT_FALSE(network->IsRewardedAdReady("another-unit"));
  EXPECT_EQ(Take(), std::vector<std::string>{"R.loaded"});
}

struct LoadCase {
  const char* name;
  SimulatedAdOptions options;
  std::vector<std::string> outcomes;  // of three loads in a row
};

// With ready false each of the three loads fails even though failedLoads is 0. With ready true and
// failedLoads 2, the first two loads fail and the third succeeds.
SimulatedAdOptions FailingRewarded(bool ready, int failedLoads, AdErrorCode code) {
  SimulatedAdOptions options;
  options.rewarded.ready = ready;
  options.rewarded.failedLoads = failedLoads;
  options.loadErrorCode = code;
  return options;
}

class SimulatedAdLoadTest : public SimulatedAdsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SimulatedAdLoadTest, LoadOutcomesFollowTheOptions) {
  Start(GetParam().options);
  // Discards the "initialized" entry from Start.
  Take();
  for (int i = 0; i < 3; ++i) {
    network->LoadRewardedAd(kRewarded);
    Run(1.1);
    // A ready ad is used up, so that the next load is a new one.
    if (network->IsRewardedAdReady(kRewarded)) {
      network->ShowRewardedAd(kRewarded);
      Tap("btn_CloseAd");
    }
  }
  std::vector<std::string> loads;
  for (const std::string& outcome : Take()) {
    // The prefix matches both "R.loaded" and "R.loadFailed", and drops the display, reward and
    // close entries left by using up a ready ad.
    if (outcome.rfind("R.load", 0) == 0) loads.push_back(outcome);
  }
  EXPECT_EQ(loads, GetParam().outcomes);
}

INSTANTIATE_TEST_SUITE_P(
    Options, SimulatedAdLoadTest,
    ::testing::Values(
        LoadCase{"AlwaysReady", {}, {"R.loaded", "R.loaded", "R.loaded"}},
        LoadCase{"NeverReady", FailingRewarded(false, 0, AdErrorCode::NoFill),
                 {"R.loadFailed:NoFill", "R.loadFailed:NoFill", "R.loadFailed:NoFill"}},
        LoadCase{"TwoFailuresFirst", FailingRewarded(true, 2, AdErrorCode::NetworkTimeout),
                 {"R.loadFailed:NetworkTimeout", "R.loadFailed:NetworkTimeout", "R.loaded"}}),
    tavrin::test_support::CaseName());

TEST_F(SimulatedAdsTest, RewardedAdWatchedToTheEndReportsItsRewardThenItsClose) {
  Start();
  LoadRewarded();
  Take();
  network->ShowRewardedAd(kRewarded);
  Run(0.05);
  ASSERT_NE(View(), nullptr);
  // The view has to come after all other children of the scene root.
  EXPECT_EQ(scene.Root().Child(scene.Root().ChildCount() - 1), View());
  EXPECT_EQ(Countdown(), "Reward in 5 s");
  EXPECT_EQ(Take(), std::vector<std::string>{"R.displayed"});
  // Showing an ad uses it up at once, not when it closes.
  EXPECT_FALSE(network->IsRewardedAdReady(kRewarded));
  Tap("btn_AdClick");
  EXPECT_EQ(Take(), std::vector<std::string>{"R.clicked"});
  // About 0.1 s has already passed since the show, so five more seconds carry the countdown past
  // its end. The reward arrives while the ad is still open, before any close.
  Run(5.0);
  EXPECT_EQ(Take(), std::vector<std::string>{"R.reward"});
  EXPECT_EQ(Countdown(), "Reward earned");
  Tap("btn_CloseAd");
  EXPECT_EQ(Take(), std::vector<std::string>{"R.hidden"});
  Run(0.1);
  EXPECT_EQ(View(), nullptr);
  EXPECT_FALSE(network->IsRewardedAdReady(kRewarded));  // the next ad needs a new load
}

// Two seconds into the five-second countdown, closing gives no reward. In the second round the
// skip button grants the reward at once and then disappears, while the ad stays open until it is
// closed.
TEST_F(SimulatedAdsTest, RewardedAdClosedEarlyEarnsNothingAndSkipEndsTheCountdown) {
  Start();
  LoadRewarded();
  network->ShowRewardedAd(kRewarded);
  Run(2);
  Take();
  Tap("btn_CloseAd");
  EXPECT_EQ(Take(), std::vector<std::string>{"R.hidden"});

  LoadRewarded();
  network->ShowRewardedAd(kRewarded);
  Run(0.5);
  Take();
  Tap("btn_SkipAd");
  EXPECT_FALSE(Reachable("btn_SkipAd"));
  Tap("btn_CloseAd");
  EXPECT_EQ(Take(), (std::vector<std::string>{"R.reward", "R.hidden"}));
}

// Unlike a rewarded ad, which can be closed early, an interstitial keeps its close button out of
// reach until its three seconds are over.
TEST_F(SimulatedAdsTest, InterstitialHoldsThePlayerUntilItsCountdownEnds) {
  Start();
  network->LoadInterstitial(kInterstitial);
  Run(1.1);
  Take();
  network->ShowInterstitial(kInterstitial);
  Run(0.05);
  EXPECT_FALSE(Reachable("btn_CloseAd"));
  EXPECT_EQ(Countdown(), "Close in 3 s");
  Run(3);
  ASSERT_TRUE(Reachable("btn_CloseAd"));
  EXPECT_TRUE(Take().empty());  // no display or reward reports for interstitials
  Tap("btn_CloseAd");
  EXPECT_EQ(Take(), std::vector<std::string>{"I.hidden"});
}

// Covers two separate causes: the rewarded ad was never loaded, while the interstitial loads
// normally and then fails to display because the options say so.
TEST_F(SimulatedAdsTest, ShowsThatCannotHappenReportADisplayFailure) {
  SimulatedAdOptions options;
  options.interstitial.displayFails = true;
  Start(options);
  network->ShowRewardedAd(kRewarded);
  network->LoadInterstitial(kInterstitial);
  Run(1.1);
  network->ShowInterstitial(kInterstitial);
  Run(0.05);
  EXPECT_EQ(View(), nullptr);
  EXPECT_EQ(Take(), (std::vector<std::string>{"initialized", "R.displayFailed:FullscreenAdNotReady", "I.loaded",
                                              "I.displayFailed:AdDisplayFailed"}));
  // The failed display has still used up the loaded ad.
  EXPECT_FALSE(network->IsInterstitialReady(kInterstitial));
}

}  // namespace
}  // namespace engine
