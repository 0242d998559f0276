/*
 * Carries ad outcomes from a network to the game's callbacks. A network posts each outcome as a
 * small function, and Poll runs those waiting, so callbacks run from Poll and not from inside the
 * request that caused them. The network in use belongs to the current Runtime, and an offline one
 * that fails every request fills the place until another is installed. Error codes are also turned
 * to names and back through one table.
 */
#include "engine/platform/ad_network.h"

#include <array>
#include <utility>

#include "engine/runtime/runtime.h"

namespace engine {

namespace {

struct NamedCode {
  AdErrorCode code;
  const char* name;
};

// The size must match the list. A spare entry would have a null name, which the comparison in
// AdErrorCodeFromName cannot take.
constexpr std::array<NamedCode, 10> kCodeNames{{
    {AdErrorCode::Unspecified, "Unspecified"},
    {AdErrorCode::NoFill, "NoFill"},
    {AdErrorCode::AdLoadFailed, "AdLoadFailed"},
    {AdErrorCode::AdDisplayFailed, "AdDisplayFailed"},
    {AdErrorCode::NetworkError, "NetworkError"},
    {AdErrorCode::NetworkTimeout, "NetworkTimeout"},
    {AdErrorCode::NoNetwork, "NoNetwork"},
    {AdErrorCode::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing"},
    {AdErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady"},
    {AdErrorCode::SdkNotInitialized, "SdkNotInitialized"},
}};

// With no network installed there are no ads: initialisation never ends, so nothing is ever ready
// and every request takes the caller's no-ad path. Tests and tools that do not care about ads get
// their callbacks at once this way; the game installs its network at start.
class OfflineAdNetwork final : public AdNetwork {
 public:
  void Initialize() override {}
  void LoadInterstitial(const std::string&) override {
    PostLoadFailed(AdUnitKind::Interstitial, AdErrorCode::SdkNotInitialized);
  }
  bool IsInterstitialReady(const std::string&) const override { return false; }
  void ShowInterstitial(const std::string&) override {
    PostDisplayFailed(AdUnitKind::Interstitial, AdErrorCode::SdkNotInitialized);
  }
  void LoadRewardedAd(const std::string&) override {
    PostLoadFailed(AdUnitKind::Rewarded, AdErrorCode::SdkNotInitialized);
  }
  bool IsRewardedAdReady(const std::string&) const override { return false; }
  void ShowRewardedAd(const std::string&) override {
    PostDisplayFailed(AdUnitKind::Rewarded, AdErrorCode::SdkNotInitialized);
  }
};

// Copied before the call: a callback may register new callbacks, which would free the one running.
template <typename F, typename... Args>
void Run(const F& registered, Args... args) {
  F callback = registered;
  if (callback) callback(args...);
}

}  // namespace

// A code absent from the table reads as "Unspecified", whereas an unknown name gives nullopt, so
// the caller can tell it from a real Unspecified.
const char* AdErrorCodeName(AdErrorCode code) {
  for (const NamedCode& entry : kCodeNames) {
    if (entry.code == code) return entry.name;
  }
  return "Unspecified";
}

std::optional<AdErrorCode> AdErrorCodeFromName(std::string_view name) {
  for (const NamedCode& entry : kCodeNames) {
    if (name == entry.name) return entry.code;
  }
  return std::nullopt;
}

void AdNetwork::Poll() {
  // Runs first, so outcomes the platform posts here are delivered in this same call.
  PollPlatform();
  std::vector<std::function<void()>> outcomes;
  // The queue is emptied before any callback runs. A callback may post again, as when a failed
  // load is retried at once on the offline network; that new failure waits for the next Poll
  // instead of growing the list being walked or keeping this loop going for ever.
  outcomes.swap(pending_);
  for (auto& outcome : outcomes) outcome();
}

void AdNetwork::PostInitialized() {
  // The callback is looked up when the outcome runs, not when it is posted, so one registered in
  // between is still called.
  Post([this] { Run(initialized_); });
}

void AdNetwork::PostLoaded(AdUnitKind kind) {
  Post([this, kind] { Run(kind == AdUnitKind::Interstitial ? interstitial_.loaded : rewarded_.loaded); });
}

void AdNetwork::PostLoadFailed(AdUnitKind kind, AdErrorCode code) {
  Post([this, kind, code] {
    Run(kind == AdUnitKind::Interstitial ? interstitial_.loadFailed : rewarded_.loadFailed, code);
  });
}

void AdNetwork::PostDisplayFailed(AdUnitKind kind, AdErrorCode code) {
  Post([this, kind, code] {
    Run(kind == AdUnitKind::Interstitial ? interstitial_.displayFailed : rewarded_.displayFailed, code);
  });
}

void AdNetwork::PostHidden(AdUnitKind kind) {
  Post([this, kind] { Run(kind == AdUnitKind::Interstitial ? interstitial_.hidden : rewarded_.hidden); });
}

void AdNetwork::PostDisplayed() {
  Post([this] { Run(rewarded_.displayed); });
}

void AdNetwork::PostClicked() {
  Post([this] { Run(rewarded_.clicked); });
}

void AdNetwork::PostRewardReceived() {
  Post([this] { Run(rewarded_.rewardReceived); });
}

AdNetwork& AdNetwork::Current() {
  std::shared_ptr<AdNetwork>& network = Runtime::Current().ads;
  // Created on first use and kept in the Runtime, so callbacks registered on it are still there at
  // the next call.
  if (!network) network = std::make_shared<OfflineAdNetwork>();
  return *network;
}

// Callbacks and waiting outcomes stay with the old network and are not carried over, so register
// on the new one after installing it. Installing null brings the offline network back at the next
// Current.
void AdNetwork::Install(std::shared_ptr<AdNetwork> network) { Runtime::Current().ads = std::move(network); }

}  // namespace engine
