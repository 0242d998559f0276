/*
 * Spins a reward wheel for tickets: the winning slot is drawn and its prize stored first, then a
 * highlight steps round the ring and stops on that slot. OnSpinClick leads to Spin, which starts
 * the WaitRoateEnd routine; that ends in OnIntersititialCallback, directly or by way of ShowIV,
 * where the prize is offered and the lock checked. isRotating stays set along that whole path and
 * keeps a second spin out. CheckLock closes the wheel when the tickets run out or after every
 * third spin, and its countdown calls it again at zero.
 */
#include "game/games/wheel/game_panel_wheel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/platform/log.h"
#include "engine/time/frame_time.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/balance_math.h"
#include "game/core/custom_expand.h"
#include "game/core/savers/wheel_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/core/utils.h"
#include "game/ui/lock_countdown.h"
#include "game/games/wheel/wheel_draw.h"
#include "game/core/savers/ld_save.h"
#include "game/services/localizations.h"
#include "game/ui/menu_panel.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

constexpr int kSpinsPerLock = 3;
constexpr int kLockSeconds = 60;
constexpr float kBlinkSeconds = 0.3f;

void CountWheelTap() {
  LD_Data record = LD_Save::Get_LD_Data();
  record.wheelCount = SaturatingAdd(record.wheelCount, 1);
  TavrinManager::Instance->Ledger().SaveLuckyDraw(record);
}

// Seconds to the next full hour, counted as the lock does (3599 at the hour); at hh:59:59 that
// would be 0, and a countdown of 0 would check the lock again at once, so it waits a second.
int SecondsToNextHour(const engine::DateTime& now) {
  // At 10 minutes 20 seconds past the hour this gives 3599 - 600 - 20 = 2979.
  return std::max(1, 3599 - now.Minute() * 60 - now.Second());
}

template <typename T>
std::vector<T*> ChildComponents(const engine::Node* node) {
  // Children are not filtered, so entry i belongs to child i and the lists can be matched by
  // index; entries are checked for null where they are used. A null node gives an empty list.
  std::vector<T*> found;
  for (std::size_t i = 0; node && i < node->ChildCount(); ++i) found.push_back(node->Child(i)->GetComponent<T>());
  return found;
}

}  // namespace

void GamePanelWheel::OnCreate() {
  UIBase::OnCreate();
  engine::Node* iconRoot = nullptr;
  engine::Node* textRoot = nullptr;
  engine::Node* iconSprites = nullptr;
  {
    PanelBinding bind(*GetNode(), "GamePanelWheel");
    iconRoot = bind.Node("img_AllIcons");
    textRoot = bind.Node("text_AllTexts");
    tran_Selects = bind.Node("tran_Selects");
    go_lock = bind.Node("go_lock");
    text_locktime = bind.Get<engine::TextLabel>("text_locktime");
    text_wheelticket = bind.Get<engine::TextLabel>("text_wheelticket");
    btn_Speedup = bind.Get<engine::Button>("btn_Speedup");
    img_spin = bind.Node("img_spin");
    img_speed = bind.Node("img_speed");
    iconSprites = bind.Node("rewardIcons");
  }
  // The lists are the children of their nodes, in ring order (the kind icons in kind order).
  img_AllIcons = ChildComponents<engine::Image>(iconRoot);
  text_AllTexts = ChildComponents<engine::TextLabel>(textRoot);
  img_Selects = ChildComponents<engine::Image>(tran_Selects);
  for (const engine::Image* image : ChildComponents<engine::Image>(iconSprites)) {
    rewardIcons.push_back(image ? image->sprite : nullptr);
  }
  if (btn_Speedup) btn_Speedup->AddListener([this] { OnSpinClick(); });
  if (TavrinManager::Instance) {
    onBalanceChanged_ = TavrinManager::Instance->Events().balanceChanged.Connect([this](const BalanceChange& change) {
      if (change.balance == Balance::WheelTickets) UpdateWheelTicketShow();
    });
  }
  MenuPanel* menu = UIManager::Instance ? UIManager::Instance->menuPanel : nullptr;
  if (menu && text_wheelticket) {
    menu->dic_flytarget_transform[static_cast<int>(MenuFlyTarget::WheelTicket)] = text_wheelticket->GetNode();
  }
  if (menu) onTicketLanded_ = menu->wheelTicketLanded.Connect([this] { UpdateWheelTicketShow(); });
  // A kind without an icon gets no entry, and ShowLayout then sets a null sprite on its slots.
  for (int kind = 0; kind < static_cast<int>(Wheel_RewardType::TypeNum); ++kind) {
    if (static_cast<std::size_t>(kind) < rewardIcons.size()) dic_typeSprite[kind] = rewardIcons[static_cast<std::size_t>(kind)];
  }
  if (TavrinManager::Instance) _Wheel_RewardTypes = TavrinManager::Instance->GetWheelRewardConfig(_Wheel_RewardNums);
  ShowLayout();
  CustomExpand::HideAllChildren(tran_Selects);
}

void GamePanelWheel::ShowLayout() {
  // The lists are walked with one index, so on a mismatch nothing is painted and the panel keeps
  // the look it had.
  if (img_AllIcons.size() != text_AllTexts.size() || img_AllIcons.size() != _Wheel_RewardTypes.size()) {
    engine::Log::Error("Config Wheel Reward Error : config file is not matched in wheel.");
    return;
  }
  for (std::size_t i = 0; i < _Wheel_RewardTypes.size(); ++i) {
    const Wheel_RewardType kind = _Wheel_RewardTypes[i];
    const int amount = _Wheel_RewardNums[i];
    if (engine::Image* icon = img_AllIcons[i]) {
      const auto sprite = dic_typeSprite.find(static_cast<int>(kind));
      icon->sprite = sprite != dic_typeSprite.end() ? sprite->second : nullptr;
      const float scale = kind == Wheel_RewardType::Gold ? 1.4f : 1.0f;
      icon->GetNode()->SetLocalScale({scale, scale, 1});
    }
    if (engine::TextLabel* text = text_AllTexts[i]) {
      text->SetText("x" + (kind == Wheel_RewardType::Cash ? Utils::Get_CashShowText(amount) : GetShowNumString(amount)));
    }
  }
}

engine::Routine GamePanelWheel::OnEnter() {
  UpdateWheelTicketShow();
  CheckLock();
  co_await StartRoutine(PopFadeIn(nullptr));
}

engine::Routine GamePanelWheel::OnExit() { co_await StartRoutine(PopFadeOut(nullptr)); }

// Runs on entering, on a ticket balance change and when a ticket lands. During a spin it touches
// the label alone, as the lock is checked when the spin ends.
void GamePanelWheel::UpdateWheelTicketShow() {
  if (text_wheelticket) text_wheelticket->SetText(std::to_string(WheelSaver::WheelTickets()));
  // Tickets that arrive while the wheel waits for the next hour free it at once.
  if (lockedForTickets && !isRotating && WheelSaver::WheelTickets() > 0) CheckLock();
}

// A tap during a spin or an ad lock returns before the count at the end. The wait for tickets does
// not set isAdLock, so a tap then goes on to the tip about missing tickets.
void GamePanelWheel::OnSpinClick() {
  TavrinManager::Play_ButtonClick();
  if (isRotating) return;
  if (isAdLock) {
    ++clickTime;
    TavrinManager::ShowRV([this] { AdCallback(); }, clickTime, "wheel unlock");
    return;
  }
  if (WheelSaver::WheelTickets() <= 0) {
    TavrinManager::Instance->Show_PopTipsPanel(Localizations::GetTXT("NoTicketTips"), 1.0f);
  } else {
    Spin();
  }
  // The lucky draw's wheel task counts the taps the wheel answers, one that finds no ticket too.
  CountWheelTap();
}

void GamePanelWheel::Spin() {
  TavrinManager& manager = *TavrinManager::Instance;
  // A draw that finds no slot (logged by the draw) spends nothing and leaves the wheel idle.
  const int drawn = manager.Random_WheelReward();
  if (drawn < 0) return;
  // Set before the ticket is taken, because that balance change calls UpdateWheelTicketShow, which
  // must not check the lock in the middle of a spin.
  isRotating = true;
  rewardIndex = drawn;
  manager.SendWheelEvent();
  manager.Add_Save_WheelTickets(-1);
  // The prize is stored with the ticket it costs, before the highlight runs.
  spinReward.reset();
  if (const std::optional<PendingReward> prize = Presentation(rewardIndex)) spinReward = manager.HoldReward(*prize);
  StartRoutine(WaitRoateEnd(), "WaitRoateEnd");
}

engine::Routine GamePanelWheel::WaitRoateEnd() {
  TavrinManager& manager = *TavrinManager::Instance;
  if (btn_Speedup) btn_Speedup->interactable = false;
  manager.SetCanChangeGame(false);
  int k = 0;
  float d = 0.3f;
  ShowCurrentSelect(0);
  engine::Log::Info("转盘开始：中奖index = " + std::to_string(rewardIndex));
  // From slot 0 the highlight makes this many moves, so k % kSlotCount ends at rewardIndex. The
  // wait falls from 0.3 to 0.05 seconds over the first five moves, stays there, then grows to 0.1,
  // 0.15 and 0.2 before the last move, after which the loop breaks without waiting.
  const int steps = rewardIndex + round * kSlotCount;
  co_await engine::WaitSeconds{d};
  while (true) {
    TavrinManager::Play_ButtonClick();
    if (k < 5) {
      d -= 0.05f;
    } else if (k > steps - 5) {
      d += 0.05f;
    } else {
      d = 0.05f;
    }
    ++k;
    ShowCurrentSelect(k % kSlotCount);
    if (k == steps) break;
    co_await engine::WaitSeconds{d};
  }
  const auto stop = static_cast<std::size_t>(k % kSlotCount);
  engine::Image* stopped = stop < img_Selects.size() ? img_Selects[stop] : nullptr;
  co_await engine::NextFrame{};
  for (int blink = 0; blink < 4; ++blink) {
    // Even blinks hide the highlight and odd ones show it, so after four it is left opaque for the
    // next spin.
    if (stopped) stopped->color = blink % 2 == 0 ? engine::Color{1, 1, 1, 0} : engine::Color{1, 1, 1, 1};
    co_await engine::WaitSeconds{kBlinkSeconds * engine::Time::TimeScale()};
  }
  CustomExpand::HideAllChildren(tran_Selects);
  engine::Log::Info("转盘结束");
  // The button is live again, but isRotating still turns taps away until OnIntersititialCallback
  // clears it.
  if (btn_Speedup) btn_Speedup->interactable = true;
  manager.SetCanChangeGame(true);
  // An odd play count pays at once and an even one goes through ShowIV first: 3 goes straight on,
  // 4 does not. The wheel stays busy until the callback runs, as isRotating is cleared nowhere
  // else.
  if (WheelSaver::WheelTotalPlayTimes() % 2 == 1) {
    OnIntersititialCallback();
  } else {
    TavrinManager::ShowIV([this] { OnIntersititialCallback(); }, "wheel Interstitial video");
  }
}

void GamePanelWheel::ShowCurrentSelect(int index) {
  // img_Selects holds one entry per child of tran_Selects, so this check also bounds the Child
  // call below.
  if (index < 0 || static_cast<std::size_t>(index) >= img_Selects.size()) {
    engine::Log::Error("index out of range");
    return;
  }
  CustomExpand::HideAllChildren(tran_Selects);
  CustomExpand::Show(tran_Selects->Child(static_cast<std::size_t>(index)));
}

std::optional<PendingReward> GamePanelWheel::Presentation(int slot) const {
  if (slot < 0 || static_cast<std::size_t>(slot) >= _Wheel_RewardTypes.size()) {
    engine::Log::Error("Wheel Reward Error : slot " + std::to_string(slot) + " is not on the wheel.");
    return std::nullopt;
  }
  const int amount = _Wheel_RewardNums[static_cast<std::size_t>(slot)];
  switch (_Wheel_RewardTypes[static_cast<std::size_t>(slot)]) {
    case Wheel_RewardType::Gold: return PendingReward::Double(PopDoublePanel_RewardType::Gold, amount);
    case Wheel_RewardType::Cash: return PendingReward::Cashout(amount);
    case Wheel_RewardType::Scratch: return PendingReward::Double(PopDoublePanel_RewardType::ScratchTicket, amount);
    case Wheel_RewardType::Gift: return PendingReward::UndrawnExtraReward();
    case Wheel_RewardType::Amazon: return PendingReward::Double(PopDoublePanel_RewardType::Amazon, amount);
    case Wheel_RewardType::WheelTicket: return PendingReward::Double(PopDoublePanel_RewardType::WheelTicket, amount);
    default: return std::nullopt;
  }
}

void GamePanelWheel::OnIntersititialCallback() {
  // isRotating is still set here, so tickets the reward may add do not start a CheckLock of their
  // own; the call below reads the balance afterwards.
  if (spinReward) TavrinManager::Instance->PresentReward(*std::exchange(spinReward, std::nullopt));
  CheckLock();
  isRotating = false;
}

// Missing tickets come before the spin lock. The wheel then waits for the full hour, and if the
// balance is still 0 when the countdown ends, this runs again and waits for the next one.
void GamePanelWheel::CheckLock() {
  const engine::DateTime now = engine::WallClock::CurrentNow();
  lockedForTickets = WheelSaver::WheelTickets() <= 0;
  if (lockedForTickets) {
    CustomExpand::Show(go_lock);
    RestartCountdown(SecondsToNextHour(now));
    return;
  }
  CustomExpand::Show(btn_Speedup);
  const int n = WheelSaver::WheelTotalPlayTimes();
  bool locked = false;
  // At n = 3 a lock of 60 seconds starts if the last one was made at another count; once it is
  // stored under 3, later checks use the time left. At n = 4 there is no lock.
  if (n <= 0 || n % kSpinsPerLock != 0) {
    locked = false;
  } else if (n == WheelSaver::WheelLockTimeIndex()) {
    const int left = LockSecondsLeft(WheelSaver::WheelLastLockDate(), now, kLockSeconds, SideGame::Wheel);
    locked = left > 0;
    if (locked) RestartCountdown(left);
  } else {
    locked = true;
    TavrinManager::Instance->Ledger().Lock(SideGame::Wheel, n, now);
    RestartCountdown(kLockSeconds);
  }
  isAdLock = locked;
  CustomExpand::SetShown(go_lock, locked);
  CustomExpand::SetShown(img_speed, locked);
  CustomExpand::SetShown(img_spin, !locked);
}

void GamePanelWheel::RestartCountdown(int seconds) {
  StopRoutine("WaitForUnlock");
  StartRoutine(LockCountdown(text_locktime, seconds, [this] { CheckLock(); }), "WaitForUnlock");
}

void GamePanelWheel::AdCallback() {
  clickTime = 0;
  // A lock dated 3601 seconds back is well past its 60, so the CheckLock below finds no time left.
  TavrinManager::Instance->Ledger().StampLock(SideGame::Wheel,
                                              engine::WallClock::CurrentNow().AddSeconds(-3601));
  // CheckLock starts a countdown when it finds a lock but does not stop a running one when it
  // finds none, so the old one is ended here.
  StopRoutine("WaitForUnlock");
  CheckLock();
}

}  // namespace tavrin
