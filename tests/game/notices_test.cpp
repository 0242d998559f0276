/*
 * Tests the short notices of a fully loaded game: the tip that closes itself, the rating pop-up
 * with its store link, and the terms. NoticesTest brings the game past loading, clears the log,
 * and offers helpers that tap controls by pointer and count frames. Each test then shows a panel
 * through the manager, lets frames pass, and checks the pop-up stack, the log and the saved state.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/ld_save.h"
#include "game/panels/pop_panel_rateus.h"
#include "support/case_names.h"

namespace tavrin {
namespace {

using test_support::PrintTo;
using engine::LogLevel;

class NoticesTest : public test_support::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    // A fatal failure in the base set-up only returns from that function, so it has to be checked
    // here before going on.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntilLoaded());
    Frames(2);
    // Lines written while loading are dropped, so the log checks see only what the test itself
    // caused.
    log->Clear();
  }

  engine::Node* Panel(const std::string& name) const { return Find(name); }
  // Gives null when the panel or the control is not there, which TapControl turns into a readable
  // failure.
  engine::Node* Control(const std::string& panel, const std::string& name) const {
    engine::Node* root = Panel(panel);
    return root ? root->FindInDescendants(name) : nullptr;
  }
  // A real tap at the control's centre; fails the test when a pointer there would not reach it.
  void TapControl(const std::string& panel, const std::string& name) {
    engine::Node* node = Control(panel, name);
    ASSERT_NE(node, nullptr) << panel << "/" << name;
    ASSERT_TRUE(node->IsShownInHierarchy() && session->Input().IsReachable(*node)) << name << " is not reachable";
    session->Input().Tap(node->WorldBounds().Center());
    Frames(1);
  }
  std::string TipText() const {
    return Control("PopPanel_Tips", "text_content")->GetComponent<engine::TextLabel>()->Text();
  }
  // Frames until the tip has left the pop-up stack (at most `limit`).
  int FramesUntilTipGone(int limit) {
    // A tip that outlasts the limit yields limit + 1, so a caller that expects at most the limit
    // fails instead of waiting forever.
    for (int frames = 1; frames <= limit; ++frames) {
      Frames(1);
      if (!OnStack("PopPanel_Tips")) return frames;
    }
    return limit + 1;
  }
};

struct TipCase {
  const char* name;
  float time;
  int minFrames;  // frames of 1/60 s the tip stays on the stack, at least and at most
  int maxFrames;
};

class TipLifetimeTest : public NoticesTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TipLifetimeTest, StaysForItsTimeThenClosesItself) {
  TavrinManager::Instance->Show_PopTipsPanel("hello", GetParam().time);
  ASSERT_TRUE(OnStack("PopPanel_Tips")) << "an idle queue shows the tip at once";
  EXPECT_EQ(TipText(), "hello");
  const int frames = FramesUntilTipGone(200);
  EXPECT_GE(frames, GetParam().minFrames);
  EXPECT_LE(frames, GetParam().maxFrames);
  // The closed panel's node still exists and is merely transparent, so it can still be looked up
  // here.
  EXPECT_EQ(Panel("PopPanel_Tips")->GetComponent<engine::Group>()->alpha, 0.0f);
}

// One second is 60 frames, with up to four more allowed for closing. A time of zero or below
// closes the tip within three frames instead of keeping it open.
INSTANTIATE_TEST_SUITE_P(Times, TipLifetimeTest,
                         ::testing::Values(TipCase{"OneSecond", 1.0f, 60, 64}, TipCase{"Zero", 0.0f, 1, 3},
                                           TipCase{"Negative", -2.0f, 1, 3}),
                         test_support::CaseName());

TEST_F(NoticesTest, ATipAskedForWhileAnotherIsShownIsDroppedForGood) {
  TavrinManager::Instance->Show_PopTipsPanel("first", 1.0f);
  Frames(2);
  TavrinManager::Instance->Show_PopTipsPanel("second", 1.0f);
  Frames(2);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "Show PopPanel-15 Error : panel has showed."));
  EXPECT_EQ(TipText(), "first");
  EXPECT_LE(FramesUntilTipGone(100), 100);
  // Two more seconds: a second tip that had been queued instead of dropped would have come up by
  // now.
  Frames(120);
  EXPECT_FALSE(OnStack("PopPanel_Tips"));
}

// The first tip would have ended 2 seconds after it was shown. It is closed at 0.5, and the next
// one opens at 1.0, so a leftover countdown would strike one second into the next tip. The check
// after 2.5 seconds lies past that moment and still within the tip's own three seconds.
TEST_F(NoticesTest, ATipClosedEarlyTakesItsCountdownWithIt) {
  TavrinManager::Instance->Show_PopTipsPanel("closed early", 2.0f);
  Seconds(0.5f);
  UIManager::Instance->CloseTopPopPanelAsync();
  Seconds(0.5f);
  ASSERT_FALSE(OnStack("PopPanel_Tips"));
  TavrinManager::Instance->Show_PopTipsPanel("next", 3.0f);
  Seconds(2.5f);
  EXPECT_TRUE(OnStack("PopPanel_Tips")) << "the next tip keeps its own three seconds";
  EXPECT_EQ(TipText(), "next");
}

TEST_F(NoticesTest, ATipWithoutItsPayloadIsReportedAndGoesAtOnce) {
  UIManager::Instance->ShowPopPanelAsync(PopPanelType::Tips);
  EXPECT_LE(FramesUntilTipGone(5), 5);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Show PopPanel_Tips Error : data is not a PopTipsPanelData."));
}

struct StorePageCase {
  const char* name;
  const char* base;
  const char* packageId;
  const char* expected;
};

class StorePageAddressTest : public ::testing::TestWithParam<StorePageCase> {};

TEST_P(StorePageAddressTest, PutsTheEncodedPackageIdInTheIdKey) {
  EXPECT_EQ(PopPanel_Rateus::StorePageAddress(GetParam().base, GetParam().packageId), GetParam().expected);
}

// The id is joined with "?" when the base has no query, with "&" when it has one, and with nothing
// extra after a closing "?". Reserved characters are percent-encoded, so "&", "=" and "#" inside
// an id stay part of its value and cannot start another key or a fragment.
INSTANTIATE_TEST_SUITE_P(
    Bases, StorePageAddressTest,
    ::testing::Values(
        StorePageCase{"PlainBase", "https://play.google.com/store/apps/details", "com.Corvale.Prizes",
                      "https://play.google.com/store/apps/details?id=com.Corvale.Prizes"},
        StorePageCase{"BaseWithQuery", "https://store.example/app?hl=en", "com.a",
                      "https://store.example/app?hl=en&id=com.a"},
        StorePageCase{"BaseEndingInQuestionMark", "https://store.example/app?", "com.a",
                      "https://store.example/app?id=com.a"},
        StorePageCase{"IdWithReservedCharacters", "https://store.example/app", "com.a b&id=evil#x",
                      "https://store.example/app?id=com.a%20b%26id%3Devil%23x"}),
    test_support::CaseName());

class RateusTest : public NoticesTest {
 protected:
  // The package choice must be in the store before the game starts and reads it.
  void Prepare(engine::PrefsStore& store) override {
    NoticesTest::Prepare(store);
    store.SetInt("Tavrin_PackB", 1);
  }

  // Opens the pop-up with the first phone reminder due, so the answer's reminder check shows.
  void Open() {
    // One dice game played today makes the first reminder due, while the sign is still 0.
    // Answering the pop-up should move it to 1, which is how the tests see that the check ran.
    LD_Data record = LD_Save::Get_LD_Data();
    record.todayPlayDiceTime = 1;
    LD_Save::Save_LD_Data(record);
    ASSERT_EQ(LD_Save::PhoneTaskSign(), 0);
    ASSERT_FALSE(APPSaver::HasRateus());
    UIManager::Instance->ShowPopPanelAsync(PopPanelType::Rateus);
    Frames(1);
    EXPECT_TRUE(APPSaver::HasRateus());  // marked when shown, before any answer
    // Lets the opening animation finish, so the buttons can be reached by a tap.
    Frames(40);
    ASSERT_TRUE(OnStack("PopPanel_Rateus"));
  }
};

struct AnswerCase {
  const char* name;
  const char* button;
  bool opensStore;
};

class RateusAnswerTest : public RateusTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RateusAnswerTest, EitherAnswerClosesAndRunsThePhoneRemindersOnlyYesOpensTheStore) {
  Open();
  TapControl("PopPanel_Rateus", GetParam().button);
  Frames(40);
  EXPECT_FALSE(OnStack("PopPanel_Rateus"));
  EXPECT_EQ(LD_Save::PhoneTaskSign(), 1);
  if (GetParam().opensStore) {
    ASSERT_EQ(device->openedUrls.size(), 1u);
    // The expected address comes from the function tested above, so this checks only that the
    // configured page and the device's package id are what get opened.
    EXPECT_EQ(device->openedUrls[0], PopPanel_Rateus::StorePageAddress(Setting::setting().storePageUrl,
                                                                         device->packageId));
  } else {
    EXPECT_TRUE(device->openedUrls.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, RateusAnswerTest,
                         ::testing::Values(AnswerCase{"Yes", "btn_yes", true}, AnswerCase{"No", "btn_no", false}),
                         test_support::CaseName());

class FirstLaunchTest : public NoticesTest {
 protected:
  bool FirstLaunch() const override { return true; }
};

TEST_F(FirstLaunchTest, AcceptingTheTermsLeadsToTheFirstExtraReward) {
  // The terms open on their own some frames after loading, so this polls for up to 60 frames
  // instead of relying on an exact one.
  for (int i = 0; i < 60 && !OnStack("PopPanel_Terms"); ++i) Frames(1);
  ASSERT_TRUE(OnStack("PopPanel_Terms"));
  auto* accept = Control("PopPanel_Terms", "btn_Accept")->GetComponent<engine::Button>();
  Frames(1);
  EXPECT_FALSE(accept->IsInteractable());  // still fading in
  Frames(30);
  ASSERT_TRUE(accept->IsInteractable());
  TapControl("PopPanel_Terms", "btn_Accept");
  Frames(40);
  EXPECT_FALSE(OnStack("PopPanel_Terms"));
  EXPECT_TRUE(OnStack("PopPanel_ExtraReward"));
}

// The same button as on a first launch, but here accepting must not lead to the extra reward:
// nothing may be left on the stack or waiting in the queue.
TEST_F(NoticesTest, ClosingTheTermsOnALaterRunOffersNothing) {
  ASSERT_FALSE(APPSaver::FirstCome());
  EXPECT_FALSE(OnStack("PopPanel_Terms"));  // the menu does not open it
  UIManager::Instance->ShowPopPanelAsync(PopPanelType::Terms);
  Frames(40);
  ASSERT_TRUE(OnStack("PopPanel_Terms"));
  TapControl("PopPanel_Terms", "btn_Accept");
  Frames(40);
  EXPECT_FALSE(OnStack("PopPanel_Terms"));
  EXPECT_TRUE(UIManager::Instance->PopStack().empty());
  EXPECT_EQ(UIManager::Instance->PendingTaskCount(), 0u);
}

}  // namespace
}  // namespace tavrin
