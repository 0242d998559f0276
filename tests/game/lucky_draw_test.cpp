/*
 * Checks the lucky draw from its rules up to its screens. The first tests call the free functions
 * that build the dial's cells, pick one of them and turn a cell into an angle. The later ones
 * drive the live screen through LuckyDrawFixture: they edit the saved record, open the screen,
 * spin or tap a row, claim the reward pop-up, and compare the record with what the labels and
 * buttons show. The screen has to be shown after an edit to take it up, so tests edit before Open
 * or call OnShow again. Waits between steps give pop-ups and flying icons time to finish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "game/core/savers/reward_saver.h"
#include "game/luckydraw/ld_dial_rules.h"
#include "game/services/localizations.h"
#include "lucky_draw_fixture.h"

namespace tavrin {
namespace {

using test_support::LuckyDrawFixture;

// --- The dial's rules -----------------------------------------------------------------------------

TEST(LuckyDrawDial, TheFirstSpinsAreScriptedWhileTheirCellIsEligible) {
  // A fixed seed makes a failing run repeatable with the same cells and the same draws.
  std::mt19937 random(7);
  const auto cells = LD_BuildDialConfigs(random);
  struct Case {
    int playTime, pieces, gold, cell;
  };
  // playTime counts the spins already made, so the row {1, 0, 0, 4} is the second spin and must
  // give cell 4. Zero pieces and zero gold keep both caps out of play.
  const Case cases[] = {
      {0, 0, 0, 6}, {1, 0, 0, 4}, {2, 0, 0, 1}, {3, 0, 0, 3}, {4, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("spin " + std::to_string(c.playTime + 1));
    EXPECT_EQ(LD_RandomDialReward(cells, c.playTime, c.pieces, c.gold, random), c.cell);
  }
  // These two cells are checked against a range, not a value: 200 can occur, 500 cannot.
  for (int i : {1, 5}) {
    EXPECT_GE(cells[static_cast<std::size_t>(i)]._RewardNum, 200);
    EXPECT_LT(cells[static_cast<std::size_t>(i)]._RewardNum, 500);
  }
}

// Holding exactly the cap is enough to bar a cell, and the bar applies to scripted spins too. With
// 79 tenths held, the first spin may not give its scripted cell 6, which pays phone pieces, and
// has to land somewhere else.
TEST(LuckyDrawDial, CapsKeepPieceAndCashCellsOutOfScriptedAndDrawnSpins) {
  std::mt19937 random(11);
  const auto cells = LD_BuildDialConfigs(random);
  struct Case {
    const char* name;
    int pieces, gold;
    LD_DialRewardType barred;
  };
  const Case cases[] = {
      {"79 tenths held", 79, 0, LD_DialRewardType::PhoneDebris},
      {"gold at 9000", 0, 9000, LD_DialRewardType::Cash},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first five values of playTime go through the script and the other 395 through the
    // weighted draw, so one loop covers both routes.
    for (int playTime = 0; playTime < 400; ++playTime) {
      const int cell = LD_RandomDialReward(cells, playTime, c.pieces, c.gold, random);
      // This has to stop the test: a -1 cast to std::size_t would index far outside the cells on
      // the next line.
      ASSERT_GE(cell, 0);
      EXPECT_NE(cells[static_cast<std::size_t>(cell)]._RewardType, c.barred);
      // Weight-0 cells come only from the script, which ends with the fifth spin.
      if (playTime >= 5) {
        EXPECT_TRUE(cell != 4 && cell != 6) << "spin " << playTime + 1;
      }
    }
  }
}

TEST(LuckyDrawDial, NoEligibleOrWeightedCellGivesMinusOne) {
  std::mt19937 random(3);
  // Neither cell has a place in the script. The gold cell has weight 0 and cannot be drawn; the
  // piece cell has weight 500 and a cap of 79. With 79 tenths held the cap removes the only
  // drawable cell, giving -1. With none held, index 1 is the only possible result, whatever the
  // generator yields.
  std::vector<LD_Main_DialConfig> cells = {{LD_DialRewardType::Gold, 100, 0, -1, -1},
                                           {LD_DialRewardType::PhoneDebris, 1, 500, -1, 79}};
  EXPECT_EQ(LD_RandomDialReward(cells, 0, 79, 0, random), -1);
  EXPECT_EQ(LD_RandomDialReward(cells, 0, 0, 0, random), 1);
  EXPECT_EQ(LD_RandomDialReward({}, 0, 0, 0, random), -1);
}

// Eight cells share the circle, so each step is 45 degrees: cell 6 stops at 6 * 45 = 270 and cell
// 7 at 7 * 45 = 315.
TEST(LuckyDrawDial, EachCellHasItsAngleUnderThePointer) {
  EXPECT_EQ(LD_DialTargetAngle(0), 0);
  EXPECT_EQ(LD_DialTargetAngle(6), 270);
  EXPECT_EQ(LD_DialTargetAngle(7), 315);
}

// --- The screen -----------------------------------------------------------------------------------

class LuckyDrawScreen : public LuckyDrawFixture {};

TEST_F(LuckyDrawScreen, TheFirstSpinOfAnInstallationIsFreeAndStopsExactlyOnTwoPieces) {
  LD_Main* main = Open();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(TextOf(main, "text_ticketNum"), "Free");
  // Tomorrow() is true as long as the day's free spin is still to be had.
  EXPECT_TRUE(main->Tomorrow());
  LD_Pop* pop = Spin(main);
  ASSERT_NE(pop, nullptr);
  // The script sends the first spin to cell 6, and 6 * 45 is 270.
  EXPECT_FLOAT_EQ(main->WheelAngle(), 270.0f);
  EXPECT_EQ(pop->RewardType(), LD_RewardType::PhoneDebris);
  // Piece amounts are kept in tenths: 20 is two whole pieces, shown as "+2" here and as "2/10" in
  // the prize row once claimed.
  EXPECT_EQ(pop->RewardNum(), 20);
  EXPECT_EQ(TextOf(pop, "text_num"), "Phone piece +2");
  // The spin is counted as soon as its reward is on screen, before the claim.
  EXPECT_EQ(Record().PlayTime, 1);
  EXPECT_EQ(Record().Ticket, 0);
  // The expected text stops right after "other_int1=", so the value that follows is left open.
  // Gold is read at this moment because the event carries the current balance.
  EXPECT_EQ(LogCount("TrackEvent y7bj2g value=1000&new_value=" + std::to_string(RewardSaver::Gold()) +
                     "&time=0&id=1&other_int1="),
            1);
  ASSERT_TRUE(Claim());
  EXPECT_EQ(Record().PhoneDebris, 20);
  EXPECT_EQ(TextOf(main, "text_num"), "2/10");
  // The day's free spin is gone and no ticket is held: the next spin asks for an ad.
  EXPECT_TRUE(main->NeedAd());
  EXPECT_TRUE(Shown(main, "go_adicon"));
}

// A wedge label reads when its reading direction on screen points rightwards (or straight up or
// down, for the wedges across the side): never upside down, at whatever angle the dial stops.
TEST_F(LuckyDrawScreen, WedgeLabelsReadAtEveryAngleTheDialStopsAt) {
  // The first spin is free and the other two take tickets, so no pass of the loop below depends on
  // an ad.
  Edit([](LD_Data& r) { r.Ticket = 4; });
  LD_Main* main = Open();
  ASSERT_NE(main, nullptr);
  std::vector<LD_Main_DialItem*> cells;
  main->GetNode()->GetComponentsInChildren(cells);
  ASSERT_EQ(cells.size(), 8u);
  std::set<float> stops;
  // Labels are read four times but the dial is spun only three times: pass 0 looks at the dial as
  // it opens.
  for (int spin = 0; spin <= 3; ++spin) {
    SCOPED_TRACE("after spin " + std::to_string(spin) + ", dial at " + std::to_string(main->WheelAngle()));
    // The remainder folds full turns away, so 270 and 630 both become -90 and count as one stop.
    stops.insert(std::remainder(main->WheelAngle(), 360.0f));
    for (LD_Main_DialItem* cell : cells) {
      const engine::Affine label = cell->text_desreward->GetNode()->LocalToWorld();
      // The bound lies slightly below zero so that a label standing vertical does not fail through
      // rounding.
      EXPECT_GT(label.a, -0.01f) << cell->GetNode()->Name() << " reads \"" << cell->text_desreward->Text()
                                 << "\" upside down";
    }
    if (spin < 3) {
      ASSERT_NE(Spin(main), nullptr);
      ASSERT_TRUE(Claim());
    }
  }
  EXPECT_GE(stops.size(), 3u) << "the spins should leave the dial at several angles";
}

// The free spin goes first even when tickets are held: two tickets stay two after the first spin
// and become one after the second.
TEST_F(LuckyDrawScreen, TheFreeSpinKeepsTicketsAndTheNextSpinSpendsOne) {
  Edit([](LD_Data& r) { r.Ticket = 2; });
  LD_Main* main = Open();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(Spin(main), nullptr);
  EXPECT_EQ(Record().Ticket, 2);
  // A tap while the reward waits must not find the free spin still offered.
  EXPECT_FALSE(main->Tomorrow());
  ASSERT_TRUE(Claim());
  EXPECT_EQ(TextOf(main, "text_ticketNum"), "Ticket: 2");
  ASSERT_NE(Spin(main), nullptr);
  EXPECT_EQ(Record().Ticket, 1);
  EXPECT_EQ(Record().PlayTime, 2);
}

TEST_F(LuckyDrawScreen, OutOfTicketsTheAdSpinIsOfferedUntilThreeAdsToday) {
  Edit([this](LD_Data& r) {
    // A play date of today uses up the free spin. With no ticket held and two ads already counted,
    // exactly one ad spin is left.
    r.LastPlayDate = Now();
    r.todayWatchVideoTime = 2;
  });
  LD_Main* main = Open();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->NeedAd());
  EXPECT_TRUE(Interactable(main, "btn_start"));
  ASSERT_NE(Spin(main), nullptr);  // ads are off: the reward of the ad comes at once
  EXPECT_EQ(Record().todayWatchVideoTime, 3);
  // An ad spin is paid for by the ad itself; it neither grants nor takes a ticket.
  EXPECT_EQ(Record().Ticket, 0);
  ASSERT_TRUE(Claim());
  EXPECT_FALSE(Interactable(main, "btn_start"));
  // The ad icon stays although the button can no longer be pressed.
  EXPECT_TRUE(Shown(main, "go_adicon"));
}

TEST_F(LuckyDrawScreen, ADrawThatFindsNoCellSpendsNothingAndLeavesTheDialUsable) {
  LD_Main* main = Open();
  ASSERT_NE(main, nullptr);
  // Both routes to a cell are closed: without weight nothing can be drawn, and with an index of -1
  // nothing is scripted. The loop variable is a reference, so the open screen's own cells change.
  for (LD_Main_DialConfig& cell : main->dial_configs) {
    cell._RewardWeight = 0;
    cell._RewardBlackboxIndex = -1;
  }
  struct Case {
    const char* name;
    int tickets;
  };
  for (const Case& c : {Case{"ticket spin", 1}, Case{"ad spin", 0}}) {
    SCOPED_TRACE(c.name);
    Edit([this, &c](LD_Data& r) {
      r.LastPlayDate = Now();
      r.Ticket = c.tickets;
    });
    // The record was edited under an open screen, so the screen is shown again to take up the new
    // ticket count.
    main->OnShow();
    ASSERT_TRUE(TapControl(main, "btn_start"));
    // Long enough for a spin or a reward pop-up started by mistake to show up in the checks below.
    Seconds(1.5f);
    EXPECT_FALSE(main->IsRotating());
    EXPECT_EQ(TopPopup(), main);
    // The price must not be taken before a cell is found: ticket, spin count and ad count all stay
    // as they were.
    EXPECT_EQ(Record().Ticket, c.tickets);
    EXPECT_EQ(Record().PlayTime, 0);
    EXPECT_EQ(Record().todayWatchVideoTime, 0);
    EXPECT_TRUE(Interactable(main, "btn_start"));
  }
}

TEST_F(LuckyDrawScreen, ThePrizeRowShowsPiecesAgainstTheNeed) {
  struct Case {
    int pieces;
    const char* text;
    float bar;
    bool exchange;
  };
  // The need is 100 tenths, so 31 reads "3.1/10" and fills 0.31 of the bar, while a whole number
  // drops its decimal. The exchange opens at 100 and is still shut at 99.
  const Case cases[] = {{31, "3.1/10", 0.31f, false}, {99, "9.9/10", 0.99f, false}, {100, "10/10", 1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Edit([&c](LD_Data& r) { r.PhoneDebris = c.pieces; });
    LD_Main* main = Open();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(TextOf(main, "text_num"), c.text);
    EXPECT_FLOAT_EQ(Control(main, "slider_progress")->GetComponent<engine::Slider>()->Value(), c.bar);
    EXPECT_EQ(Interactable(main, "btn_exchange"), c.exchange);
    // The panel is closed and given time to leave, so that the next Open is a new showing that
    // reads the edited record.
    UIManager::Instance->ClosePopPanelAsync(PopPanelType::LD_Main);
    Seconds(0.3f);
  }
}

TEST_F(LuckyDrawScreen, BackShakesTheMenuPhoneButtonWhileSomethingCanBeCollected) {
  MenuPanel* menu = UIManager::Instance->GetMenuPanel();
  for (bool collectable : {true, false}) {
    SCOPED_TRACE(collectable ? "a ticket held" : "nothing to collect");
    Edit([this, collectable](LD_Data& r) {
      // Only the ticket differs between the two passes. The free spin is still open in both, so it
      // does not count as something to collect.
      r.Ticket = collectable ? 1 : 0;
      r.LastSignDate = Now();  // the sign list offers nothing today
    });
    // Ends a shake left from the pass before; otherwise the second pass could see the first one's.
    menu->StopBigPrizeShake(true);
    LD_Main* main = Open();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(TapControl(main, "btn_back"));
    Seconds(0.3f);
    EXPECT_FALSE(IsOpen(PopPanelType::LD_Main));
    EXPECT_EQ(menu->IsShaking(), collectable);
  }
}

// --- The reward pop-up ----------------------------------------------------------------------------

class LuckyDrawRewardPopup : public LuckyDrawFixture {};

TEST_F(LuckyDrawRewardPopup, EachRewardShowsItsIconAndTextAndIsCreditedOnce) {
  // With the free spin used up, the ticket label shows a count instead of "Free", which the last
  // check of this test relies on.
  Edit([this](LD_Data& r) { r.LastPlayDate = Now(); });
  LD_Main* main = Open();
  ASSERT_NE(main, nullptr);
  struct Case {
    LD_RewardType type;
    int num;
    const char* text;
    float iconScale;
    int (*balance)();
    int gained;
  };
  // Pieces are held in tenths and cash in hundredths, so 20 reads "+2" and 250 reads "+2.50"; gold
  // and tickets are shown as they are.
  const Case cases[] = {
      {LD_RewardType::PhoneDebris, 20, "Phone piece +2", 1, [] { return LD_Save::Get_LD_Data().PhoneDebris; }, 20},
      {LD_RewardType::Cash, 250, "Cash +2.50", 0.4f, [] { return static_cast<int>(RewardSaver::Cash()); }, 250},
      {LD_RewardType::Gold, 5000, "Gold +5000", 1, [] { return static_cast<int>(RewardSaver::Gold()); }, 5000},
      {LD_RewardType::Ticekt, 1, "Ticket +1", 1, [] { return LD_Save::Get_LD_Data().Ticket; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int before = c.balance();
    LD_Pop* pop = dynamic_cast<LD_Pop*>(Show(PopPanelType::LD_Pop, LD_Pop_Data{c.type, c.num}));
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(TextOf(pop, "text_num"), c.text);
    EXPECT_TRUE(Shown(pop, "img_icon"));
    EXPECT_FLOAT_EQ(Control(pop, "img_icon")->LocalScale().x, c.iconScale);
    ASSERT_TRUE(TapControl(pop, "btn_claim"));
    pop->OnClaim();  // a second tap before the pop-up has left
    Seconds(2.5f);   // the fly effect lands
    EXPECT_FALSE(IsOpen(PopPanelType::LD_Pop));
    // Comparing the difference exposes a double credit: if the second OnClaim paid as well, the
    // pieces would rise by 40 instead of 20.
    EXPECT_EQ(c.balance() - before, c.gained);
  }
  // The screen under the pop-up must have refreshed its label after the ticket was credited.
  EXPECT_EQ(TextOf(main, "text_ticketNum"), "Ticket: 1");
}

TEST_F(LuckyDrawRewardPopup, ThePhonePrizeClearsTheIconAndCreditsNothing) {
  // This first showing leaves a known text and a visible icon behind, so the phone showing can be
  // told apart by what it changes and what it keeps.
  LD_Pop* pop = dynamic_cast<LD_Pop*>(Show(PopPanelType::LD_Pop, LD_Pop_Data{LD_RewardType::Ticekt, 3}));
  ASSERT_NE(pop, nullptr);
  ASSERT_TRUE(Claim());
  // Taken after the ticket claim, so the comparison at the end covers the phone claim alone.
  const LD_Data before = Record();
  pop = dynamic_cast<LD_Pop*>(Show(PopPanelType::LD_Pop, LD_Pop_Data{LD_RewardType::Phone, 1}));
  ASSERT_NE(pop, nullptr);
  EXPECT_FALSE(Shown(pop, "img_icon"));
  EXPECT_EQ(TextOf(pop, "text_num"), "Ticket +3");  // the text of the last showing stays
  ASSERT_TRUE(Claim());
  EXPECT_EQ(Record(), before);
}

TEST_F(LuckyDrawRewardPopup, RewardsRequestedInARowAreClaimedOneAfterAnother) {
  LD_Main* main = Open();
  ASSERT_NE(main, nullptr);
  const int gold = RewardSaver::Gold();
  main->RequestReward({LD_RewardType::Ticekt, 2});
  main->RequestReward({LD_RewardType::Gold, 300});
  main->RequestReward({LD_RewardType::PhoneDebris, 5});
  const LD_RewardType order[] = {LD_RewardType::Ticekt, LD_RewardType::Gold, LD_RewardType::PhoneDebris};
  for (LD_RewardType type : order) {
    SCOPED_TRACE(static_cast<int>(type));
    Seconds(2.5f);  // the icons of the reward before have landed
    ASSERT_NE(Pop(), nullptr);
    EXPECT_EQ(Pop()->RewardType(), type);
    // Two entries are the screen and a single reward; the requests still waiting must not be
    // stacked on top.
    EXPECT_EQ(UIManager::Instance->PopStack().size(), 2u);
    ASSERT_TRUE(Claim());
  }
  Seconds(0.6f);
  EXPECT_EQ(TopPopup(), main);
  EXPECT_EQ(Record().Ticket, 2);
  EXPECT_EQ(Record().PhoneDebris, 5);
  EXPECT_EQ(RewardSaver::Gold() - gold, 300);
}

// --- The task and sign lists ----------------------------------------------------------------------

class LuckyDrawLists : public LuckyDrawFixture {
 protected:
  // Moves the game one day on. The screen is closed first so that the next Open shows the lists
  // afresh, then the clock jumps 86400 seconds, which is 24 hours, and only then does the daily
  // reset run against the new date.
  void NextDay() {
    UIManager::Instance->ClosePopPanelAsync(PopPanelType::LD_Main);
    Seconds(0.3f);
    session->JumpClock(86400);
    manager->DailyReset();
  }
  // True when no reward pop-up has come up over the screen, which is how these tests see that a
  // tap granted nothing.
  bool OnlyTheScreenIsOpen(const LD_Main* main) const {
    return UIManager::Instance->PopStack().size() == 1 && TopPopup() == main;
  }
};

TEST_F(LuckyDrawLists, DailyRowsOpenAgainAfterADayChangeWhilePieceRowsKeepTheirMarks) {
  // With these counts row 1 of the task list can be claimed and row 2 cannot.
  const auto playedToday = [](LD_Data& r) {
    r.scratchCount = 12;
    r.todayPlayDiceCircle = 5;
  };
  Edit(playedToday);
  LD_Main* main = Open();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->TaskRows()[1]->needNotice);
  EXPECT_FALSE(main->TaskRows()[2]->needNotice);
  EXPECT_FALSE(RowInteractable(main, "tran_TaskList", 2));
  ASSERT_TRUE(TapOnPage(RowControl(main, "tran_TaskList", 1, "btn_exchange")));
  Seconds(0.6f);
  ASSERT_TRUE(Claim());
  EXPECT_EQ(Record().Ticket, 1);
  EXPECT_FALSE(RowInteractable(main, "tran_TaskList", 1));
  EXPECT_FALSE(main->TaskRows()[1]->needNotice);

  // The row shows what its claim pays: one tenth of a piece.
  EXPECT_EQ(RowControl(main, "tran_DebrisList", 0, "text_reward")->GetComponent<engine::TextLabel>()->Text(),
            Localizations::GetTXT("Puzzle") + " +0.1");
  ASSERT_TRUE(TapOnPage(RowControl(main, "tran_DebrisList", 0, "btn_exchange")));
  Seconds(0.6f);
  ASSERT_TRUE(Claim());
  EXPECT_EQ(Record().PhoneDebris, 1);
  // A claimed piece row stays interactable; a second tap grants nothing.
  ASSERT_TRUE(TapOnPage(RowControl(main, "tran_DebrisList", 0, "btn_exchange")));
  Seconds(0.6f);
  EXPECT_TRUE(OnlyTheScreenIsOpen(main));
  EXPECT_EQ(Record().PhoneDebris, 1);

  NextDay();
  // The same counts are given again after the reset, so row 1 opens only if its claimed mark was
  // cleared. The mark of the piece row has to survive the same reset.
  Edit(playedToday);
  main = Open();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(RowInteractable(main, "tran_TaskList", 1));
  EXPECT_TRUE(main->TaskRows()[1]->needNotice);
  EXPECT_FALSE(main->DebrisRows()[0]->needNotice);
  EXPECT_TRUE(Record().MoreDebrisTask[0]._TaskHasGetReward);
  EXPECT_FALSE(Record().MoreTimesTask[1]._TaskHasGetReward);
}

TEST_F(LuckyDrawLists, TheWatchAdRowPaysATicketPerAdUntilTheDaysThirdLuckyDrawAd) {
  Edit([](LD_Data& r) { r.todayWatchVideoTime = 1; });  // one ad spin already today
  LD_Main* main = Open();
  ASSERT_NE(main, nullptr);
  // Here ad is the day's count expected after the tap. It starts at 2 because one ad was counted
  // beforehand; ad spins and this row share the limit of three, which leaves two tickets to earn.
  for (int ad = 2; ad <= 3; ++ad) {
    SCOPED_TRACE("ad " + std::to_string(ad));
    ASSERT_TRUE(TapOnPage(RowControl(main, "tran_TaskList", 0, "btn_exchange")));
    Seconds(0.6f);
    ASSERT_TRUE(Claim());
    EXPECT_EQ(Record().todayWatchVideoTime, ad);
  }
  EXPECT_EQ(Record().Ticket, 2);
  EXPECT_FALSE(RowInteractable(main, "tran_TaskList", 0));
  // An ad answered after the count filled elsewhere, before the row was refreshed, pays nothing.
  main->TaskRows()[0]->canWatch1 = true;
  main->TaskRows()[0]->OnAdCallback();
  Seconds(0.6f);
  EXPECT_TRUE(OnlyTheScreenIsOpen(main));
  EXPECT_EQ(Record().todayWatchVideoTime, 3);
  EXPECT_EQ(Record().Ticket, 2);
}

TEST_F(LuckyDrawLists, TheSignListSignsOnceADayForSevenDaysAndThenStaysShut) {
  int tickets = 0;
  // Seven signing days and an eighth that must find the list shut. No ticket is spent on the way,
  // so the running total can be compared each day.
  for (int day = 1; day <= 8; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    LD_Main* main = Open();
    ASSERT_NE(main, nullptr);
    const bool open = day <= 7;
    EXPECT_EQ(main->SignNotice(), open);
    EXPECT_EQ(Interactable(main, "btn_signin"), open);
    if (open) {
      ASSERT_TRUE(TapOnPage(Control(main, "btn_signin")));
      main->OnSigninButtonClick();  // a second tap before the list refreshes
      Seconds(0.6f);
      ASSERT_TRUE(Claim());
      Seconds(0.6f);
      EXPECT_TRUE(OnlyTheScreenIsOpen(main));
      // The seventh day pays two tickets and the others one, which makes 6 * 1 + 2 = 8 by the end.
      tickets += day == 7 ? 2 : 1;
      EXPECT_EQ(Record().Ticket, tickets);
      EXPECT_EQ(Record().SignDay, day);
      EXPECT_FALSE(Interactable(main, "btn_signin"));
      // Rows count from 0 and days from 1, so day 1 hides the icon of row 0.
      EXPECT_FALSE(RowControl(main, "tran_SignDayList", day - 1, "img_icon")->IsShownInHierarchy());
    }
    NextDay();
  }
  EXPECT_EQ(Record().SignDay, 7);
}

}  // namespace
}  // namespace tavrin
