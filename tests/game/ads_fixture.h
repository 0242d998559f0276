#pragma once
// The real game over a hand-driven ad network, for the ads, events and notice suites: the settings
// are the shipped defaults with ads switched on or off, every "TrackEvent" line is read back as a
// token and its parameters, and the clock is run in real seconds since start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/fake_ad_network.h"
#include "engine/platform/log.h"
#include "engine/res/resources.h"
#include "engine/time/frame_time.h"
#include "game/core/setting.h"
#include "game/ui/ui_manager.h"
#include "support/game_fixture.h"

namespace tavrin::test_support {

struct TrackedEvent {
  std::string token;
  std::vector<std::pair<std::string, std::string>> params;

  std::string Param(const std::string& key) const {
    for (const auto& [k, v] : params) {
      if (k == key) return v;
    }
    return "<missing>";
  }
};

inline std::string PercentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// "TrackEvent <token> k=v&k=v" lines of the capture, in order.
inline std::vector<TrackedEvent> TrackedEvents(const engine::LogCapture& log) {
  static const std::string prefix = "TrackEvent ";
  std::vector<TrackedEvent> events;
  for (const engine::LogLine& line : log.Lines()) {
    if (line.level != engine::LogLevel::Info || line.text.rfind(prefix, 0) != 0) continue;
    TrackedEvent event;
    const std::string rest = line.text.substr(prefix.size());
    const std::size_t space = rest.find(' ');
    event.token = rest.substr(0, space);
    if (space != std::string::npos) {
      std::size_t start = space + 1;
      while (start <= rest.size()) {
        std::size_t end = rest.find('&', start);
        if (end == std::string::npos) end = rest.size();
        const std::string pair = rest.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        event.params.emplace_back(PercentDecode(pair.substr(0, eq)), PercentDecode(pair.substr(eq + 1)));
        start = end + 1;
      }
    }
    events.push_back(std::move(event));
  }
  return events;
}

class AdsFixture : public GameFixture {
 protected:
  virtual bool AdsOn() const { return true; }
  // A first launch shows the terms notice; most suites play a returning player.
  virtual bool FirstLaunch() const { return false; }

  void Prepare(engine::PrefsStore& store) override {
    if (!FirstLaunch()) store.SetInt("Tavrin_FirstCome", 0);
  }

  void SetUp() override {
    UseShippedSettingsWithAds(AdsOn());
    log = std::make_unique<engine::LogCapture>();
    GameFixture::SetUp();
  }

  void TearDown() override {
    GameFixture::TearDown();
    log.reset();
  }

  static double Now() { return engine::Time::RealtimeSinceStartup(); }
  // Runs frames of a tenth of a second until `seconds` since start-up have passed.
  void RunUntil(double seconds) {
    while (Now() < seconds - 1e-4) session->Tick(0.1f);
  }
  void RunFor(double seconds) { RunUntil(Now() + seconds); }

  std::vector<TrackedEvent> Events() const { return TrackedEvents(*log); }
  const AttributionTokens& Tokens() const { return Setting::setting().attributionTokens; }

  // Whether the pop-up whose template root is `name` ("PopPanel_Terms") is on the pop-up stack.
  static bool OnStack(const std::string& name) {
    for (UIBase* panel : UIManager::Instance->PopStack()) {
      if (panel->GetNode()->Name() == name) return true;
    }
    return false;
  }

  std::unique_ptr<engine::LogCapture> log;
};

}  // namespace tavrin::test_support
