/*
 * Runs the ad life cycle as a chain of network callbacks. The first frame starts the network, its
 * initialized callback registers the handlers of both ad kinds and asks for the first ads, and an
 * ad that closes or fails to display asks for the next. A show request parks its callback and its
 * analytics label in members, and a later network callback takes the callback out and runs it;
 * when no ad is ready, the request settles it without one. The two kinds have separate callbacks
 * and retry counters but share the label.
 */
#include "game/services/ads_manager.h"

#include <algorithm>
#include <utility>

#include "engine/platform/log.h"
#include "engine/scene/node.h"
#include "engine/time/frame_time.h"
#include "engine/ui/text_label.h"
#include "game/core/setting.h"
#include "game/core/tavrin_manager.h"
#include "game/services/audio_manager.h"
#include "game/services/localizations.h"

namespace tavrin {

namespace {

// The account values the game was built with; the settings replace them on the first frame.
constexpr const char* kDefaultSdkKey =
    "Wq3rTn7yLm2Pk9Xv_Hc4Jd8Gf1Bs6Nz0Ra5Ue-Yt3Io7Kw2Qx9Vb4Mn8Lp1Cz6Hs0Dg5Fj-Ek3Ta7Rw2Yu9Op4";
constexpr const char* kDefaultRewardedAdUnitId = "b71d02e5c83f6a19";
constexpr const char* kDefaultInterstitialAdUnitId = "5a0c7be2d19f83c6";

constexpr float kFirstInterstitialDelay = 35.0f;
constexpr float kInterstitialSpacing = 30.0f;
constexpr int kMaxRetryExponent = 6;

float SecondsSinceStartup() { return static_cast<float>(engine::Time::RealtimeSinceStartup()); }

void SendPlayAdEvent(bool hasAd, bool isRewardAd, const std::string& adByWay) {
  if (TavrinManager::Instance) TavrinManager::Instance->SendPlayAdEvent(hasAd, isRewardAd, adByWay);
}

void PauseBgm(bool pause) {
  if (AudioManager::Instance) AudioManager::Instance->PauseBgm(pause);
}

// Takes the callback out before it runs: it may ask for the next ad, which stores a new one.
void RunOnce(std::function<void()>& slot) {
  std::function<void()> callback = std::exchange(slot, {});
  if (callback) callback();
}

}  // namespace

AdsManager::AdsManager()
    : AdSdkKey(kDefaultSdkKey),
      InterstitialAdUnitId(kDefaultInterstitialAdUnitId),
      RewardedAdUnitId(kDefaultRewardedAdUnitId),
      self_(std::make_shared<AdsManager*>(this)) {}

// Nulling the shared pointer turns the handlers wrapped by Bound into no-ops.
AdsManager::~AdsManager() {
  *self_ = nullptr;
  // A newer manager may have entered itself in OnCreate; its entry has to stay.
  if (_instance == this) _instance = nullptr;
}

// The wrapper holds a share of self_, not the manager. The pointer cell therefore outlives the
// manager, and the null written by the destructor is what a late network callback finds there.
template <typename... Args>
std::function<void(Args...)> AdsManager::Bound(void (AdsManager::*handler)(Args...)) {
  return [self = self_, handler](Args... args) {
    if (AdsManager* manager = *self) (manager->*handler)(args...);
  };
}

void AdsManager::OnCreate() {
  _instance = this;
  notice = GetNode()->FindInDescendants("notice");
  // The stamp lies in the future, so the first wait is the delay plus the spacing: created at 2 s,
  // it reads 37, and ShowInterstialAd shows nothing before 67 s.
  interstialLasttime = SecondsSinceStartup() + kFirstInterstitialDelay;
}

void AdsManager::OnFirstFrame() {
  const AdSdkConfig& config = Setting::setting().adSdkConfig;
  AdSdkKey = config.AdSdkKey;
  InterstitialAdUnitId = config.InterstitialAdUnitId;
  RewardedAdUnitId = config.RewardedAdUnitId;
  engine::AdNetwork& network = engine::AdNetwork::Current();
  // Set before Initialize, so that the completion finds its handler however soon it comes.
  network.SetInitializedCallback(Bound(&AdsManager::OnSdkInitialized));
  network.SetSdkKey(AdSdkKey);
  network.Initialize();
}

void AdsManager::OnSdkInitialized() {
  engine::Log::Info("MAX SDK Initialized");
  engine::AdNetwork& network = engine::AdNetwork::Current();
  // The handlers of each kind go in before its first load, so that the result of that load is not
  // lost.
  network.SetInterstitialCallbacks({
      .loaded = Bound(&AdsManager::OnInterstitialLoaded),
      .loadFailed = Bound(&AdsManager::OnInterstitialLoadFailed),
      .displayFailed = Bound(&AdsManager::OnInterstitialDisplayFailed),
      .hidden = Bound(&AdsManager::OnInterstitialHidden),
  });
  LoadInterstitial();
  network.SetRewardedCallbacks({
      .loaded = Bound(&AdsManager::OnRewardedAdLoaded),
      .loadFailed = Bound(&AdsManager::OnRewardedAdLoadFailed),
      .displayFailed = Bound(&AdsManager::OnRewardedAdDisplayFailed),
      .displayed = Bound(&AdsManager::OnRewardedAdDisplayed),
      .clicked = Bound(&AdsManager::OnRewardedAdClicked),
      .hidden = Bound(&AdsManager::OnRewardedAdHidden),
      .rewardReceived = Bound(&AdsManager::OnRewardedAdReceivedReward),
  });
  LoadRewardedAd();
}

// Loading and retry.

void AdsManager::LoadInterstitial() {
  engine::AdNetwork::Current().LoadInterstitial(InterstitialAdUnitId);
  engine::Log::Info("Loading...");
}

void AdsManager::LoadRewardedAd() {
  engine::Log::Info("Loading...");
  engine::AdNetwork::Current().LoadRewardedAd(RewardedAdUnitId);
}

void AdsManager::OnInterstitialLoaded() {
  engine::Log::Info("Interstitial loaded");
  // A success ends the series, so the next failure waits 2 s again and not the delay reached
  // before.
  interstitialRetryAttempt = 0;
}

void AdsManager::OnRewardedAdLoaded() {
  engine::Log::Info("Rewarded ad loaded");
  rewardedRetryAttempt = 0;
}

void AdsManager::OnInterstitialLoadFailed(engine::AdErrorCode errorCode) {
  RetryLater(interstitialRetryAttempt, engine::AdUnitKind::Interstitial, errorCode);
}

void AdsManager::OnRewardedAdLoadFailed(engine::AdErrorCode errorCode) {
  RetryLater(rewardedRetryAttempt, engine::AdUnitKind::Rewarded, errorCode);
}

// The counter comes in by reference, so one method serves both kinds while each keeps its own
// series. It rises before the delay is computed: failures in a row wait 2, 4, 8, 16, 32 and then
// 64 s each time.
void AdsManager::RetryLater(int& retryAttempt, engine::AdUnitKind kind, engine::AdErrorCode errorCode) {
  if (retryAttempt < kMaxRetryExponent) ++retryAttempt;  // past the cap the delay no longer grows
  const int delay = 1 << std::min(kMaxRetryExponent, retryAttempt);
  engine::Log::Info(std::string("Load failed: ") + engine::AdErrorCodeName(errorCode) + "\nRetrying in " +
                    std::to_string(delay) + "s...");
  const bool interstitial = kind == engine::AdUnitKind::Interstitial;
  StartRoutine(LoadAfter(static_cast<float>(delay), kind), interstitial ? "LoadInterstitial" : "LoadRewardedAd");
}

// If this load fails too, the load-failed handler leads back to RetryLater, so the chain goes on
// until a load succeeds.
engine::Routine AdsManager::LoadAfter(float seconds, engine::AdUnitKind kind) {
  co_await engine::WaitSeconds{seconds};
  if (kind == engine::AdUnitKind::Interstitial) {
    LoadInterstitial();
  } else {
    LoadRewardedAd();
  }
}

// Interstitial.

void AdsManager::ShowInterstialAd(std::function<void()> callback, const std::string& des) {
  // Stored first, because the exits below and the network handlers take the label and the callback
  // from the members.
  adDes = des;
  popCallback = std::move(callback);
  const float now = SecondsSinceStartup();
  // A request that comes too soon sends no analytics event, unlike one that finds no ad ready.
  if (now - interstialLasttime < kInterstitialSpacing) {
    RunPopCallback();
    return;
  }
  engine::AdNetwork& network = engine::AdNetwork::Current();
  if (network.IsInterstitialReady(InterstitialAdUnitId)) {
    // The spacing counts from this request, not from the closing of the ad: after a show at 100 s
    // the next can come from 130 s on.
    interstialLasttime = now;
    network.ShowInterstitial(InterstitialAdUnitId);
    return;
  }
  RunPopCallback();
  SendPlayAdEvent(false, false, adDes);
}

void AdsManager::OnInterstitialDisplayFailed(engine::AdErrorCode errorCode) {
  SendPlayAdEvent(false, false, adDes);
  RunPopCallback();
  engine::Log::Info(std::string("Interstitial failed to display with error code: ") +
                    engine::AdErrorCodeName(errorCode));
  LoadInterstitial();
}

void AdsManager::OnInterstitialHidden() {
  PauseBgm(false);
  RunPopCallback();
  SendPlayAdEvent(true, false, adDes);
  LoadInterstitial();
}

// Settles a pending interstitial request from outside. The slot is empty afterwards, so the hidden
// handler finds nothing left to run.
void AdsManager::InvokePopAd() { RunPopCallback(); }

void AdsManager::RunPopCallback() { RunOnce(popCallback); }

// Rewarded.

bool AdsManager::ShowRewardVideo(std::function<void()> rewardedCallback, int clickAdTime, const std::string& des) {
  adDes = des;
  // Also drops a callback left behind by an ad that closed without its reward.
  rewardCallback = std::move(rewardedCallback);
  engine::AdNetwork& network = engine::AdNetwork::Current();
  if (!network.IsRewardedAdReady(RewardedAdUnitId)) {
    // The routine runs inside this call up to its first wait, and the payout comes before that
    // wait.
    StartRoutine(JumpLoadRewardedAD(true, clickAdTime));
    return false;
  }
  engine::Log::Info("MAX广告已就绪，可播放广告");
  network.ShowRewardedAd(RewardedAdUnitId);
  return true;
}

void AdsManager::OnRewardedAdDisplayed() {
  engine::Log::Info("Rewarded ad displayed");
  PauseBgm(true);
}

void AdsManager::OnRewardedAdClicked() { engine::Log::Info("Rewarded ad clicked"); }

void AdsManager::OnRewardedAdReceivedReward() {
  engine::Log::Info("Rewarded ad received reward");
  SendPlayAdEvent(true, true, adDes);
  if (TavrinManager::Instance) TavrinManager::Instance->Add_Save_RVTime(1);
  // Only a mark: OnRewardedAdHidden pays it, so the callback does not run while the ad is still
  // open. If the ad closes without this mark, InvokeGetRewardMethod returns at once.
  canGetReward = true;
}

void AdsManager::OnRewardedAdHidden() {
  engine::Log::Info("Rewarded ad dismissed");
  InvokeGetRewardMethod();
  PauseBgm(false);
  LoadRewardedAd();
}

void AdsManager::OnRewardedAdDisplayFailed(engine::AdErrorCode errorCode) {
  SendPlayAdEvent(false, true, adDes);
  engine::Log::Info(std::string("Rewarded ad failed to display with error code: ") +
                    engine::AdErrorCodeName(errorCode));
  LoadRewardedAd();
}

void AdsManager::InvokeGetRewardMethod() {
  if (!canGetReward) return;
  // Cleared before the callback runs, so a call back into this method from there does nothing
  // unless a new reward has been marked.
  canGetReward = false;
  RunOnce(rewardCallback);
}

// Marks a reward as earned but runs nothing; the next InvokeGetRewardMethod pays it.
void AdsManager::GetReward() { canGetReward = true; }

void AdsManager::ShowNoAdNotice() {
  if (TavrinManager::Instance) TavrinManager::Instance->Show_PopTipsPanel(Localizations::GetTXT(TXT::NoVideoReady), 1.0f);
}

unsigned AdsManager::AskForRewardedAd() {
  // Numbers start at 1, and the listeners hear the new one before the caller gets it back.
  const unsigned request = ++rewardedRequests_;
  rewardedAdAsked.Emit(request);
  return request;
}

engine::Routine AdsManager::JumpLoadRewardedAD(bool isRewardedAd, int clickAdTime) {
  const unsigned request = AskForRewardedAd();  // this first step runs within the press
  if (notice) notice->SetShown(false);
  if (isRewardedAd) {
    engine::AdNetwork& network = engine::AdNetwork::Current();
    if (network.IsRewardedAdReady(RewardedAdUnitId)) {
      engine::Log::Info("MAX广告已就绪，播放");
      network.ShowRewardedAd(RewardedAdUnitId);
    } else {
      engine::Log::Info("MAX广告未就绪，跳过");
      // Uses the same mark and payout as a watched ad, so the callback's slot is emptied here too.
      // Add_Save_RVTime is not called, so this does not count as a watched ad.
      canGetReward = true;
      InvokeGetRewardMethod();
      PauseBgm(false);
    }
    // One real second at any time scale but 0.
    co_await engine::WaitSeconds{engine::Time::TimeScale()};
  }
  SendPlayAdEvent(false, true, adDes);
  rewardedAdRequestEnded.Emit(request, clickAdTime > 1);
  if (clickAdTime <= 1) co_return;
  co_await engine::WaitSeconds{2 * engine::Time::TimeScale()};
}

// Polls once a second and adds a dot each time, from one dot at the start to seven at the sixth
// check. Unlike JumpLoadRewardedAD, running out of time pays no reward: the stored callback is not
// run.
engine::Routine AdsManager::WaitLoadRewardedAD(bool isRewardedAd, int clickAdTime) {
  const unsigned request = AskForRewardedAd();
  if (notice) notice->SetShown(true);
  std::string content = "Loading.";
  SetNoticeText(content);
  int timeOut = 6;
  while (true) {
    co_await engine::WaitSeconds{engine::Time::TimeScale()};
    --timeOut;
    content += ".";
    SetNoticeText(content);
    engine::AdNetwork& network = engine::AdNetwork::Current();
    // Tested before the time-out, so an ad that is ready at the sixth check is still shown.
    if (isRewardedAd && network.IsRewardedAdReady(RewardedAdUnitId)) {
      network.ShowRewardedAd(RewardedAdUnitId);
      if (notice) notice->SetShown(false);
      rewardedAdRequestEnded.Emit(request, false);
      co_return;
    }
    if (timeOut > 0) continue;
    SendPlayAdEvent(false, true, adDes);
    rewardedAdRequestEnded.Emit(request, clickAdTime >= 2);
    // With clickAdTime 1 the notice goes at once; from 2 on it first shows the not-ready text for
    // two more seconds.
    if (clickAdTime < 2) {
      if (notice) notice->SetShown(false);
      co_return;
    }
    SetNoticeText(text);
    co_await engine::WaitSeconds{2 * engine::Time::TimeScale()};
    if (notice) notice->SetShown(false);
    co_return;
  }
}

void AdsManager::SetNoticeText(const std::string& content) {
  if (!notice) return;
  if (auto* label = notice->GetComponentInChildren<engine::TextLabel>()) label->SetText(content);
}

}  // namespace tavrin
