#pragma once
// The ad mediation network: initialise with the account key, then one rewarded and one interstitial
// unit, each loaded, asked whether ready and shown by its unit id. Outcomes come back through the
// callbacks registered per unit kind. A network queues its outcomes and hands them out from Poll(),
// which the frame loop calls once a frame on the main thread, so a callback never runs on another
// thread nor inside the call (Show, Load) that caused it:
//
//   scene.AddPhaseHook(FramePhase::Input, [] { AdNetwork::Current().Poll(); });
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Why a load or a show failed; logged by name.
enum class AdErrorCode {
  Unspecified,
  NoFill,
  AdLoadFailed,
  AdDisplayFailed,
  NetworkError,
  NetworkTimeout,
  NoNetwork,
  FullscreenAdAlreadyShowing,
  FullscreenAdNotReady,
  SdkNotInitialized,
};

// "NoFill" for AdErrorCode::NoFill.
const char* AdErrorCodeName(AdErrorCode code);
// The code of an exact name, for settings files.
std::optional<AdErrorCode> AdErrorCodeFromName(std::string_view name);

enum class AdUnitKind { Interstitial, Rewarded };

class AdNetwork {
 public:
  using Callback = std::function<void()>;
  using ErrorCallback = std::function<void(AdErrorCode)>;

  // An empty callback is skipped.
  struct InterstitialCallbacks {
    Callback loaded;
    ErrorCallback loadFailed;
    ErrorCallback displayFailed;
    Callback hidden;
  };
  struct RewardedCallbacks {
    Callback loaded;
    ErrorCallback loadFailed;
    ErrorCallback displayFailed;
    Callback displayed;
    Callback clicked;
    Callback hidden;
    Callback rewardReceived;
  };

  virtual ~AdNetwork() = default;

  void SetInitializedCallback(Callback callback) { initialized_ = std::move(callback); }
  void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
  // Reports the end of initialisation through the initialised callback.
  virtual void Initialize() = 0;

  void SetInterstitialCallbacks(InterstitialCallbacks callbacks) { interstitial_ = std::move(callbacks); }
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;

  void SetRewardedCallbacks(RewardedCallbacks callbacks) { rewarded_ = std::move(callbacks); }
  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

  // Runs the network's own housekeeping, then hands out the outcomes queued so far, in order.
  void Poll();

  // The network in use. With none installed there are no ads: it never finishes initialising, so
  // nothing is ever ready (the desktop game installs the simulated network).
  static AdNetwork& Current();
  // Installs a network for the rest of the run; nullptr returns to the default.
  static void Install(std::shared_ptr<AdNetwork> network);

 protected:
  const std::string& SdkKey() const { return sdkKey_; }
  virtual void PollPlatform() {}

  // Queue an outcome for the next Poll(); the callback registered at that time receives it.
  void PostInitialized();
  void PostLoaded(AdUnitKind kind);
  void PostLoadFailed(AdUnitKind kind, AdErrorCode code);
  void PostDisplayFailed(AdUnitKind kind, AdErrorCode code);
  void PostHidden(AdUnitKind kind);
  void PostDisplayed();
  void PostClicked();
  void PostRewardReceived();

  // The registered callbacks, for networks that deliver at once (the test double).
  const Callback& InitializedCallback() const { return initialized_; }
  const InterstitialCallbacks& Interstitial() const { return interstitial_; }
  const RewardedCallbacks& Rewarded() const { return rewarded_; }

 private:
  void Post(std::function<void()> outcome) { pending_.push_back(std::move(outcome)); }

  std::string sdkKey_;
  Callback initialized_;
  InterstitialCallbacks interstitial_;
  RewardedCallbacks rewarded_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
