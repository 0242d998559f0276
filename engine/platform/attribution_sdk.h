#pragma once
// The mobile attribution SDK as the game sees it: configure it with the app token and options and
// start it, build events from a token with callback parameters and track them, and hear which
// network the install is attributed to. The app installs the implementation (a collector client on
// the desktop); with none installed events go nowhere but the game's own log.
//
//   AttributionConfig config(appToken, AttributionEnvironment::Production);
//   config.onAttributionChanged = [](const Attribution& a) { if (a.network != "Organic") ... };
//   AttributionSdk::Current().Start(config);
//   AttributionEvent event("abc123");
//   event.AddCallbackParameter("value", "10");
//   AttributionSdk::Current().TrackEvent(event);
//
// Every callback runs on the main thread, from Poll().
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/log.h"

namespace engine {

enum class AttributionEnvironment { Sandbox, Production };

struct Attribution {
  std::string network;  // empty when the install is attributed to no network yet
};

struct AttributionConfig {
  AttributionConfig(std::string token, AttributionEnvironment env) : appToken(std::move(token)), environment(env) {}

  std::string appToken;
  AttributionEnvironment environment;
  bool sendInBackground = false;
  bool eventBufferingEnabled = false;
  bool launchDeferredDeeplink = false;
  LogLevel logLevel = LogLevel::Info;
  std::function<void(const Attribution&)> onAttributionChanged;
};

class AttributionEvent {
 public:
  explicit AttributionEvent(std::string token) : token_(std::move(token)) {}
  void AddCallbackParameter(std::string key, std::string value) {
    parameters_.emplace_back(std::move(key), std::move(value));
  }
  const std::string& Token() const { return token_; }
  const std::vector<std::pair<std::string, std::string>>& CallbackParameters() const { return parameters_; }

 private:
  std::string token_;
  std::vector<std::pair<std::string, std::string>> parameters_;
};

class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;

  virtual void Start(AttributionConfig config) = 0;
  // Returns at once; delivery, if any, happens in the background.
  virtual void TrackEvent(const AttributionEvent& event) = 0;
  // The device's advertising id, sent with the events so the collector can attribute the install.
  virtual void SetAdvertisingId(std::string id) = 0;
  // Hands out attribution changes and delivery notes on the calling (main) thread.
  virtual void Poll() {}

  // The SDK in use; the log-only default when none is installed.
  static AttributionSdk& Current();
  // Installs an SDK for the rest of the run; nullptr returns to the log-only default.
  static void Install(std::shared_ptr<AttributionSdk> sdk);
};

// No collector: Start says once that events stay in the log, the rest does nothing.
class LogOnlyAttributionSdk final : public AttributionSdk {
 public:
  void Start(AttributionConfig config) override;
  void TrackEvent(const AttributionEvent&) override {}
  void SetAdvertisingId(std::string) override {}

 private:
  bool told_ = false;
};

}  // namespace engine
