#pragma once
// What the player's state tells the screens. The ledger (ledger.h) raises these after it has written
// a change; the menu, the game panels and the pop-ups connect while they live and refresh what they
// show. The state never calls a screen, so a new screen plugs in by connecting here.
#include <any>

#include "engine/scene/signal.h"
#include "game/core/state_pop_up.h"

namespace tavrin {

enum class Balance {
  Cash,
  Gold,
  Diamond,
  SpecialToken_777,
  Amazon,
  SpecialToken_Fruits,
  ScratchTickets,
  WheelTickets,
  DiceLife,
};

struct BalanceChange {
  Balance balance;
  int change;  // what the caller asked to add; 0 and negative changes are raised as well
  int after;   // the balance the saver kept (its clamps show as the gap to before + change)
};

// What the ledger stores beside the balances, each raised once it is written.
enum class StoredRecord {
  DiceStep,
  DiceBoard,
  GiftCountdown,
  Gift,
  EnergyClock,
  LuckyDraw,
  PendingRewards,
  SlotsSpins,
  SideGameLock,
  ScratchCard,
  GrantCounts,
  ExtraRewards,
  SignIn,
  DailyReset,
  CurrentGamePanel,
  Flags,
};

struct StateEvents {
  // After every Add_Save_* of a balance, once the saver holds the new value and before the
  // celebration effect. Listeners that only show spending test change < 0: gains are shown by the
  // fly effect when its icons land.
  engine::Signal<const BalanceChange&> balanceChanged;
  // After every other change the ledger stores (the board step, the gift count, the lucky-draw
  // record, the pending rewards ...).
  engine::Signal<StoredRecord> recordChanged;
  // A cash change found the balance at 0 and queued the dice guide; the menu checks it at once.
  engine::Signal<> guideCheckDue;
  // The game switched to package B (once per install, never back).
  engine::Signal<> packageBStarted;
  // A daily sign-in was made: whatever shows whether one is possible today looks again.
  engine::Signal<> signedIn;
  // A pop-up the state asks for (the reward pop-ups, the phone reminder), with its payload; the
  // panel manager queues it.
  engine::Signal<StatePopUp, const std::any&> popUpRequested;
  // Loading is over: the panel manager shows the menu and the dice board.
  engine::Signal<> menuDue;
  // The loading bar is full: loading has ended, the menu is about to be shown.
  engine::Signal<> loadingEnded;
};

}  // namespace tavrin
