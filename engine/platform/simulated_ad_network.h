#pragma once
// The desktop's ad network: no real ads, a simulation a tester can steer. Loads finish after a
// delay and succeed or fail as the options say; a shown ad is a full-screen test ad drawn above
// everything in the current scene, with a countdown and a close button ("btn_CloseAd"). A rewarded
// ad earns its reward only when its countdown has run out before it is closed; an interstitial can
// be closed once its countdown has run out. "btn_SkipAd" ends the countdown at once (as if watched)
// and "btn_AdClick" (the ad itself) reports a click, so scripts can walk every path quickly.
// Timing is in real (unscaled) seconds, read from the frame time, so fixed-step runs repeat exactly.
#include <memory>
#include <string>

#include "engine/platform/ad_network.h"

namespace engine {

struct SimulatedAdUnitOptions {
  bool ready = true;          // false: every load fails, so the unit is never ready
  int failedLoads = 0;        // how many loads fail before the first one that succeeds
  bool displayFails = false;  // every show reports a display failure instead of showing
  float seconds = 5;          // the countdown of a shown ad
};

struct SimulatedAdOptions {
  float loadDelay = 1;                          // real seconds from a load request to its outcome
  AdErrorCode loadErrorCode = AdErrorCode::NoFill;  // reported by the loads that fail
  SimulatedAdUnitOptions rewarded{};
  SimulatedAdUnitOptions interstitial{true, 0, false, 3};
};

// What the ad on screen and the network share; the view writes the player's actions, the network
// turns them into outcomes on its next poll. Shared so either may go first.
struct SimulatedAdSession {
  AdUnitKind kind = AdUnitKind::Rewarded;
  double endsAt = 0;      // real seconds at which the countdown runs out
  double closedAt = -1;   // real seconds at which it was closed; < 0 while open
  int clicks = 0;         // taps on the ad not yet reported
  bool rewardReported = false;
};

class SimulatedAdNetwork final : public AdNetwork {
 public:
  explicit SimulatedAdNetwork(SimulatedAdOptions options = {});

  void Initialize() override;
  void LoadInterstitial(const std::string& adUnitId) override { Load(AdUnitKind::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const override {
    return IsReady(AdUnitKind::Interstitial, adUnitId);
  }
  void ShowInterstitial(const std::string& adUnitId) override { Show(AdUnitKind::Interstitial, adUnitId); }
  void LoadRewardedAd(const std::string& adUnitId) override { Load(AdUnitKind::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const override {
    return IsReady(AdUnitKind::Rewarded, adUnitId);
  }
  void ShowRewardedAd(const std::string& adUnitId) override { Show(AdUnitKind::Rewarded, adUnitId); }

  const SimulatedAdOptions& Options() const { return options_; }
  // The ad on screen, if any (tests and tools).
  const std::shared_ptr<SimulatedAdSession>& Session() const { return session_; }

  static constexpr const char* kViewNodeName = "SimulatedAd";

 protected:
  void PollPlatform() override;

 private:
  enum class UnitState { Idle, Loading, Ready, Showing };
  struct Unit {
    UnitState state = UnitState::Idle;
    std::string adUnitId;
    double loadDoneAt = 0;
    int failuresLeft = 0;
  };

  Unit& UnitOf(AdUnitKind kind) { return kind == AdUnitKind::Rewarded ? rewarded_ : interstitial_; }
  const Unit& UnitOf(AdUnitKind kind) const { return kind == AdUnitKind::Rewarded ? rewarded_ : interstitial_; }
  const SimulatedAdUnitOptions& OptionsOf(AdUnitKind kind) const {
    return kind == AdUnitKind::Rewarded ? options_.rewarded : options_.interstitial;
  }
  void Load(AdUnitKind kind, const std::string& adUnitId);
  bool IsReady(AdUnitKind kind, const std::string& adUnitId) const;
  void Show(AdUnitKind kind, const std::string& adUnitId);
  void FinishLoad(AdUnitKind kind);
  void StepSession();

  SimulatedAdOptions options_;
  bool initialized_ = false;
  Unit rewarded_;
  Unit interstitial_;
  std::shared_ptr<SimulatedAdSession> session_;
};

}  // namespace engine
