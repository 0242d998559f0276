#pragma once
// The real game of a returning player, loaded up to the menu, for the ledger, menu and fly-effect suites: package A or
// B chosen before start, and a log capture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/log.h"
#include "engine/scene/node.h"
#include "engine/ui/animation/particle_effect.h"
#include "engine/ui/text_label.h"
#include "game/core/tavrin_manager.h"
#include "game/ui/menu_panel.h"
#include "game/ui/ui_manager.h"
#include "support/game_fixture.h"

namespace tavrin::test_support {

class ShellFixture : public GameFixture {
 protected:
  // Package B unless a suite says otherwise.
  virtual bool PackB() const { return true; }

  // A returning player: the first-launch terms pop-up would otherwise cover the menu.
  void Prepare(engine::PrefsStore& store) override {
    store.SetInt("Tavrin_PackB", PackB() ? 1 : 0);
    store.SetInt("Tavrin_FirstCome", 0);
  }

  void SetUp() override {
    GameFixture::SetUp();
    ASSERT_TRUE(RunUntilLoaded());
    ASSERT_NE(UIManager::Instance->menuPanel, nullptr);
    manager = TavrinManager::Instance;
    menu = UIManager::Instance->menuPanel;
    // The manager binds the celebration effects itself; a suite that bound them here would hide a lost binding.
    ASSERT_NE(manager->ps_effectL, nullptr);
    ASSERT_NE(manager->ps_effectR, nullptr);
    Frames(2);
    log = std::make_unique<engine::LogCapture>();
  }

  void TearDown() override {
    log.reset();
    GameFixture::TearDown();
  }

  std::string Text(const std::string& name) const { return Find(name)->GetComponent<engine::TextLabel>()->Text(); }
  bool EffectsPlaying() const { return manager->ps_effectL->IsPlaying() && manager->ps_effectR->IsPlaying(); }
  int LogCount(const std::string& part) const {
    int count = 0;
    for (const engine::LogLine& line : log->Lines()) count += line.text.find(part) != std::string::npos;
    return count;
  }

  TavrinManager* manager = nullptr;
  MenuPanel* menu = nullptr;
  std::unique_ptr<engine::LogCapture> log;
};

}  // namespace tavrin::test_support
