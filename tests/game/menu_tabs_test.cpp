/*
 * Checks what happens when a tab is tapped whose game panel cannot be loaded. The fixture starts
 * the game on a linked copy of the assets that lacks one panel template. The test then moves from
 * a working tab to the broken one and compares the tab, the shown panel, the saved panel and the
 * token picture with those of the game left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "game/core/savers/app_saver.h"
#include "shell_fixture.h"
#include "support/linked_assets.h"

namespace tavrin {
namespace {

using test_support::ShellFixture;

// The game with the scratch card's template missing.
class MenuTabWithoutItsPanel : public ShellFixture {
 protected:
  MenuTabWithoutItsPanel() : assets(test_support::TestScratchPath("tavrin-tab-assets")) {
    // Leftovers of an earlier run are removed before linking. gtest runs SetUp after the
    // constructor, so the asset tree is complete by then.
    std::filesystem::remove_all(assets);
    test_support::LinkAssetsWithout(TAVRIN_ASSETS_DIR, assets, "Prefabs/GamePanels/GamePanelScratch.json");
  }
  ~MenuTabWithoutItsPanel() override { std::filesystem::remove_all(assets); }
  std::filesystem::path AssetsDir() const override { return assets; }

  bool IsOn(const char* tab) const { return Find(tab)->GetComponent<engine::Toggle>()->IsOn(); }
  std::string TokenSprite() const {
    const auto& sprite = Find("img_SpecialToken")->GetComponent<engine::Image>()->sprite;
    return sprite ? sprite->name : "";
  }

  std::filesystem::path assets;
};

TEST_F(MenuTabWithoutItsPanel, TheTabGivesTheSelectionBackAndTheShownGameKeepsTheBar) {
  struct Case {
    const char* name;
    const char* from;
    GamePanelType fromType;
    const char* token;
  };
  const Case cases[] = {{"from the dice board", "tog_Dice", GamePanelType::DicePanel, "SpecialToken_Amazon"},
                        {"from the slot machine", "tog_Slots", GamePanelType::SlotsPanel, "SpecialToken_Diamond"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Tap(c.from));
    Frames(2);
    ASSERT_TRUE(Tap("tog_Scratch"));
    Frames(2);
    EXPECT_FALSE(IsOn("tog_Scratch"));
    EXPECT_TRUE(IsOn(c.from));
    EXPECT_EQ(UIManager::Instance->CurrentGamePanelType(), c.fromType);
    EXPECT_EQ(APPSaver::Current_GamePanel(), static_cast<int>(c.fromType));
    EXPECT_EQ(TokenSprite(), c.token);
  }
  // Each of the two cases must report the failed load at least once.
  EXPECT_GE(LogCount("Show GamePanel-ScratchPanel Error : template Prefabs/GamePanels/GamePanelScratch"), 2);
}

}  // namespace
}  // namespace tavrin
