#include <gtest/gtest.h>

#include <string>

#include "engine/scene/node.h"
#include "game/ui/game_module.h"
#include "game/ui/ui_manager.h"
#include "shell_fixture.h"

namespace tavrin {
namespace {

using GameModulesTest = test_support::ShellFixture;

std::string NameOf(const UIBase* panel) { return panel ? std::string(panel->GetNode()->Name()) : "<none>"; }

// The table of games is all the shell knows of them: each game's tab brings its own panel to the
// front and each of its pop-ups opens its own template, so a line with a wrong number, template or
// tab, or a class its folder does not register, fails here under the game's name.
TEST_F(GameModulesTest, EachGamesTabAndPopUpsOpenItsOwnScreens) {
  for (const GameModule& game : GameModules()) {
    SCOPED_TRACE(std::string(game.name));
    if (game.panel) {
      ASSERT_TRUE(Tap(std::string(game.tab)));
      Frames(2);
      EXPECT_EQ(UIManager::Instance->CurrentGamePanelType(), game.panel);
      EXPECT_EQ(NameOf(UIManager::Instance->CurrentGamePanel()), game.PanelName());
    }
    for (const GamePopUp& popUp : game.popUps) {
      SCOPED_TRACE(std::string(popUp.Name()));
      if (popUp.showSample) {
        ASSERT_TRUE(popUp.showSample(""));
      } else {
        UIManager::Instance->ShowPopPanelAsync(popUp.type);
      }
      Frames(60);
      const auto& stack = UIManager::Instance->PopStack();
      ASSERT_FALSE(stack.empty());
      EXPECT_EQ(NameOf(stack.back()), popUp.Name());
      EXPECT_EQ(UIManager::Instance->Get_UIPanel(popUp.type), stack.back());
      for (int i = 0; i < 4 && UIManager::Instance->CloseTopPopPanelAsync(); ++i) Frames(60);
    }
  }
}

}  // namespace
}  // namespace tavrin
