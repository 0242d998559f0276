#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/sqlite_prefs_store.h"
#include "game/core/ledger.h"
#include "engine/res/component_registry.h"
#include "engine/res/paths.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "game/core/savers/wheel_saver.h"
#include "game/core/setting.h"
#include "game/core/savers/ld_save.h"
#include "shell_fixture.h"

namespace engine {
// Journal records in failure messages, as `prefs journal` lists them.
void PrintTo(const PrefsStore::JournalRecord& record, std::ostream* out) {
  *out << record.name << "\t" << record.change << "\t" << record.after;
}
}  // namespace engine

namespace tavrin {
namespace {

using test_support::ShellFixture;

// A pop-up that only keeps what it was sent, standing in for the reward pop-ups.
class RecordingPanel : public UIBase {
 public:
  engine::Routine OnEnter() override { co_return; }
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override { co_return; }
};

class LedgerTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // A fatal assertion in the base set-up only returns from that function, so without this check
    // the lines below could use a manager that was never created.
    if (HasFatalFailure()) return;
    manager->ps_effectL->Stop(true, true);
    manager->ps_effectR->Stop(true, true);
  }

  // Pop-up requests go to recording panels: templates of that name in a folder of their own.
  void UseRecordingPopups() {
    // Ties the type name used in the JSON templates to the C++ component. The cast makes the
    // factory return the base pointer type.
    engine::ComponentRegistry::Register("RecordingPanel", [](engine::Node& node, const nlohmann::json&, std::string&) {
      return static_cast<engine::Component*>(node.AddComponent<RecordingPanel>());
    });
    const std::filesystem::path assets = dataDir / "recording-assets";
    std::filesystem::create_directories(assets / "Prefabs/PopPanels");
    // The file names must equal the prefab names that the manager's requests load, or the real
    // lookup would find nothing in this folder.
    for (const char* name : {"PopPanel_DiceReward", "PopPanel_ExtraReward", "PopPanel_Double", "PopPanel_Cashout"}) {
      std::ofstream(assets / "Prefabs/PopPanels" / (std::string(name) + ".json"))
          << R"({"components": [{"type": "Group"}, {"type": "RecordingPanel"}]})";
    }
    // Switched only after set-up, so the shell itself has already been built from the normal
    // assets.
    engine::Paths::SetAssets(assets);
  }

  // The payload the pop-up of that type holds after the requests queued so far have run.
  template <typename T>
  T Payload(PopPanelType type) {
    Frames(1);
    UIBase* panel = UIManager::Instance->Get_UIPanel(type);
    if (!panel || !panel->Data().has_value()) {
      ADD_FAILURE() << "no payload for pop-up " << static_cast<int>(type);
      return T{};
    }
    return std::any_cast<T>(panel->Data());
  }

  // The recorded pop-up's reward is taken, so the next reward for that pop-up is offered (a reward
  // pop-up is one the state asks for, under its number).
  void Answer(PopPanelType type, const PopRewardPanelData& shown) {
    manager->SettleReward(static_cast<StatePopUp>(type), static_cast<int>(shown._rewardType), shown._rewardNum);
  }

  // Pop-up requests held back in the queue (a running guide holds every show there).
  int HeldRequests() { return static_cast<int>(UIManager::Instance->PendingTaskCount()); }
};

// One row of the balance table. Getter and setter share a name in the savers, and the types of
// these pointers pick the right overload.
struct BalanceCase {
  const char* name;
  void (*set)(std::int32_t);
  std::int32_t (*get)();
  void (TavrinManager::*add)(int);
  int before;
  int value;
  int after;
  bool effects;
  std::optional<Balance> raised;  // the balance the screens hear about; the counters raise nothing
};

TEST_F(LedgerTest, AddingStoresTheClampedSumAndCelebratesGainsOnly) {
  // Sums are clamped at both ends: 300 - 500 stores 0, INT_MAX - 10 + 100 stores INT_MAX without
  // wrapping, and energy 19 + 5 stops at 20. Effects are expected for positive currency amounts
  // but not for energy, ad views or active days.
  const std::vector<BalanceCase> cases = {
      {"cash spent past zero", RewardSaver::Cash, RewardSaver::Cash, &TavrinManager::Add_Save_Cash, 300, -500, 0,
       false, Balance::Cash},
      {"cash near the top", RewardSaver::Cash, RewardSaver::Cash, &TavrinManager::Add_Save_Cash, INT_MAX - 10, 100,
       INT_MAX, true, Balance::Cash},
      {"gold gained", RewardSaver::Gold, RewardSaver::Gold, &TavrinManager::Add_Save_Gold, 10, 5, 15, true,
       Balance::Gold},
      {"gold zero", RewardSaver::Gold, RewardSaver::Gold, &TavrinManager::Add_Save_Gold, 10, 0, 10, false,
       Balance::Gold},
      {"diamond gained", RewardSaver::Diamond, RewardSaver::Diamond, &TavrinManager::Add_Save_Diamond, 0, 3, 3, true,
       Balance::Diamond},
      {"777 gained", RewardSaver::SpecialToken_777, RewardSaver::SpecialToken_777, &TavrinManager::Add_Save_777, 1, 2,
       3, true, Balance::SpecialToken_777},
      {"gift cards spent", RewardSaver::Amazon, RewardSaver::Amazon, &TavrinManager::Add_Save_Amazon, 5, -2, 3, false,
       Balance::Amazon},
      {"fruits gained", RewardSaver::SpecialToken_Fruits, RewardSaver::SpecialToken_Fruits,
       &TavrinManager::Add_Save_Fruits, 0, 4, 4, true, Balance::SpecialToken_Fruits},
      {"energy over the cap", DiceSaver::DiceLife, DiceSaver::DiceLife, &TavrinManager::Add_Save_DiceLife, 19, 5, 20,
       false, Balance::DiceLife},
      {"ad views capped", SDKSaver::RVTime, SDKSaver::RVTime, &TavrinManager::Add_Save_RVTime, 100, 1, 100, false,
       std::nullopt},
      {"active days capped", SDKSaver::ActiveTime, SDKSaver::ActiveTime, &TavrinManager::Add_Save_ActiveTime, 7, 1, 7,
       false, std::nullopt},
  };
  std::vector<BalanceChange> heard;
  engine::Connection listening =
      manager->Events().balanceChanged.Connect([&](const BalanceChange& change) { heard.push_back(change); });
  for (const BalanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(c.before);
    // A gain in the previous row may have left the effects running, which would make this row
    // appear to celebrate.
    manager->ps_effectL->Stop(true, true);
    manager->ps_effectR->Stop(true, true);
    heard.clear();
    std::invoke(c.add, *manager, c.value);
    EXPECT_EQ(c.get(), c.after);
    EXPECT_EQ(EffectsPlaying(), c.effects);
    // Fatal on a mismatch, because heard[0] is read below. Adding zero gold still raises one
    // event, with a change of 0.
    ASSERT_EQ(heard.size(), c.raised ? 1u : 0u);
    if (!c.raised) continue;
    EXPECT_EQ(heard[0].balance, *c.raised);
    // The event carries the amount asked for, not the amount applied: spending 500 from 300
    // reports -500 with an after value of 0.
    EXPECT_EQ(heard[0].change, c.value);
    EXPECT_EQ(heard[0].after, c.after);
  }
}

// The journal's lines once the changes are saved: what a replay of the log would see.
std::vector<std::string> JournalLines(const engine::LogCapture& log) {
  engine::PrefsStore::Current().Save();
  std::vector<std::string> lines;
  for (const engine::LogLine& line : log.Lines()) {
    if (line.text.starts_with("Ledger ")) lines.push_back(line.text);
  }
  return lines;
}

// Every change is journaled with what the store kept, the refills of the clock and of the day as
// much as the plays, so the lines replay onto the stored balances.
TEST_F(LedgerTest, TheJournalCountsWhatTheStoreKept) {
  RewardSaver::Cash(300);
  DiceSaver::DiceLife(12);
  manager->Add_Save_Cash(-500);
  manager->Add_Save_Gold(0);
  manager->Add_Save_DiceLife(5);
  manager->Add_Save_DiceLife(5);
  EXPECT_THAT(JournalLines(*log), ::testing::ElementsAre("Ledger Cash -300 -> 0", "Ledger DiceLife +5 -> 17",
                                                         "Ledger DiceLife +3 -> 20"));
  log->Clear();

  // A night away asks for hundreds of units of energy; the cap keeps what was missing.
  DiceSaver::DiceLife(12);
  DiceSaver::LastRevertEnergyDate(engine::WallClock::CurrentNow().AddSeconds(-10 * 3600));
  int nextSeconds = 0;
  EXPECT_EQ(manager->Get_OfflineDiceLifeAndNextRevertTime(nextSeconds), 20);
  DiceSaver::DiceLife(19);
  manager->AddEnergyNatural(1);
  manager->AddEnergyNatural(1);
  EXPECT_THAT(JournalLines(*log), ::testing::ElementsAre("Ledger DiceLife +8 -> 20", "Ledger DiceLife +1 -> 20"));
  log->Clear();

  // The wheel's day: a read on a new day refills once, and a grant that day is kept.
  engine::PrefsStore::Current().SetString("Tavrin_WheelLastUseDate", "2024-05-10 09:00:00");
  engine::PrefsStore::Current().SetInt("Tavrin_WheelTicket", 3);
  EXPECT_EQ(WheelSaver::WheelTickets(), 15);
  manager->Add_Save_WheelTickets(2);  // the wheel's display reads the count again
  EXPECT_EQ(WheelSaver::WheelTickets(), 17);
  manager->Add_Save_WheelTickets(-1);
  EXPECT_THAT(JournalLines(*log),
              ::testing::ElementsAre("Ledger WheelTickets +12 -> 15", "Ledger WheelTickets +2 -> 17",
                                     "Ledger WheelTickets -1 -> 16"));
}

// A value as the store on disk holds it: what a kill at this moment would leave.
struct StoredCase {
  const char* name;
  std::function<void(Ledger&)> change;
  StoredRecord raised;
  engine::PrefsStore::JournalRecord journaled;
  std::function<std::int64_t(const engine::SqlitePrefsStore::Inspection&)> onDisk;
};

std::int64_t IntOnDisk(const engine::SqlitePrefsStore::Inspection& disk, std::string_view key) {
  for (const engine::PrefsStore::Entry& entry : disk.entries) {
    if (entry.key == key) return entry.intValue;
  }
  return -1;
}

// A change beside the balances is stored with its journal record in one commit, and raised once
// that commit is on disk: a kill before it leaves neither, a kill after it both, so the store and
// the journal always agree.
TEST_F(LedgerTest, AStoredChangeIsSavedWithItsJournalRecordInOneCommitThenRaised) {
  DiceSaver::DiceCurrentStep(6);
  DiceSaver::DiceNextGiftTime(2);
  DiceSaver::DiceHasGift(false);
  LD_Data lucky = LD_Save::Get_LD_Data();
  lucky.Ticket = 4;
  LD_Save::Save_LD_Data(lucky);
  lucky.Ticket = 7;
  const std::vector<StoredCase> cases = {
      {"board step", [](Ledger& ledger) { ledger.MoveBoardStep(2); }, StoredRecord::DiceStep, {"DiceStep", -4, 2},
       [](const auto& disk) { return IntOnDisk(disk, "Tavrin_DiceStep"); }},
      {"gift countdown", [](Ledger& ledger) { ledger.SetGiftCountdown(1); }, StoredRecord::GiftCountdown,
       {"DiceNextGiftTime", -1, 1}, [](const auto& disk) { return IntOnDisk(disk, "Tavrin_DiceNextGiftTime"); }},
      {"gift raised", [](Ledger& ledger) { ledger.SetGift(true); }, StoredRecord::Gift, {"DiceHasGift", 1, 1},
       [](const auto& disk) { return IntOnDisk(disk, "Tavrin_DiceHasGift"); }},
      {"lucky-draw tickets", [&](Ledger& ledger) { ledger.SaveLuckyDraw(lucky); }, StoredRecord::LuckyDraw,
       {"LD_Ticket", 3, 7},
       [](const auto& disk) {
         for (const engine::PrefsStore::Entry& entry : disk.entries) {
           if (entry.key == "LD_Save_Data") return nlohmann::json::parse(entry.textValue).value("Ticket", -1LL);
         }
         return -1LL;
       }},
  };
  auto& store = dynamic_cast<engine::SqlitePrefsStore&>(engine::PrefsStore::Current());
  const StoredCase* current = nullptr;
  std::vector<StoredRecord> heard;
  engine::Connection listening = manager->Events().recordChanged.Connect([&](StoredRecord what) {
    heard.push_back(what);
    const engine::SqlitePrefsStore::Inspection disk = engine::SqlitePrefsStore::Inspect(dataDir / "prefs.db");
    ASSERT_FALSE(disk.journal.empty());
    EXPECT_EQ(disk.journal.back(), current->journaled) << "raised before its record was on disk";
    EXPECT_EQ(current->onDisk(disk), current->journaled.after) << "raised before the value was on disk";
  });
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.name);
    current = &c;
    heard.clear();
    const std::int64_t commits = store.Commits();
    c.change(manager->Ledger());
    EXPECT_EQ(store.Commits() - commits, 1) << "the value and its record are one commit";
    EXPECT_THAT(heard, ::testing::ElementsAre(c.raised));
  }
}

// What the store file alone holds, as if its journal file were removed beside it: a copy of the
// file without the journal, read back.
int GoldInTheStoreFileAlone(const std::filesystem::path& dataDir) {
  const std::filesystem::path copy = dataDir / "file-alone";
  std::filesystem::remove_all(copy);
  std::filesystem::create_directories(copy);
  std::filesystem::copy_file(dataDir / "prefs.db", copy / "prefs.db");
  auto opened = engine::SqlitePrefsStore::Open(copy / "prefs.db");
  return opened.store ? opened.store->GetInt("Tavrin_Gold", -1) : -2;
}

// Play is folded into the store file when the player turns away and at least once a minute, so a
// journal file lost beside it costs at most the last minute.
TEST_F(LedgerTest, TheStoreFileHoldsPlayUpToTheLastMinute) {
  manager->Add_Save_Gold(123);
  Frames(1);
  const int gold = RewardSaver::Gold();
  EXPECT_NE(GoldInTheStoreFileAlone(dataDir), gold) << "a saved frame sits in the journal file first";
  Seconds(61);
  EXPECT_EQ(GoldInTheStoreFileAlone(dataDir), gold);

  manager->Add_Save_Gold(7);
  Frames(1);
  session->Pause();
  EXPECT_EQ(GoldInTheStoreFileAlone(dataDir), gold + 7);
}

TEST_F(LedgerTest, FirstCashAsksForTheDiceGuideBeforeCrediting) {
  // The guide depends on the cash being zero before the credit, so the balance is emptied
  // explicitly.
  RewardSaver::Cash(0);
  manager->StartGuide();  // as after a pop-up closed: the menu's guide check runs at once
  manager->Add_Save_Cash(50);
  EXPECT_EQ(manager->NextGuide(), GuideType::DiceGuide);
  EXPECT_TRUE(Find("trans_guideMask")->IsShown());
  EXPECT_TRUE(APPSaver::GuideDice());
  // Asking for the guide must not swallow the reward: the 50 is still credited and celebrated.
  EXPECT_EQ(RewardSaver::Cash(), 50);
  EXPECT_TRUE(EffectsPlaying());
}

TEST_F(LedgerTest, SpendsRefreshTheMenuGainsWaitForTheFly) {
  RewardSaver::Cash(300);
  RewardSaver::Gold(900);
  // Writing through the savers does not redraw the labels, so the menu is brought up to date
  // before the spends.
  menu->UpdateAllContent();
  manager->Add_Save_Cash(-500);
  manager->Add_Save_Gold(-400);
  EXPECT_EQ(Text("text_Cash"), "0.00");
  EXPECT_EQ(Text("text_Gold"), "500");
  // The stored gold is now 1200, but the label keeps 500, since a gain does not refresh the menu
  // by itself.
  manager->Add_Save_Gold(700);
  EXPECT_EQ(Text("text_Gold"), "500");
}

TEST_F(LedgerTest, TicketSpendsCountPlays) {
  ScratchSaver::ScratchTickets(3);
  const int scratchPlays = ScratchSaver::ScratchTotalPlayTimes();
  manager->Add_Save_ScratchTicket(-1);
  EXPECT_EQ(ScratchSaver::ScratchTickets(), 2);
  EXPECT_EQ(ScratchSaver::ScratchTotalPlayTimes(), scratchPlays + 1);
  EXPECT_EQ(Text("scratchNum"), "2");

  // Starting counts are read and not assumed, so the checks compare differences and hold whatever
  // number of tickets the player begins with.
  const int tickets = WheelSaver::WheelTickets();
  const int wheelPlays = WheelSaver::WheelTotalPlayTimes();
  manager->Add_Save_WheelTickets(-1);
  EXPECT_EQ(WheelSaver::WheelTickets(), tickets - 1);
  EXPECT_EQ(WheelSaver::WheelTotalPlayTimes(), wheelPlays + 1);

  // A spend at zero energy leaves the balance at 0 through the clamp but still counts as a play.
  DiceSaver::DiceLife(0);
  const int dicePlays = DiceSaver::DiceTotalPlayTimes();
  manager->Add_Save_DiceLife(-1);
  EXPECT_EQ(DiceSaver::DiceLife(), 0);
  EXPECT_EQ(DiceSaver::DiceTotalPlayTimes(), dicePlays + 1);
}

// The task is done from a hundred watched ads or seven active days; signing in is open when the last
// sign-in fell on an earlier calendar day, whatever the hour, and not when it is today or later.
TEST_F(LedgerTest, TaskDoneAtAHundredAdsOrSevenDaysAndSignInOpensOnALaterDay) {
  SDKSaver::RVTime(99);
  SDKSaver::ActiveTime(6);
  EXPECT_FALSE(manager->Get_Save_TaskDone());
  SDKSaver::ActiveTime(7);
  EXPECT_TRUE(manager->Get_Save_TaskDone());
  SDKSaver::ActiveTime(0);
  SDKSaver::RVTime(100);
  EXPECT_TRUE(manager->Get_Save_TaskDone());

  EXPECT_TRUE(manager->Get_Save_WetherSign());  // a fresh install reads yesterday
  const engine::DateTime today = engine::WallClock::CurrentNow().Date();
  APPSaver::LastSignDate(today);
  EXPECT_FALSE(manager->Get_Save_WetherSign()) << "signed at midnight today";
  APPSaver::LastSignDate(today.AddSeconds(-1));
  EXPECT_TRUE(manager->Get_Save_WetherSign()) << "signed a second before midnight";
  APPSaver::LastSignDate(today.AddDays(1));
  EXPECT_FALSE(manager->Get_Save_WetherSign()) << "a sign-in dated tomorrow (the clock set back)";
}

TEST_F(LedgerTest, RewardDrawsStayInsideTheRowOfTheCashRange) {
  UseRecordingPopups();
  const int row = manager->Get_Config_DiceRewardRangeIndex();
  const ExtraBonusConfig& extra = manager->GameConfig()->ExtraBonusConfigs.at(row);
  const SpecialPropsConfig& props = manager->GameConfig()->SpecialPropsConfigs.at(row);
  for (int i = 0; i < 60; ++i) {
    manager->Show_DiceOrExtraReward(PopRewardPanel_RewardType::Extra);
    const auto offer = Payload<PopRewardPanelData>(PopPanelType::ExtraRewardPanel);
    EXPECT_EQ(offer._rewardMutiple, 1.0f);
    if (offer._rewardType == PopRewardPanel_RewardType::ExtraGold) {
      EXPECT_GE(offer._rewardNum, extra.MinGoldBonus);
      EXPECT_LT(offer._rewardNum, extra.MaxGoldBonus);
    } else {
      ASSERT_EQ(offer._rewardType, PopRewardPanel_RewardType::ExtraCash);
      EXPECT_GE(offer._rewardNum, extra.MinCashBonus);
      EXPECT_LT(offer._rewardNum, extra.MaxCashBonus);
    }
    Answer(PopPanelType::ExtraRewardPanel, offer);

    manager->Show_DiceOrExtraReward(PopRewardPanel_RewardType::Gold);
    const auto gold = Payload<PopRewardPanelData>(PopPanelType::DiceRewardPanel);
    EXPECT_EQ(gold._rewardType, PopRewardPanel_RewardType::Gold);
    EXPECT_GE(gold._rewardNum, props.MinGoldReward);
    EXPECT_LT(gold._rewardNum, props.MaxGoldReward);
    EXPECT_NE(std::find(props.GoldMutiple.begin(), props.GoldMutiple.end(), gold._rewardMutiple),
              props.GoldMutiple.end());
    Answer(PopPanelType::DiceRewardPanel, gold);

    manager->Show_DiceOrExtraReward(PopRewardPanel_RewardType::Cash);
    const auto cash = Payload<PopRewardPanelData>(PopPanelType::DiceRewardPanel);
    EXPECT_EQ(cash._rewardType, PopRewardPanel_RewardType::Cash);
    EXPECT_GE(cash._rewardNum, props.MinCashReward);
    EXPECT_LT(cash._rewardNum, props.MaxCashReward);
    EXPECT_NE(std::find(props.CashMutiple.begin(), props.CashMutiple.end(), cash._rewardMutiple),
              props.CashMutiple.end());
    Answer(PopPanelType::DiceRewardPanel, cash);
  }
}

TEST_F(LedgerTest, PopupRequestsCarryTheirPayloads) {
  UseRecordingPopups();
  manager->Show_PopDoublePanel_Reward(PopDoublePanel_RewardType::Diamond, 12);
  const auto doubled = Payload<PopDoublePanelData>(PopPanelType::DoublePanel);
  EXPECT_EQ(doubled._rewardType, PopDoublePanel_RewardType::Diamond);
  EXPECT_EQ(doubled._rewardNum, 12);

  manager->Show_PopCashOutPanel_Reward(250);
  // This payload is a bare int and not a struct; any_cast needs that exact type.
  EXPECT_EQ(Payload<int>(PopPanelType::CashoutPanel), 250);

  manager->Show_SignReward(PopRewardPanel_RewardType::SignGold, 300, 2.0f);
  // Sign-in rewards reuse the extra reward's panel and are told apart only by the reward type in
  // the payload.
  const auto sign = Payload<PopRewardPanelData>(PopPanelType::ExtraRewardPanel);
  EXPECT_EQ(sign._rewardType, PopRewardPanel_RewardType::SignGold);
  EXPECT_EQ(sign._rewardNum, 300);
  EXPECT_EQ(sign._rewardMutiple, 2.0f);
}

// ExtraCash is a result that the Extra request can produce, not a request of its own. Passing it,
// or a sign-in kind, queues no pop-up.
TEST_F(LedgerTest, OtherRewardKindsOfferNothing) {
  manager->StartGuide();  // holds whatever is requested
  manager->Show_DiceOrExtraReward(PopRewardPanel_RewardType::SignGold);
  manager->Show_DiceOrExtraReward(PopRewardPanel_RewardType::ExtraCash);
  EXPECT_EQ(HeldRequests(), 0);
}

// One reminder scenario: counters edits a record whose daily counts were zeroed, reminders is the
// number of pop-ups expected, and raised lists the getters of the flags that must then read 1.
struct PhoneCase {
  const char* name;
  std::function<void(LD_Data&)> counters;
  bool rated;
  int reminders;
  std::vector<int (*)()> raised;
};

TEST_F(LedgerTest, PhoneRemindersFireOnceOnTheirExactCounts) {
  // The counts are compared for equality: 10 rolls raise a reminder, 11 raise none even for a
  // player who has rated. Having rated adds a second reminder at the tenth roll.
  const std::vector<PhoneCase> cases = {
      {"first roll", [](LD_Data& d) { d.todayPlayDiceTime = 1; }, false, 1, {LD_Save::PhoneTaskSign}},
      {"tenth roll, rated",
       [](LD_Data& d) { d.todayPlayDiceTime = 10; },
       true,
       2,
       {LD_Save::PhoneTaskSign2, LD_Save::PhoneTaskTip2}},
      {"tenth roll", [](LD_Data& d) { d.todayPlayDiceTime = 10; }, false, 1, {LD_Save::PhoneTaskSign2}},
      {"past the count", [](LD_Data& d) { d.todayPlayDiceTime = 11; }, true, 0, {}},
      {"scratch cards", [](LD_Data& d) { d.scratchCount = 10; }, false, 1, {LD_Save::PhoneTaskTip1}},
      {"slot spins", [](LD_Data& d) { d.slotsCount = 15; }, false, 1, {LD_Save::PhoneTaskTip3}},
      {"wheel spins", [](LD_Data& d) { d.wheelCount = 10; }, false, 1, {LD_Save::PhoneTaskTip4}},
      {"five laps", [](LD_Data& d) { d.todayPlayDiceCircle = 5; }, false, 1, {LD_Save::PhoneTaskTip5}},
      {"ten laps", [](LD_Data& d) { d.todayPlayDiceCircle = 10; }, false, 1, {LD_Save::PhoneTaskTip6}},
  };
  const std::vector<void (*)(int)> clear = {LD_Save::PhoneTaskSign, LD_Save::PhoneTaskSign2, LD_Save::PhoneTaskTip1,
                                            LD_Save::PhoneTaskTip2, LD_Save::PhoneTaskTip3,  LD_Save::PhoneTaskTip4,
                                            LD_Save::PhoneTaskTip5, LD_Save::PhoneTaskTip6};
  manager->StartGuide();  // holds the phone pop-ups in the queue, where they can be counted
  for (const PhoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Flags and counters persist in the store between rows, so both are reset; a flag left at 1
    // would silence the next row that uses it.
    for (auto set : clear) set(0);
    LD_Data record = LD_Save::Get_LD_Data();
    record.todayPlayDiceTime = record.todayPlayDiceCircle = record.scratchCount = 0;
    record.slotsCount = record.wheelCount = 0;
    c.counters(record);
    LD_Save::Save_LD_Data(record);
    APPSaver::HasRateus(c.rated);
    // The guide never releases the queue during this loop, so requests from earlier rows are still
    // in it and only the growth is measured.
    const int before = HeldRequests();
    manager->ShowPhonePanel();
    EXPECT_EQ(HeldRequests() - before, c.reminders);
    for (auto flag : c.raised) EXPECT_EQ(flag(), 1);
    manager->ShowPhonePanel();
    EXPECT_EQ(HeldRequests() - before, c.reminders) << "a raised flag fires no second time";
  }
}

class LedgerPackageATest : public LedgerTest {
 protected:
  // Overrides the fixture's package choice; the rest of the set-up is shared with LedgerTest.
  bool PackB() const override { return false; }
};

TEST_F(LedgerPackageATest, PhoneRemindersStaySilent) {
  LD_Data record = LD_Save::Get_LD_Data();
  // The same state as the "tenth roll, rated" row above, which queues two reminders and raises
  // both of these flags in the other package.
  record.todayPlayDiceTime = 10;
  LD_Save::Save_LD_Data(record);
  APPSaver::HasRateus(true);
  manager->StartGuide();
  manager->ShowPhonePanel();
  EXPECT_EQ(HeldRequests(), 0);
  EXPECT_EQ(LD_Save::PhoneTaskSign2(), 0);
  EXPECT_EQ(LD_Save::PhoneTaskTip2(), 0);
}

TEST_F(LedgerTest, RedeemPageCarriesTheBalances) {
  // The values differ so that a swapped parameter shows: diamonds go to tokens, cash to coins as
  // the raw stored number, gift cards to acard, 777 tokens to scard and fruits to fcard. A zero
  // balance is still written out.
  RewardSaver::Diamond(4);
  RewardSaver::Cash(12345);
  RewardSaver::Amazon(2);
  RewardSaver::SpecialToken_777(0);
  RewardSaver::SpecialToken_Fruits(9);
  manager->AccessWeb();
  ASSERT_EQ(device->openedUrls.size(), 1u);
  EXPECT_EQ(device->openedUrls[0],
            Setting::setting().redeemBaseUrl + "/redeem/?tokens=4&coins=12345&acard=2&scard=0&fcard=9");
}

}  // namespace
}  // namespace tavrin
