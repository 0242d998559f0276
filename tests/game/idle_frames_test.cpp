// What a frame in which the player does nothing costs the disk: nothing. The menu and the game
// panels read their counters every frame (the wheel tickets' read even applies the daily refill),
// and those reads must be answered without a write.
#include <gtest/gtest.h>

#include "game/ui/screen_types.h"
#include "game/ui/ui_manager.h"
#include "support/case_names.h"
#include "support/game_fixture.h"

namespace tavrin {
namespace {

using test_support::GameFixture;
using test_support::PrintTo;

struct IdleCase {
  const char* name;
  bool returningPlayer;  // false: a first run, idle in front of the terms notice
  GamePanelType panel;
};

class IdleFramesTest : public GameFixture, public ::testing::WithParamInterface<IdleCase> {
 protected:
  void Prepare(engine::PrefsStore& store) override {
    if (GetParam().returningPlayer) ThroughSavers(store, StoreAPlayerPastTheGuides);
  }
};

TEST_P(IdleFramesTest, SixHundredIdleFramesCommitNothing) {
  ASSERT_TRUE(RunUntilLoaded());
  if (GetParam().panel != GamePanelType::DicePanel) {
    ASSERT_TRUE(UIManager::Instance->ShowGamePanel(GetParam().panel));
  }
  Seconds(2);  // the panel's entrance and whatever the first frames on it store
  const std::int64_t before = session->Store().Commits();
  Frames(600);
  EXPECT_EQ(session->Store().Commits(), before);
}

INSTANTIATE_TEST_SUITE_P(Screens, IdleFramesTest,
                         ::testing::Values(IdleCase{"FirstRunNotice", false, GamePanelType::DicePanel},
                                           IdleCase{"DiceBoard", true, GamePanelType::DicePanel},
                                           IdleCase{"ScratchCard", true, GamePanelType::ScratchPanel},
                                           IdleCase{"SlotMachine", true, GamePanelType::SlotsPanel},
                                           IdleCase{"PrizeWheel", true, GamePanelType::WheelPanel}),
                         test_support::CaseName());

}  // namespace
}  // namespace tavrin
