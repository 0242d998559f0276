#pragma once
// The one way the player's stored state changes. Screens and games ask the ledger; it writes the
// savers, journals every value the player holds that moved (the store's journal, in the commit of
// the change itself, repeated in the log as "Ledger <name> +C -> A" once on disk), saves, and then
// raises the change on StateEvents. A kill at any moment leaves the store and its journal agreeing,
// since a change and its records reach disk in one commit or not at all.
//
// Journal names: the balances by their Add_Save_* names ("Cash", "Gold", "777", ...), the counters
// "RVTime", "ActiveTime", and beside them "DiceStep", "DiceNextGiftTime",
// "DiceHasGift" (0 or 1), and the lucky draw's "LD_Ticket" and "LD_PhoneDebris" (tenths of a piece).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/time/date_time.h"
#include "game/core/savers/ld_data.h"
#include "game/core/state_events.h"

namespace tavrin {

// Counts the ledger keeps and journals but shows nowhere, so they raise no event.
enum class Tally { RVTime, ActiveTime };
// The side games that lock after a run of plays, each with its saver's lock fields.
enum class SideGame { Scratch, Slots, Wheel };

// The player's stored switches: first-run and guide flags, the settings, the rate-us and ad marks,
// the package B switch, the lucky draw's task refresh and its phone-prize reminders.
enum class Flag {
  FirstCome,
  GuideDice,
  GuideScratch,
  GuideSlots,
  HasRateus,
  MusicOn,
  SoundOn,
  NeedRV,
  PackB,
  RefreshTask,
  PhoneTaskSign,
  PhoneTaskSign2,
  PhoneTaskTip1,
  PhoneTaskTip2,
  PhoneTaskTip3,
  PhoneTaskTip4,
  PhoneTaskTip5,
  PhoneTaskTip6,
};

class Ledger {
 public:
  explicit Ledger(StateEvents& events) : events_(events) {}

  // Adds `value` to the balance (saturating, kept inside the balance's bounds), counts the plays a
  // spend of tickets or energy pays for, journals what was kept and raises balanceChanged.
  void Add(Balance balance, int value);
  void Add(Tally tally, int value);
  // Energy the refill clock gives back, stored with the clock's new mark in one commit, so a kill
  // never gives it twice: journaled like any change, but raising no balance event, since the board
  // shows the refill itself (the event would also raise a gift). The journal counts what the cap
  // kept, not the hundreds of units a night away asks for.
  void RefillEnergy(std::int64_t units, const engine::DateTime& lastRefill);

  // The dice board: the bee's step, the dealt board, the countdown of steps to the next gift and
  // the gift it raised.
  void MoveBoardStep(int step);
  void DealBoard(const std::vector<int>& steps);
  void SetGiftCountdown(int steps);
  void SetGift(bool raised);

  // The side games (scratch card, slot machine, wheel): a spin of the slots counted, the lock
  // stamped at a play count, a lock's stamp moved (a clock put back, or lifted by an ad), the
  // scratch card dealt.
  void CountSlotsSpin();
  void Lock(SideGame game, int atPlays, const engine::DateTime& when);
  void StampLock(SideGame game, const engine::DateTime& when);
  void DealScratchCard(int target, int bigPrize, const std::vector<int>& cells);
  // A scratch card's draw: the cards dealt since the last cash card, the place of the next cash card
  // when this one is cash, and the card's reward when one was drawn.
  struct ScratchDraw {
    int dealtSinceCash = 0;
    std::optional<int> nextCashAt;
    std::optional<int> rewardNum;
    int rewardType = 0;
  };
  void KeepScratchDraw(const ScratchDraw& draw);
  // The double-reward pop-up paid one more of a special token (777, fruits, gift cards).
  void CountGrant(Balance token);

  // One of the day's extra rewards is used.
  void UseExtraReward();
  // Today's sign-in, on the cycle's next day, with or without its ad; raises signedIn.
  void SignIn(bool withAd);
  // The daily reset ran: its stamp, a date-time text.
  void StampDailyReset(std::string_view stamp);
  // The game panel the player has in front (its stored number), restored at the next start.
  void SetCurrentGamePanel(int panel);
  void Set(Flag flag, bool on);

  // The lucky draw's record, stored whole (LD_Save); its tickets and pieces are journaled.
  void SaveLuckyDraw(const LD_Data& record);

  // The pending rewards' book (pending_rewards.cpp), as its text; "" when nothing waits.
  static constexpr const char* kPendingRewardsKey = "Tavrin_PendingRewards";
  void StorePendingRewards(std::string_view text);

 private:
  // A stored value the journal follows: its journal name and how it reads from the savers.
  struct Followed {
    std::string_view name;
    std::int64_t (*read)();
  };
  // Runs `write` and journals each followed value that moved, all in one commit, then raises `what`.
  template <typename Write>
  void Change(StoredRecord what, std::initializer_list<Followed> followed, Write&& write);

  StateEvents& events_;
};

}  // namespace tavrin
