#pragma once
// An ad network for tests: readiness is set by hand, requests are counted, and every outcome is
// fired by the test itself (at once, as if Poll() had delivered it), so each path of the caller can
// be walked step by step.
#include <string>
#include <vector>

#include "engine/platform/ad_network.h"

namespace engine {

class FakeAdNetwork final : public AdNetwork {
 public:
  bool interstitialReady = false;
  bool rewardedReady = false;
  bool initializeCalled = false;
  int interstitialLoads = 0;
  int rewardedLoads = 0;
  int interstitialShows = 0;
  int rewardedShows = 0;
  mutable std::vector<std::string> unitsAsked;  // every unit id passed to a load, ready test or show

  using AdNetwork::SdkKey;

  void Initialize() override { initializeCalled = true; }

  void LoadInterstitial(const std::string& adUnitId) override {
    ++interstitialLoads;
    unitsAsked.push_back(adUnitId);
  }
  bool IsInterstitialReady(const std::string& adUnitId) const override {
    unitsAsked.push_back(adUnitId);
    return interstitialReady;
  }
  void ShowInterstitial(const std::string& adUnitId) override {
    ++interstitialShows;
    unitsAsked.push_back(adUnitId);
  }
  void LoadRewardedAd(const std::string& adUnitId) override {
    ++rewardedLoads;
    unitsAsked.push_back(adUnitId);
  }
  bool IsRewardedAdReady(const std::string& adUnitId) const override {
    unitsAsked.push_back(adUnitId);
    return rewardedReady;
  }
  void ShowRewardedAd(const std::string& adUnitId) override {
    ++rewardedShows;
    unitsAsked.push_back(adUnitId);
  }

  void FireInitialized() { Fire(InitializedCallback()); }
  void FireInterstitialLoaded() { Fire(Interstitial().loaded); }
  void FireInterstitialLoadFailed(AdErrorCode code) { Fire(Interstitial().loadFailed, code); }
  void FireInterstitialDisplayFailed(AdErrorCode code) { Fire(Interstitial().displayFailed, code); }
  void FireInterstitialHidden() { Fire(Interstitial().hidden); }
  void FireRewardedLoaded() { Fire(Rewarded().loaded); }
  void FireRewardedLoadFailed(AdErrorCode code) { Fire(Rewarded().loadFailed, code); }
  void FireRewardedDisplayFailed(AdErrorCode code) { Fire(Rewarded().displayFailed, code); }
  void FireRewardedDisplayed() { Fire(Rewarded().displayed); }
  void FireRewardedClicked() { Fire(Rewarded().clicked); }
  void FireRewardedHidden() { Fire(Rewarded().hidden); }
  void FireRewardReceived() { Fire(Rewarded().rewardReceived); }

 private:
  template <typename F, typename... Args>
  static void Fire(const F& registered, Args... args) {
    F callback = registered;
    if (callback) callback(args...);
  }
};

}  // namespace engine
