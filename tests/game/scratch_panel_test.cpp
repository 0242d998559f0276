/*
 * Plays the scratch card panel inside the running game and checks the panel's state, the saved
 * values and the nodes on show. The fixture enters the scratch tab before each test; a test then
 * rubs cells through the panel's brush calls, lets game time pass for the fade and the reward
 * pop-up, and closes that pop-up before it goes on. Saved values are set directly through
 * ScratchSaver, and where the panel must take them in on entry the test leaves for the dice tab
 * and comes back. The last fixture stores a whole card before the game starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/date_time.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/erase_mask.h"
#include "engine/ui/image.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/ld_save.h"
#include "game/core/savers/scratch_saver.h"
#include "game/games/scratch/game_panel_scratch.h"
#include "game/services/ads_manager.h"
#include "game/services/localizations.h"
#include "reward_popup_fixture.h"

namespace tavrin {
namespace {

using test_support::RewardPopupFixture;

class ScratchPanel : public RewardPopupFixture {
 protected:
  void SetUp() override {
    RewardPopupFixture::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // tap would run on a game that did not load.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Tap("tog_Scratch"));
    Frames(2);
    // The cast gives null when another game's panel is current, so the assertion below also
    // catches a tab that did not switch.
    panel = dynamic_cast<GamePanelScratch*>(UIManager::Instance->CurrentGamePanel());
    ASSERT_NE(panel, nullptr);
  }

  // Cells are numbered from 0 along the rows, with 0 to 2 at the top. The node is used unchecked,
  // so i must name an existing card.
  engine::Vec3 Cell(int i) const { return panel->GetNode()->FindInDescendants("Card" + std::to_string(i))->WorldPosition(); }
  // One stroke of the finger through the cells, in order.
  void Stroke(const std::vector<int>& cells) {
    // The list must hold at least one cell, since front() and back() of an empty vector are
    // undefined. A single cell starts and ends the stroke at the same point.
    panel->StartBrush(Cell(cells.front()));
    for (std::size_t i = 1; i < cells.size(); ++i) panel->SetBrushPos(Cell(cells[i]));
    panel->EndBrush(Cell(cells.back()));
  }
  // Rubs seven cells and waits out the fade and the pause before the reward.
  void ScratchCard() {
    // Three strokes of 3, 3 and 1 cells uncover seven of the nine, the number at which a card
    // resolves.
    Stroke({0, 1, 2});
    Stroke({5, 4, 3});
    Stroke({6});
    Seconds(0.9f);
  }
  void CloseRewardPopup() {
    // A failed ASSERT leaves only this helper: the test is marked failed, but its caller carries
    // on.
    Seconds(1.2f);
    UIBase* top = TopPopup();
    ASSERT_NE(top, nullptr);
    UIManager::Instance->CloseTopPopPanelAsync();
    Seconds(1);
  }
  // A node that does not exist counts as hidden, so a false result does not prove that the name is
  // right.
  bool Shown(const std::string& name) const {
    const engine::Node* node = panel->GetNode()->FindInDescendants(name);
    return node && node->IsShownInHierarchy();
  }
  std::string Text(const std::string& name) const { return TextOf(panel, name); }
  std::string SpriteName(const std::string& name) const {
    const auto* image = panel->GetNode()->FindInDescendants(name)->GetComponent<engine::Image>();
    return image && image->sprite ? image->sprite->name : "";
  }

  GamePanelScratch* panel = nullptr;
};

TEST_F(ScratchPanel, SevenUncoveredCellsResolveTheCardAndTheRewardFollowsTheFade) {
  const int tickets = ScratchSaver::ScratchTickets();
  Stroke({0, 1, 2});
  Stroke({3, 4, 5});
  // Six of nine cells rubbed leave 3 covered and the card still open; the seventh leaves 2 and
  // starts the clearing.
  EXPECT_EQ(panel->CoveredCount(), 3);
  EXPECT_FALSE(panel->IsClearing());
  Stroke({6});
  EXPECT_EQ(panel->CoveredCount(), 2);
  EXPECT_TRUE(panel->IsClearing());
  Seconds(0.6f);
  EXPECT_EQ(TopPopup(), nullptr) << "the reward waits for the fade and half a second";
  Seconds(0.3f);
  ASSERT_NE(TopPopup(), nullptr);
  EXPECT_EQ(ScratchSaver::ScratchTickets(), tickets - 1);
  EXPECT_EQ(ScratchSaver::ScratchTotalPlayTimes(), 1);
  EXPECT_EQ(LD_Save::Get_LD_Data().scratchCount, 1);
  // The next card is dealt at once, fully covered and untouched.
  EXPECT_EQ(panel->CoveredCount(), 9);
  EXPECT_TRUE(panel->NotTouch());
  EXPECT_FALSE(panel->IsClearing());
}

TEST_F(ScratchPanel, AFingerStillMovingFromTheResolvedCardDoesNotRubTheNext) {
  panel->StartBrush(Cell(0));
  // With the starting cell 0 these six make seven, so the card resolves while the brush is still
  // down; EndBrush comes only after the next card is dealt.
  for (int cell : {1, 2, 5, 4, 3, 6}) panel->SetBrushPos(Cell(cell));
  Seconds(0.9f);  // the card resolves under the finger and the next is dealt
  ASSERT_EQ(panel->CoveredCount(), 9);
  panel->SetBrushPos(Cell(7));
  panel->SetBrushPos(Cell(8));
  panel->EndBrush(Cell(8));
  EXPECT_EQ(panel->CoveredCount(), 9);
  EXPECT_TRUE(panel->NotTouch());
  // The erased picture is checked apart from the covered count, because a late brush move could
  // mark one without the other.
  EXPECT_EQ(panel->GetNode()->FindInDescendants("img_Mask")->GetComponent<engine::EraseMask>()->ErasedFraction(), 0);
}

TEST_F(ScratchPanel, TheCoverIsErasedAlongTheStrokeOnly) {
  const auto* mask = panel->GetNode()->FindInDescendants("img_Mask")->GetComponent<engine::EraseMask>();
  // The stroke jumps from cell 0 to cell 2, yet the middle of the row is expected to be clear, so
  // the brush has to erase the path between two positions and not just the positions.
  Stroke({0, 2});
  const engine::PixelImage& pixels = mask->Mask();
  // Turns fractions of the width and height into the alpha byte, the last of a pixel's four. In a
  // mask of 300 by 300, (0.5, 1/6) is pixel (150, 50), at byte (50 * 300 + 150) * 4 + 3 = 60603.
  // Heights of 1/6 and 5/6 are the middles of the top and bottom rows.
  const auto alphaAt = [&](float fx, float fy) {
    const int x = static_cast<int>(fx * pixels.width), y = static_cast<int>(fy * pixels.height);
    return pixels.rgba[(static_cast<std::size_t>(y) * pixels.width + x) * 4 + 3];
  };
  EXPECT_EQ(alphaAt(0.5f, 1.0f / 6), 0) << "the top row is rubbed";
  EXPECT_GT(alphaAt(0.5f, 5.0f / 6), 0) << "the bottom row is not";
  EXPECT_GT(mask->ErasedFraction(), 0.1f);
  EXPECT_LT(mask->ErasedFraction(), 0.5f);
}

TEST_F(ScratchPanel, TheAutomaticBrushClearsAnUntouchedCardOnlyAndHoldsTheTabsMeanwhile) {
  Stroke({0});
  // A touched card is scratched by hand: the automatic scratch is off and greys to say so.
  EXPECT_FALSE(Interactable(panel, "btn_Scratch"));
  EXPECT_FALSE(Shown("tran_AutoBrushHandle"));
  EXPECT_TRUE(manager->CanChangeGame());
  // Cells 1 and 2, then 5, 4, 3 and 6, join cell 0 to make seven, which finishes the touched card
  // by hand so that an untouched one is dealt.
  Stroke({1, 2});
  Stroke({5, 4, 3, 6});
  Seconds(0.9f);
  CloseRewardPopup();

  ASSERT_TRUE(panel->NotTouch());
  ASSERT_TRUE(TapControl(panel, "btn_Scratch"));
  Frames(2);
  EXPECT_TRUE(Shown("tran_AutoBrushHandle"));
  EXPECT_FALSE(manager->CanChangeGame());
  EXPECT_FALSE(Interactable(panel, "btn_Scratch"));
  Seconds(2);
  EXPECT_NE(TopPopup(), nullptr);
  EXPECT_TRUE(manager->CanChangeGame());
  // One card was scratched by hand and one by the automatic brush, and both count as played.
  EXPECT_EQ(ScratchSaver::ScratchTotalPlayTimes(), 2);
}

TEST_F(ScratchPanel, TheFifthCardRestsThePanelForAMinuteAndReentryShowsWhatIsLeft) {
  // With four cards already played, the next one is the fifth and brings the rest.
  ScratchSaver::ScratchTotalPlayTimes(4);
  ScratchCard();
  CloseRewardPopup();
  EXPECT_TRUE(panel->IsLock());
  EXPECT_TRUE(Shown("go_Lock"));
  EXPECT_TRUE(Shown("btn_Speed"));
  EXPECT_TRUE(Shown("go_SPEED"));
  ASSERT_TRUE(TapControl(panel, "btn_Scratch"));
  EXPECT_FALSE(Shown("tran_AutoBrushHandle")) << "no automatic scratch under the lock";

  ASSERT_TRUE(Tap("tog_Dice"));
  Seconds(20);
  session->JumpClock(0);
  ASSERT_TRUE(Tap("tog_Scratch"));
  Frames(2);
  EXPECT_TRUE(panel->IsLock());
  const std::string left = Text("text_LockTime");
  // The waits of 0.9, 1.2, 1 and 20 seconds take about 23 of the 60, leaving around 37, and "00:3"
  // accepts anything from 30 to 39.
  EXPECT_NE(left.find("00:3"), std::string::npos) << left;  // 60 s less the time away and the card's own wait
  Seconds(40);
  EXPECT_FALSE(panel->IsLock());
  EXPECT_FALSE(Shown("go_Lock"));
}

TEST_F(ScratchPanel, ARestStampedAheadOfTheClockLastsAMinuteAtMost) {
  // A clock put back a day, and a stamp no clock reaches (a damaged store): both read as a rest
  // that has just begun.
  const engine::DateTime now = engine::WallClock::CurrentNow();
  // Read plainly, the first stamp would keep the panel locked for a day and a minute. The expected
  // countdown starts at 01:00 for both.
  for (const engine::DateTime& stamp : {now.AddSeconds(86400), engine::DateTime::FromCivil(9999, 1, 1)}) {
    SCOPED_TRACE(stamp.ToString());
    ScratchSaver::ScratchTotalPlayTimes(5);
    ScratchSaver::ScratchLockPlayTimesIndex(5);
    ScratchSaver::ScratchLockDate(stamp);
    // Leaving and coming back makes the panel take in the values just stored; the second pass
    // needs this too, because the first ended with the rest over.
    ASSERT_TRUE(Tap("tog_Dice"));
    ASSERT_TRUE(Tap("tog_Scratch"));
    Frames(2);
    EXPECT_TRUE(panel->IsLock());
    EXPECT_NE(Text("text_LockTime").find("01:00"), std::string::npos) << Text("text_LockTime");
    Seconds(61);
    EXPECT_FALSE(panel->IsLock());
    EXPECT_FALSE(Shown("go_Lock"));
  }
}

TEST_F(ScratchPanel, AWatchedAdLiftsTheRestAtOnce) {
  // Nine played makes this the tenth card, which brings a rest just as the fifth does.
  ScratchSaver::ScratchTotalPlayTimes(9);
  ScratchCard();
  CloseRewardPopup();
  ASSERT_TRUE(panel->IsLock());
  ASSERT_TRUE(TapControl(panel, "btn_Speed"));  // ads are off: the reward runs at once
  EXPECT_FALSE(panel->IsLock());
  EXPECT_FALSE(Shown("go_Lock"));
  EXPECT_FALSE(Shown("btn_Speed"));
  EXPECT_TRUE(Shown("btn_Scratch"));
  EXPECT_TRUE(Shown("trans_Handle")) << "the guide hand is back";
  // Leaving and coming back finds the lock expired.
  ASSERT_TRUE(Tap("tog_Dice"));
  ASSERT_TRUE(Tap("tog_Scratch"));
  Frames(2);
  EXPECT_FALSE(panel->IsLock());
}

TEST_F(ScratchPanel, WithoutTicketsTheCardIsCoveredUntilAnAdGivesOne) {
  ScratchSaver::ScratchTickets(0);
  ASSERT_TRUE(Tap("tog_Dice"));
  ASSERT_TRUE(Tap("tog_Scratch"));
  Frames(2);
  EXPECT_TRUE(panel->IsNoTicket());
  // The same cover serves for the rest and for the lack of tickets; go_FREE or go_SPEED on the
  // button tells which of the two it would end.
  EXPECT_TRUE(Shown("go_Lock"));
  EXPECT_TRUE(Shown("go_FREE"));
  EXPECT_FALSE(Shown("go_SPEED"));
  EXPECT_EQ(Text("text_LockTime"), Localizations::GetTXT("MoreTicketsTips"));
  ASSERT_TRUE(TapControl(panel, "btn_Scratch"));
  EXPECT_FALSE(Shown("tran_AutoBrushHandle")) << "no automatic scratch without a ticket";
  ASSERT_TRUE(TapControl(panel, "btn_Speed"));
  EXPECT_EQ(ScratchSaver::ScratchTickets(), 1);
  EXPECT_FALSE(panel->IsNoTicket());
  EXPECT_FALSE(Shown("go_Lock"));
  Frames(1);
  EXPECT_EQ(Text("text_TicketNum"), "1");
}

TEST_F(ScratchPanel, ATicketWonDuringTheRestLeavesTheAutomaticScratchThereWhenTheRestEnds) {
  // One ticket and four cards played make this card spend the last ticket and start the rest, so
  // both reasons for the lock hold at once. The button then gives the ticket first, and a second
  // tap would be needed to lift the rest.
  ScratchSaver::ScratchTickets(1);
  ScratchSaver::ScratchTotalPlayTimes(4);
  ScratchCard();
  CloseRewardPopup();
  ASSERT_TRUE(panel->IsLock());
  ASSERT_TRUE(panel->IsNoTicket());
  ASSERT_TRUE(TapControl(panel, "btn_Speed"));  // ads are off: the ticket comes at once
  EXPECT_EQ(ScratchSaver::ScratchTickets(), 1);
  EXPECT_TRUE(Shown("go_SPEED")) << "the button now lifts the rest";
  Seconds(61);
  EXPECT_FALSE(panel->IsLock());
  EXPECT_FALSE(Shown("go_Lock"));
  EXPECT_TRUE(Shown("btn_Scratch"));
}

class ScratchPanelWithAds : public ScratchPanel {
 protected:
  bool AdsOn() const override { return true; }
};

TEST_F(ScratchPanelWithAds, AnInterstitialIsAskedForWhenTheCardsPlayedAreEvenAndSome) {
  struct Case {
    int played;
    bool asked;
  };
  // The count that matters is the one before the card: 2 asks, although that card becomes the
  // third. Zero is even but does not ask.
  const Case cases[] = {{0, false}, {1, false}, {2, true}, {3, false}, {6, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.played);
    ScratchSaver::ScratchTotalPlayTimes(c.played);
    // adDes keeps the text of an earlier request, so without clearing it the request made at 2
    // would still be there at 3.
    AdsManager::_instance->adDes.clear();
    Stroke({0, 1, 2});
    Stroke({5, 4, 3});
    Stroke({6});
    EXPECT_EQ(AdsManager::_instance->adDes == "scratch per 2 time iv", c.asked);
    // No interstitial is ready, so the card goes on to its reward either way.
    Seconds(0.9f);
    CloseRewardPopup();
  }
}

// A card stored by an earlier run.
class ScratchPanelRestored : public ScratchPanel {
 protected:
  // Runs before the panel is first shown, so the panel finds a stored card instead of dealing a
  // new one.
  void PreparePlayer() override {
    RewardPopupFixture::PreparePlayer();
    // The -1 at index 2 is the cell that holds the special reward, and the target 3 appears at
    // indexes 1 and 4.
    ScratchSaver::ScratchCardIndexs(std::vector<int>{12, 3, -1, 15, 3, 19, 10, 11, 13});
    ScratchSaver::ScratchTargetCardIndex(3);
    ScratchSaver::ScratchBigPrizeNum(100000);
    ScratchSaver::ScratchCardRewardType(-1);
    ScratchSaver::ScratchCardRewardNum(250);
  }
};

TEST_F(ScratchPanelRestored, ARestartShowsTheSameCardFullyCovered) {
  EXPECT_EQ(panel->CardsIndex(), (std::array<int, 9>{12, 3, -1, 15, 3, 19, 10, 11, 13}));
  EXPECT_EQ(panel->RewardType(), -1);
  EXPECT_EQ(panel->RewardNum(), 250);
  EXPECT_EQ(SpriteName("img_TargetCard"), "Sprite_Scratch_T3");
  // In these cells 12 shows N2 and 19 shows N9, ten less than the stored value, while the target 3
  // shows T3.
  EXPECT_EQ(SpriteName("Card0"), "Sprite_Scratch_N2");
  EXPECT_EQ(SpriteName("Card1"), "Sprite_Scratch_T3");
  EXPECT_EQ(SpriteName("Card5"), "Sprite_Scratch_N9");
  EXPECT_FALSE(Shown("Card2"));
  EXPECT_TRUE(Shown("go_SpecialRewardCard"));
  // The special reward takes the place of the hidden card, here Card2, because the -1 is at index
  // 2.
  EXPECT_EQ(panel->GetNode()->FindInDescendants("go_SpecialRewardCard")->LocalPosition(),
            panel->GetNode()->FindInDescendants("Card2")->LocalPosition());
  EXPECT_EQ(SpriteName("img_SpecialRewardIcon"), "Sprite_Scratch_Gold");
  EXPECT_EQ(Text("text_SpecialRewardNum"), "250");
  EXPECT_EQ(Text("text_WinNum"), "100,000");
  EXPECT_EQ(panel->CoveredCount(), 9);
  EXPECT_EQ(panel->GetNode()->FindInDescendants("img_Mask")->GetComponent<engine::EraseMask>()->ErasedFraction(), 0);
  // The stored reward is the one presented.
  ScratchCard();
  EXPECT_TRUE(IsOpen(PopPanelType::DoublePanel));
}

}  // namespace
}  // namespace tavrin
