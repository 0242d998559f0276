#pragma once
// The real game, loaded up to the menu, for the reward pop-up suites: a returning player by default
// (the dice guide done, some cash in hand, so no guide holds the pop-up queue), ads off unless a
// suite turns them on over a hand-driven ad network, and helpers to show a pop-up with a payload
// and to tap its controls by the names the panel binds.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/testing/fake_ad_network.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs_store.h"
#include "engine/res/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/ui/ui_manager.h"
#include "support/game_fixture.h"

namespace tavrin::test_support {

class RewardPopupFixture : public GameFixture {
 protected:
  virtual bool PackB() const { return false; }
  // With ads on, the pop-ups' requests go to `ads`, which the test answers by hand.
  virtual bool AdsOn() const { return false; }
  // The state of the player before the game starts, written through the savers.
  virtual void PreparePlayer() {
    APPSaver::FirstCome(false);
    APPSaver::GuideDice(true);
    APPSaver::GuideScratch(true);
    APPSaver::GuideSlots(true);
    RewardSaver::Cash(1000);
  }

  void Prepare(engine::PrefsStore& store) final {
    engine::PrefsStore* previous = engine::PrefsStore::HasCurrent() ? &engine::PrefsStore::Current() : nullptr;
    engine::PrefsStore::SetCurrent(&store);
    store.SetInt("Tavrin_PackB", PackB() ? 1 : 0);
    PreparePlayer();
    engine::PrefsStore::SetCurrent(previous);
  }

  void SetUp() override {
    UseShippedSettingsWithAds(AdsOn());
    ads->rewardedReady = true;
    GameFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntilLoaded());
    ads->FireInitialized();  // the ads node wires its handlers once the network says it is ready
    Frames(2);
    manager = TavrinManager::Instance;
    log = std::make_unique<engine::LogCapture>();
  }

  void TearDown() override {
    log.reset();
    GameFixture::TearDown();
  }

  // Requests the pop-up and runs the game until its enter routine has ended (fade-in done).
  UIBase* Show(PopPanelType type, std::any payload) {
    UIManager::Instance->ShowPopPanelAsync(type, std::move(payload));
    Seconds(0.5f);
    UIBase* panel = TopPopup();
    if (!panel || panel != UIManager::Instance->Get_UIPanel(type)) {
      ADD_FAILURE() << "pop-up " << static_cast<int>(type) << " is not on top";
      return nullptr;
    }
    return panel;
  }

  UIBase* TopPopup() const {
    const auto& stack = UIManager::Instance->PopStack();
    return stack.empty() ? nullptr : stack.back();
  }
  bool IsOpen(PopPanelType type) const {
    UIBase* panel = UIManager::Instance->Get_UIPanel(type);
    const auto& stack = UIManager::Instance->PopStack();
    return panel && std::find(stack.begin(), stack.end(), panel) != stack.end();
  }

  static engine::Node* Control(const UIBase* panel, const std::string& name) {
    engine::Node* node = panel ? panel->GetNode()->FindInDescendants(name) : nullptr;
    if (!node) ADD_FAILURE() << "no control " << name;
    return node;
  }
  static bool Shown(const UIBase* panel, const std::string& name) {
    const engine::Node* node = Control(panel, name);
    return node && node->IsShownInHierarchy();
  }
  static std::string TextOf(const UIBase* panel, const std::string& name) {
    const engine::Node* node = Control(panel, name);
    const auto* label = node ? node->GetComponent<engine::TextLabel>() : nullptr;
    return label ? label->Text() : "";
  }

  // A real tap on the control, as a finger would give it; fails when a pointer there would not
  // reach it (hidden, covered or not interactable).
  bool TapControl(const UIBase* panel, const std::string& name) {
    engine::Node* node = Control(panel, name);
    if (!node) return false;
    if (!node->IsShownInHierarchy() || !session->Input().IsReachable(*node)) {
      ADD_FAILURE() << name << " is hidden or not reachable";
      return false;
    }
    session->Input().Tap(node->WorldBounds().Center());
    Frames(1);
    return true;
  }
  static bool Interactable(const UIBase* panel, const std::string& name) {
    const engine::Node* node = Control(panel, name);
    const auto* button = node ? node->GetComponent<engine::Button>() : nullptr;
    return button && button->IsInteractable();
  }

  TavrinManager* manager = nullptr;
  std::unique_ptr<engine::LogCapture> log;
};

}  // namespace tavrin::test_support
