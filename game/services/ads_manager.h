#pragma once
// The game's only link to the ad network: it initialises the network with the account key, keeps
// one rewarded and one interstitial ad loaded (reloading after every show, retrying failed loads
// with a doubling delay capped at 64 s), shows them on request, pauses the music during a rewarded
// ad, counts the rewarded ads watched and reports every outcome as an analytics event.
//
// Panels never call it: they go through TavrinManager::ShowRV / ShowIV, which skip the ads when the
// settings switch them off. What callers rely on:
//   rewarded      the callback runs once when an ad was watched to its reward and closed, and at
//                 once, without an ad, when none is ready; never when the ad was left early or
//                 failed to display.
//   interstitial  the callback runs exactly once: at once (too soon, or none ready), or when the
//                 shown ad closes or fails to display.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/ad_network.h"
#include "engine/routine/routine.h"
#include "engine/runtime/runtime_local.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace engine {
class Node;
}

namespace tavrin {

class AdsManager : public engine::Component {
 public:
  static inline engine::RuntimeInstance<AdsManager> _instance;

  AdsManager();
  ~AdsManager() override;

  // Label of the current ad request, sent with its analytics event.
  std::string adDes;
  // Shown while waiting for an ad; carries a text label among its children. Bound by name.
  engine::Node* notice = nullptr;
  static constexpr const char* text = "No Video is ready , please try again later.";

  // True when a rewarded ad is being shown; false when none was ready, in which case the callback
  // has already run when this returns.
  bool ShowRewardVideo(std::function<void()> rewardedCallback, int clickAdTime, const std::string& des);
  void ShowInterstialAd(std::function<void()> callback, const std::string& des);

  void LoadInterstitial();
  void LoadRewardedAd();
  void InvokeGetRewardMethod();
  void GetReward();
  void InvokePopAd();
  void ShowNoAdNotice();

  // What the screens hear of a rewarded-ad request made by a press, by the request's number: it was
  // asked for (raised within that press, so a listener can note which screen pressed), and it is
  // over. `askerDone`: no ad came for a second press of the same button, so the screen that asked
  // has offered it long enough and closes (the panel manager closes it while it is still on top and
  // idle). The manager itself closes no screen.
  engine::Signal<unsigned> rewardedAdAsked;
  engine::Signal<unsigned, bool> rewardedAdRequestEnded;

  // The path taken when no rewarded ad is ready: grant the reward without an ad, report it, and on a
  // second press of the same button let the pop-up that asked close.
  engine::Routine JumpLoadRewardedAD(bool isRewardedAd, int clickAdTime);
  // The alternative that waits up to six seconds for an ad with the notice shown.
  engine::Routine WaitLoadRewardedAD(bool isRewardedAd, int clickAdTime);

  // For tests and tools.

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  void OnSdkInitialized();
  void OnInterstitialLoaded();
  void OnInterstitialLoadFailed(engine::AdErrorCode errorCode);
  void OnInterstitialDisplayFailed(engine::AdErrorCode errorCode);
  void OnInterstitialHidden();
  void OnRewardedAdLoaded();
  void OnRewardedAdLoadFailed(engine::AdErrorCode errorCode);
  void OnRewardedAdDisplayFailed(engine::AdErrorCode errorCode);
  void OnRewardedAdDisplayed();
  void OnRewardedAdClicked();
  void OnRewardedAdHidden();
  void OnRewardedAdReceivedReward();
  // Counts the failure and schedules the next load of that kind after the back-off delay.
  void RetryLater(int& retryAttempt, engine::AdUnitKind kind, engine::AdErrorCode errorCode);
  engine::Routine LoadAfter(float seconds, engine::AdUnitKind kind);
  void RunPopCallback();
  void SetNoticeText(const std::string& content);
  // Raises rewardedAdAsked for a new request and hands back its number.
  unsigned AskForRewardedAd();
  // Wraps a handler so that a network outliving this component calls nothing.
  template <typename... Args>
  std::function<void(Args...)> Bound(void (AdsManager::*handler)(Args...));

  float interstialLasttime = 0;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  std::string AdSdkKey;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::function<void()> popCallback;
  std::function<void()> rewardCallback;
  bool canGetReward = false;
  unsigned rewardedRequests_ = 0;
  std::shared_ptr<AdsManager*> self_;
};

}  // namespace tavrin
