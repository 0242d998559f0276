/*
 * Opens the settings menu in the running game and works its switches, backdrop, game shortcuts and
 * shop button by taps. The results are read from the saved values, the audio sources and the
 * panels that are open. The base fixture plays package A and the derived one package B, where the
 * shop button leads on to another pop-up. Tests open the menu and wait out its slide before they
 * tap, and wait again after it closes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "game/ui/screen_types.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "game/services/audio_manager.h"
#include "reward_popup_fixture.h"

namespace tavrin {
namespace {

using test_support::RewardPopupFixture;

class SettingsMenu : public RewardPopupFixture {
 protected:
  UIBase* Open() {
    UIManager::Instance->ShowPopPanelAsync(PopPanelType::SettingPanel);
    Seconds(0.4f);  // the slide is 0.3 s; the menu takes taps once it is in
    return UIManager::Instance->Get_UIPanel(PopPanelType::SettingPanel);
  }
  engine::Toggle* Switch(const UIBase* panel, const std::string& name) {
    engine::Node* node = Control(panel, name);
    return node ? node->GetComponent<engine::Toggle>() : nullptr;
  }
  // Relies on the backdrop being the first child of the panel's node; another order of children
  // would make this read the wrong image or none.
  float BackdropAlpha(const UIBase* panel) { return panel->GetNode()->Child(0)->GetComponent<engine::Image>()->color.a; }
};

class SettingsMenuPackB : public SettingsMenu {
 protected:
  bool PackB() const override { return true; }
};

TEST_F(SettingsMenu, SwitchesFollowTheStoredStateAndStoreAndApplyEveryChange) {
  UIBase* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Switch(panel, "tog_Sound")->IsOn());
  ASSERT_TRUE(TapControl(panel, "tog_Sound"));
  EXPECT_FALSE(APPSaver::SoundOn());
  ASSERT_TRUE(TapControl(panel, "tog_Music"));
  EXPECT_FALSE(APPSaver::MusicOn());
  EXPECT_TRUE(AudioManager::Instance->BgmSource()->Mute());
  ASSERT_TRUE(TapControl(panel, "tog_Music"));
  EXPECT_TRUE(APPSaver::MusicOn());
  EXPECT_FALSE(AudioManager::Instance->BgmSource()->Mute());

  // A switch left on by an earlier showing is put back to the stored state when the menu opens, so
  // the effects are muted again even though nothing was tapped.
  ASSERT_TRUE(TapControl(panel, "btn_Close"));
  Seconds(0.4f);
  // Setting the switch without notice leaves the store at off, so the switch and the store now
  // disagree. The sources are unmuted as well, so the mute found later can only come from opening
  // the menu.
  Switch(panel, "tog_Sound")->SetIsOnWithoutNotify(true);
  for (engine::AudioSource* source : AudioManager::Instance->EffectSources()) source->SetMute(false);
  panel = Open();
  EXPECT_FALSE(Switch(panel, "tog_Sound")->IsOn());
  EXPECT_FALSE(APPSaver::SoundOn());
  for (engine::AudioSource* source : AudioManager::Instance->EffectSources()) EXPECT_TRUE(source->Mute());
}

TEST_F(SettingsMenu, BackdropDarkensWithTheSlideAndATapOnItCloses) {
  UIManager::Instance->ShowPopPanelAsync(PopPanelType::SettingPanel);
  Frames(1);
  UIBase* panel = UIManager::Instance->Get_UIPanel(PopPanelType::SettingPanel);
  ASSERT_NE(panel, nullptr);
  // One frame into the slide the backdrop is still almost clear; its full alpha is 0.6.
  EXPECT_LT(BackdropAlpha(panel), 0.1f);
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(BackdropAlpha(panel), 0.6f);
  EXPECT_FLOAT_EQ(Control(panel, "Slide")->LocalPosition().x, 0);

  // The right edge of the screen is backdrop, beyond the sliding menu.
  const engine::Rect screen = panel->GetNode()->WorldBounds();
  // The point lies 40 units inside the right edge at half height: on a screen 1000 wide starting
  // at 0, that is x = 960.
  session->Input().Tap({screen.x + screen.width - 40, screen.y + screen.height / 2});
  Seconds(0.4f);
  EXPECT_FALSE(IsOpen(PopPanelType::SettingPanel));
  // A closed panel keeps its node, so its final state can still be read: a clear backdrop and the
  // menu far off to the left.
  EXPECT_FLOAT_EQ(BackdropAlpha(panel), 0);
  EXPECT_LT(Control(panel, "Slide")->LocalPosition().x, -600);
}

TEST_F(SettingsMenu, ShortcutsCloseTheMenuAndSwitchTheGame) {
  struct Case {
    const char* button;
    GamePanelType game;
  };
  for (const Case& c : {Case{"btn_Wheel", GamePanelType::WheelPanel}, Case{"btn_Slots", GamePanelType::SlotsPanel},
                        Case{"btn_Scratch", GamePanelType::ScratchPanel}, Case{"btn_Dice", GamePanelType::DicePanel}}) {
    // Each shortcut closes the menu, so every pass has to open it again.
    UIBase* panel = Open();
    ASSERT_TRUE(TapControl(panel, c.button));
    Seconds(1.5f);
    EXPECT_FALSE(IsOpen(PopPanelType::SettingPanel)) << c.button;
    EXPECT_EQ(UIManager::Instance->CurrentGamePanelType(), c.game) << c.button;
    EXPECT_EQ(APPSaver::Current_GamePanel(), static_cast<int>(c.game)) << c.button;
  }
}

TEST_F(SettingsMenu, PackageAHasNoShop) {
  UIBase* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(Shown(panel, "btn_Shop"));
}

TEST_F(SettingsMenuPackB, ShopLeadsToTheTasksUntilOneIsDoneThenToTheCashExchange) {
  // The pair sits on either side of the limit: 99 watched ads still lead to the tasks, and 100
  // lead to the exchange.
  for (const auto& [adsWatched, next] : {std::pair{99, PopPanelType::ExchangeTask}, std::pair{100, PopPanelType::Exchange}}) {
    SDKSaver::RVTime(adsWatched);
    UIBase* panel = Open();
    ASSERT_TRUE(TapControl(panel, "btn_Shop"));
    Seconds(1);
    EXPECT_FALSE(IsOpen(PopPanelType::SettingPanel));
    EXPECT_TRUE(IsOpen(next)) << adsWatched << " ads";
    // Closes the pop-up the shop led to, so that the next pass starts with nothing over the menu.
    UIManager::Instance->ClosePopPanelAsync(next);
    Seconds(0.5f);
  }
}

}  // namespace
}  // namespace tavrin
