#include "engine/platform/ad_network.h"

#include <array>
#include <utility>

#include "engine/platform/simulated_ad_network.h"

namespace engine {

namespace {

struct NamedCode {
  AdErrorCode code;
  const char* name;
};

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

std::shared_ptr<AdNetwork>& Installed() {
  static std::shared_ptr<AdNetwork> network;
  return network;
}

// Copied before the call: a callback may register new callbacks, which would free the one running.
template <typename F, typename... Args>
void Run(const F& registered, Args... args) {
  F callback = registered;
  if (callback) callback(args...);
}

}  // namespace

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
  PollPlatform();
  std::vector<std::function<void()>> outcomes;
  outcomes.swap(pending_);
  for (auto& outcome : outcomes) outcome();
}

void AdNetwork::PostInitialized() {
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
  std::shared_ptr<AdNetwork>& network = Installed();
  if (!network) network = std::make_shared<SimulatedAdNetwork>();
  return *network;
}

void AdNetwork::Install(std::shared_ptr<AdNetwork> network) { Installed() = std::move(network); }

}  // namespace engine
