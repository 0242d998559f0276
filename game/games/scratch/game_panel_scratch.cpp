/*
 * Binds the panel's widgets, restores or deals a card, and carries it from the first rub to its
 * reward. StartBrush, SetBrushPos and EndBrush pass strokes to the erase mask and shrink
 * trans_UnShow; when few enough cells remain, SetBrushPos raises isClearing and leads, sometimes
 * through an ad, to WaitForClearScratchCard, which pays out and has OnRefresh deal again.
 * AutoBrush drives the same stroke methods. CheckWehtherLock must run before CheckWetherNoTickets,
 * since the second builds on the widgets the first has set.
 */
#include "game/games/scratch/game_panel_scratch.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/log.h"
#include "engine/scene/node.h"
#include "engine/time/frame_time.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/erase_mask.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/balance_math.h"
#include "game/core/custom_expand.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/ui/lock_countdown.h"
#include "game/core/savers/ld_save.h"
#include "game/services/localizations.h"
#include "game/ui/menu_panel.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

constexpr int kLockEvery = 5;
constexpr int kLockSeconds = 60;
constexpr float kFadePerSecond = 5;
constexpr float kWaitAfterFade = 0.5f;
constexpr float kAutoBrushPerSecond = 5;  // 0.2 s a segment
constexpr float kHandSweep = 3.5f;
constexpr float kHandAmplitude = 150;
constexpr const char* kUnlockRoutine = "WaitForUnlock";

engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float t) { return a + (b - a) * t; }

}  // namespace

void GamePanelScratch::OnCreate() {
  UIBase::OnCreate();
  {
    PanelBinding bind(*GetNode(), "GamePanelScratch");
    engine::Node* cards = bind.Node("img_Cards");
    for (int i = 0; i < kScratchCellCount; ++i) {
      engine::Node* cell = cards ? cards->FindInDescendants("Card" + std::to_string(i)) : nullptr;
      img_Cards[static_cast<std::size_t>(i)] = cell ? cell->GetComponent<engine::Image>() : nullptr;
      if (!img_Cards[static_cast<std::size_t>(i)]) bind.Get<engine::Image>("img_Cards/Card" + std::to_string(i));
    }
    go_SpecialRewardCard = bind.Node("go_SpecialRewardCard");
    img_SpecialRewardIcon = bind.Get<engine::Image>("img_SpecialRewardIcon");
    text_SpecialRewardNum = bind.Get<engine::TextLabel>("text_SpecialRewardNum");
    img_TargetCard = bind.Get<engine::Image>("img_TargetCard");
    text_WinNum = bind.Get<engine::TextLabel>("text_WinNum");
    img_Mask = bind.Get<engine::EraseMask>("img_Mask");
    trans_brush = bind.Node("trans_brush");
    trans_Handle = bind.Node("trans_Handle");
    go_Lock = bind.Node("go_Lock");
    text_LockTime = bind.Get<engine::TextLabel>("text_LockTime");
    btn_Scratch = bind.Get<engine::Button>("btn_Scratch");
    text_TicketNum = bind.Get<engine::TextLabel>("text_TicketNum");
    btn_Speed = bind.Get<engine::Button>("btn_Speed");
    go_SPEED = bind.Node("go_SPEED");
    go_FREE = bind.Node("go_FREE");
    go_AddToken = bind.Node("go_AddToken");
    tran_AutoBrushPoints = bind.Node("tran_AutoBrushPoints");
    tran_AutoBrushHandle = bind.Node("tran_AutoBrushHandle");
  }
  if (tran_AutoBrushPoints) {
    for (std::size_t i = 0; i < tran_AutoBrushPoints->ChildCount(); ++i) {
      engine::Node* child = tran_AutoBrushPoints->Child(i);
      // The moving handle may sit among the points it travels along; taken as a point, it would
      // bend the brush's path.
      if (child != tran_AutoBrushHandle) AutoBrushPoints.push_back(child);
    }
  }
  // StartAwake fills trans_UnShow from trans_Cards, so this array must be complete before that
  // call. Cells that were not found stay null and are skipped there.
  for (int i = 0; i < kScratchCellCount; ++i) {
    engine::Image* cell = img_Cards[static_cast<std::size_t>(i)];
    trans_Cards[static_cast<std::size_t>(i)] = cell ? cell->GetNode() : nullptr;
  }
  CustomExpand::Hide(trans_Handle);
  CustomExpand::Hide(tran_AutoBrushHandle);
  CustomExpand::Hide(trans_brush);
  if (btn_Speed) btn_Speed->AddListener([this] { OnSpeedButtonClick(); });
  if (btn_Scratch) btn_Scratch->AddListener([this] { OnScratchButtonClick(); });
  scratchAtlas = UIManager::Instance->GetSpriteAtlas(SpriteAtlasType::Scratch);
  if (scratchAtlas) {
    sp_sss = scratchAtlas->GetSprite("Sprite_Scratch_777");
    sp_gold = scratchAtlas->GetSprite("Sprite_Scratch_Gold");
    sp_cash = scratchAtlas->GetSprite("Sprite_Scratch_Cash");
  }
  if (!sp_sss || !sp_gold || !sp_cash) {
    engine::Log::Error("GamePanelScratch Error : the Scratch atlas lacks a reward sprite.");
  }
  StartAwake();
}

// Brings back the stored card, or deals a new one when fewer than nine cells are stored. The lock
// and ticket flags are set on both paths, because the checks come before the early return.
void GamePanelScratch::StartAwake() {
  RefillUnShow();
  CheckWehtherLock();
  CheckWetherNoTickets();
  rewardNum = ScratchSaver::ScratchCardRewardNum();
  rewardType = ScratchSaver::ScratchCardRewardType();
  const auto stored = ScratchSaver::ScratchCardIndexs();
  if (!stored || stored->size() < kScratchCellCount) {
    RandomCards();
    return;
  }
  const int target = ScratchSaver::ScratchTargetCardIndex();
  if (img_TargetCard) img_TargetCard->sprite = GetTargetSprite(target);
  std::copy_n(stored->begin(), kScratchCellCount, cardsIndex.begin());
  CustomExpand::Hide(go_SpecialRewardCard);
  for (int cell = 0; cell < kScratchCellCount; ++cell) ShowCell(cell);
  if (text_WinNum) text_WinNum->SetText(ScratchBigPrizeText(ScratchSaver::ScratchBigPrizeNum()));
}

engine::SpritePtr GamePanelScratch::GetTargetSprite(int index) {
  if (auto it = dic_index_TargetCard.find(index); it != dic_index_TargetCard.end()) return it->second;
  engine::SpritePtr sprite = scratchAtlas ? scratchAtlas->GetSprite("Sprite_Scratch_T" + std::to_string(index)) : nullptr;
  if (!sprite) engine::Log::Error("GamePanelScratch Error : no target sprite " + std::to_string(index) + ".");
  // A failed lookup is cached as well, so a missing sprite is logged once for its index and not at
  // each deal.
  dic_index_TargetCard[index] = sprite;
  return sprite;
}

engine::SpritePtr GamePanelScratch::GetNormalSprite(int index) {
  if (auto it = dic_index_NormalCard.find(index); it != dic_index_NormalCard.end()) return it->second;
  engine::SpritePtr sprite = scratchAtlas ? scratchAtlas->GetSprite("Sprite_Scratch_N" + std::to_string(index)) : nullptr;
  if (!sprite) engine::Log::Error("GamePanelScratch Error : no plain sprite " + std::to_string(index) + ".");
  dic_index_NormalCard[index] = sprite;
  return sprite;
}

// Turns one code from cardsIndex into a picture. Gold and cash share the single
// go_SpecialRewardCard, moved over the hidden cell; this method shows that card but does not hide
// it, so callers do so before looping over the cells.
void GamePanelScratch::ShowCell(int cell) {
  engine::Image* image = img_Cards[static_cast<std::size_t>(cell)];
  if (!image) return;
  const int code = cardsIndex[static_cast<std::size_t>(cell)];
  if (code == -1 || code == -2) {
    CustomExpand::Hide(image);
    if (go_SpecialRewardCard) {
      go_SpecialRewardCard->SetShown(true);
      go_SpecialRewardCard->SetLocalPosition(image->GetNode()->LocalPosition());
    }
    if (img_SpecialRewardIcon) img_SpecialRewardIcon->sprite = code == -1 ? sp_gold : sp_cash;
    if (text_SpecialRewardNum) text_SpecialRewardNum->SetText(std::to_string(rewardNum));
    return;
  }
  CustomExpand::Show(image);
  if (code == -3) {
    image->sprite = sp_sss;
  } else if (code >= 0 && code < CardSpriteCount) {
    image->sprite = GetTargetSprite(code);
  } else {
    image->sprite = GetNormalSprite(code - 10);
  }
}

void GamePanelScratch::RefillUnShow() {
  trans_UnShow.clear();
  for (engine::Node* cell : trans_Cards) {
    if (cell) trans_UnShow.push_back(cell);
  }
}

// Draws the reward before dealing, since the code in rewardType is placed on the card and ShowCell
// prints rewardNum. Refilling trans_UnShow makes the new card start with its cells covered.
void GamePanelScratch::RandomCards() {
  RefillUnShow();
  rewardNum = TavrinManager::Instance->Random_ScratchCardReward(rewardType);
  const ScratchCardDeal deal = DealScratchCard(rewardType, cardsIndex);
  cardsIndex = deal.cells;
  CustomExpand::Hide(go_SpecialRewardCard);
  for (int cell = 0; cell < kScratchCellCount; ++cell) ShowCell(cell);
  if (img_TargetCard) img_TargetCard->sprite = GetTargetSprite(deal.target);
  if (text_WinNum) text_WinNum->SetText(ScratchBigPrizeText(deal.bigPrize));
  TavrinManager::Instance->Ledger().DealScratchCard(deal.target, deal.bigPrize,
                                                    std::vector<int>(cardsIndex.begin(), cardsIndex.end()));
}

void GamePanelScratch::OnUpdate() {
  const int tickets = ScratchSaver::ScratchTickets();
  // shownTickets starts at -1, so the first update writes the label even for a count of zero;
  // after that the text changes only with the count.
  if (tickets == shownTickets || !text_TicketNum) return;
  shownTickets = tickets;
  text_TicketNum->SetText(std::to_string(tickets));
}

engine::Routine GamePanelScratch::OnEnter() {
  CheckWehtherLock();
  CheckWetherNoTickets();
  if (canvasGroup) {
    canvasGroup->alpha = 1;
    canvasGroup->blocksInput = true;
  }
  if (notTouch && !isNoTicket && !isLock) StartGuideHand();
  co_await engine::NextFrame{};
  clickTime = 0;
}

engine::Routine GamePanelScratch::OnExit() {
  if (canvasGroup) {
    canvasGroup->alpha = 0;
    canvasGroup->blocksInput = false;
  }
  StopGuideHand();
  co_await engine::NextFrame{};
}

void GamePanelScratch::StartGuideHand() {
  StopGuideHand();
  cor_guidHandle = StartRoutine(AutoMoveHandle());
}

void GamePanelScratch::StopGuideHand() {
  if (cor_guidHandle) StopRoutine(cor_guidHandle);
  cor_guidHandle = {};
}

engine::Routine GamePanelScratch::AutoMoveHandle() {
  if (!trans_Handle) co_return;
  trans_Handle->SetShown(true);
  float angle = -kHandSweep;
  while (true) {
    co_await engine::NextFrame{};
    angle += 4 * engine::Time::DeltaTime();
    trans_Handle->SetLocalPosition({angle * 100, std::sin(angle) * kHandAmplitude, 0});
    if (angle > kHandSweep) {
      trans_Handle->SetShown(false);
      co_await engine::WaitSeconds{engine::Time::TimeScale()};
      trans_Handle->SetShown(true);
      angle = -kHandSweep;
    }
  }
}

// Opens a stroke, for the finger or for a segment of AutoBrush. lastPos is set before the cell
// check, so the first test uses a segment of zero length. The clear threshold is tested in
// SetBrushPos, which EndBrush also reaches, so a mere tap counts too.
void GamePanelScratch::StartBrush(engine::Vec3 pos) {
  if (isClearing) return;
  notTouch = false;
  // The automatic scratch is for an untouched card only: it greys, not just ignores the tap.
  if (btn_Scratch) btn_Scratch->interactable = false;
  strokeOnCard = true;
  StopGuideHand();
  CustomExpand::Hide(trans_Handle);
  if (trans_brush) {
    trans_brush->SetWorldPosition(pos);
    trans_brush->SetShown(true);
  }
  lastPos = {pos.x, pos.y, 0};
  if (img_Mask) img_Mask->Stamp(pos.XY());
  CheckAllCardShow(pos);
}

void GamePanelScratch::SetBrushPos(engine::Vec3 pos) {
  if (isClearing || !strokeOnCard) return;
  if (trans_brush) trans_brush->SetWorldPosition(pos);
  // The stroke from lastPos is stamped and tested before lastPos moves on; otherwise a fast finger
  // would leave gaps between two positions.
  if (img_Mask) img_Mask->StampLine(lastPos.XY(), pos.XY());
  CheckAllCardShow(pos);
  lastPos = {pos.x, pos.y, 0};
  // With nine cells, clearing begins when the seventh is uncovered. isClearing goes up before the
  // event and the ad, so later strokes stop at the guard and cannot start a second clearing.
  if (static_cast<int>(trans_UnShow.size()) > kScratchCoveredAtClear) return;
  isClearing = true;
  TavrinManager::Instance->SendScratchEvent();
  const int played = ScratchSaver::ScratchTotalPlayTimes();
  // An ad comes first on even totals: 2 and 4 plays ask for one, while 0, 1 and 3 go straight on.
  if (played >= 1 && played % 2 == 0) {
    TavrinManager::ShowIV([this] { OnPopAdCallback(); }, "scratch per 2 time iv");
  } else {
    OnPopAdCallback();
  }
}

// The final position still counts as a stroke and may be the one that clears the card.
void GamePanelScratch::EndBrush(engine::Vec3 pos) {
  if (isClearing || !strokeOnCard) return;
  CustomExpand::Hide(trans_brush);
  SetBrushPos(pos);
}

// Drops the cells near the stroke from trans_UnShow; they are not tested again until the list is
// refilled. For a stroke from (0, 0) to (300, 0), a cell at (150, 80) goes, while one at (150,
// 100) stays because the comparison is strict.
bool GamePanelScratch::CheckAllCardShow(engine::Vec3 pos) {
  std::vector<engine::Node*> uncovered;
  for (engine::Node* cell : trans_UnShow) {
    const engine::Vec3 at = cell->WorldPosition();
    if (DistancePoint2Line(at.XY(), pos.XY(), lastPos.XY()) < kScratchUncoverDistance) uncovered.push_back(cell);
  }
  std::erase_if(trans_UnShow, [&](engine::Node* cell) {
    return std::find(uncovered.begin(), uncovered.end(), cell) != uncovered.end();
  });
  return trans_UnShow.empty();
}

void GamePanelScratch::OnPopAdCallback() {
  CustomExpand::Hide(trans_brush);
  StartRoutine(WaitForClearScratchCard());
}

// Fades the cover, pays and moves to the next card. PresentReward must read the reward before
// OnRefresh draws a new one, and the ticket is spent first so that OnRefresh checks the new count.
// isClearing stays up meanwhile, which keeps strokes off the card being replaced.
engine::Routine GamePanelScratch::WaitForClearScratchCard() {
  float alpha = 1;
  co_await engine::NextFrame{};
  const bool hasReward = std::any_of(cardsIndex.begin(), cardsIndex.end(), [](int code) { return code < 0; });
  if (hasReward) {
    while (alpha > 0) {
      // At 5 per second the fade takes 0.2 seconds; a frame of 0.02 seconds lowers alpha by 0.1,
      // and the clamp stops it at exactly 0.
      alpha = std::max(0.0f, alpha - kFadePerSecond * engine::Time::DeltaTime());
      if (img_Mask) img_Mask->material.SetFloat(Mat_Alpha_Key, alpha);
      if (alpha > 0) co_await engine::NextFrame{};
    }
    co_await engine::WaitSeconds{kWaitAfterFade * engine::Time::TimeScale()};
    PresentReward();
    // The material keeps its alpha, so without this the next card's cover would be invisible.
    if (img_Mask) img_Mask->material.SetFloat(Mat_Alpha_Key, 1);
    TavrinManager::Instance->Add_Save_ScratchTicket(-1);
    LD_Data record = LD_Save::Get_LD_Data();
    record.scratchCount = SaturatingAdd(record.scratchCount, 1);
    TavrinManager::Instance->Ledger().SaveLuckyDraw(record);
    OnRefresh();
  }
  isClearing = false;
  if (btn_Scratch) btn_Scratch->interactable = notTouch;
  // AutoBrush barred changing games when it began; permission returns here, once the fade and the
  // reward are over.
  TavrinManager::Instance->SetCanChangeGame(true);
}

void GamePanelScratch::PresentReward() {
  TavrinManager& manager = *TavrinManager::Instance;
  switch (rewardType) {
    case -1: manager.Show_PopDoublePanel_Reward(PopDoublePanel_RewardType::Gold, rewardNum); break;
    case -2: manager.Show_PopCashOutPanel_Reward(rewardNum); break;
    case -3: manager.Show_PopDoublePanel_Reward(PopDoublePanel_RewardType::SSS, rewardNum); break;
    default: break;
  }
}

void GamePanelScratch::OnRefresh() {
  strokeOnCard = false;
  RandomCards();
  ClearBrush();
  CheckWehtherLock();
  CheckWetherNoTickets();
  notTouch = true;
  if (btn_Scratch) btn_Scratch->interactable = true;
  if (!isNoTicket && !isLock) StartGuideHand();
}

void GamePanelScratch::ClearBrush() {
  if (img_Mask) img_Mask->Reset();
}

// Compares the play total with the total at which the last lock was recorded. With 10 plays and a
// lock recorded at 5, a new rest starts; once 10 is recorded, later calls only work out what is
// left, so entering the panel again does not restart the minute.
void GamePanelScratch::CheckWehtherLock() {
  const int played = ScratchSaver::ScratchTotalPlayTimes();
  const int lockedAt = ScratchSaver::ScratchLockPlayTimesIndex();
  if (played <= 0 || played % kLockEvery != 0) {
    isLock = false;
  } else if (lockedAt < played) {
    isLock = true;
    TavrinManager::Instance->Ledger().Lock(SideGame::Scratch, played, engine::WallClock::CurrentNow());
    StartUnlockCountdown(kLockSeconds);
  } else if (lockedAt == played) {
    const int left = LockSecondsLeft(ScratchSaver::ScratchLockDate(), engine::WallClock::CurrentNow(), kLockSeconds,
                                   SideGame::Scratch);
    isLock = left > 0;
    if (isLock) StartUnlockCountdown(left);
  }
  CustomExpand::SetShown(go_Lock, isLock);
  CustomExpand::SetShown(go_AddToken, !isLock);
  CustomExpand::SetShown(btn_Speed, isLock);
  if (isLock) {
    CustomExpand::Show(go_SPEED);
    CustomExpand::Hide(go_FREE);
  } else {
    // A ticket won by ad during the rest hides the automatic scratch; the rest's end brings it back.
    CustomExpand::Show(btn_Scratch);
  }
}

void GamePanelScratch::StartUnlockCountdown(int seconds) {
  CustomExpand::Show(text_LockTime);
  // Several paths lead here, such as entering the panel during a rest; stopping the named routine
  // first keeps a single countdown on the label.
  StopRoutine(kUnlockRoutine);
  StartRoutine(LockCountdown(text_LockTime, seconds,
                             [this] {
                               CheckWehtherLock();
                               // The lock's end hides the overlay; a player out of tickets must still
                               // see the ticket offer.
                               CheckWetherNoTickets();
                             }),
               kUnlockRoutine);
}

// With tickets in hand this only clears the flag and leaves the widgets as CheckWehtherLock set
// them. Without tickets it brings up the same overlay and button, with go_FREE in place of
// go_SPEED.
void GamePanelScratch::CheckWetherNoTickets() {
  if (ScratchSaver::ScratchTickets() > 0) {
    isNoTicket = false;
    return;
  }
  isNoTicket = true;
  CustomExpand::Show(go_AddToken);
  CustomExpand::Show(btn_Speed);
  CustomExpand::Hide(go_SPEED);
  CustomExpand::Show(go_FREE);
  if (!isLock) CustomExpand::Show(go_Lock);
  if (text_LockTime) text_LockTime->SetText(Localizations::GetTXT("MoreTicketsTips"));
}

// Tickets are tested before the lock: when both apply, the first ad gives a ticket and a further
// one lifts the rest. clickTime counts these taps until an ad pays out or the panel is entered
// again.
void GamePanelScratch::OnSpeedButtonClick() {
  TavrinManager::Play_ButtonClick();
  if (isNoTicket) {
    ++clickTime;
    TavrinManager::ShowRV([this] { OnTicketAdCallback(); }, clickTime, "scratch get ticket");
  } else if (isLock) {
    ++clickTime;
    TavrinManager::ShowRV([this] { OnLockAdCallback(); }, clickTime, "scratch unlock");
  }
}

void GamePanelScratch::OnTicketAdCallback() {
  clickTime = 0;
  TavrinManager::Instance->Add_Save_ScratchTicket(1);
  const engine::Vec3 from = btn_Scratch ? btn_Scratch->GetNode()->WorldPosition() : engine::Vec3{};
  UIManager::Instance->FlyEffectTo_MenuTarget(from, MenuFlyTarget::ScratchTicket, 1);
  if (isLock) {
    CustomExpand::Show(btn_Speed);
    CustomExpand::Hide(btn_Scratch);
    CustomExpand::Show(go_SPEED);
    CustomExpand::Hide(go_FREE);
  } else {
    CustomExpand::Hide(go_Lock);
    StartGuideHand();
    CustomExpand::Hide(btn_Speed);
    CustomExpand::Show(btn_Scratch);
  }
  isNoTicket = false;
}

void GamePanelScratch::OnLockAdCallback() {
  clickTime = 0;
  // Moves the lock's start 3601 seconds back, far beyond the 60 second rest, so the next
  // CheckWehtherLock at this play total finds no time left.
  TavrinManager::Instance->Ledger().StampLock(SideGame::Scratch,
                                              engine::WallClock::CurrentNow().AddSeconds(-3601));
  CustomExpand::Hide(btn_Speed);
  CustomExpand::Show(btn_Scratch);
  CustomExpand::Hide(go_Lock);
  isLock = false;
  StopRoutine(kUnlockRoutine);
  StartGuideHand();
}

void GamePanelScratch::OnScratchButtonClick() {
  // The lock and the ticket offer cover the card against the finger; the automatic brush must not
  // scratch under them either, or a resting or ticketless card would pay for nothing.
  if (isClearing || !notTouch || isLock || isNoTicket) return;
  StartRoutine(AutoBrush());
}

// Feeds each pair of neighbouring points to StartBrush and SetBrushPos as one stroke; six points
// make five strokes, about a second in all. While isClearing is set those calls return without
// effect, though the handle keeps moving.
engine::Routine GamePanelScratch::AutoBrush() {
  if (btn_Scratch) btn_Scratch->interactable = false;
  TavrinManager::Instance->SetCanChangeGame(false);
  CustomExpand::Show(tran_AutoBrushHandle);
  // Adding to i instead of subtracting from size() keeps an empty list from wrapping around; no
  // points, or a single one, give no stroke.
  for (std::size_t i = 0; i + 1 < AutoBrushPoints.size(); ++i) {
    const engine::Vec3 from = AutoBrushPoints[i]->WorldPosition(), to = AutoBrushPoints[i + 1]->WorldPosition();
    StartBrush(from);
    float progress = 0;
    while (progress < 1) {
      co_await engine::NextFrame{};
      progress += kAutoBrushPerSecond * engine::Time::DeltaTime();
      const engine::Vec3 pos = Lerp(from, to, std::min(progress, 1.0f));
      SetBrushPos(pos);
      if (tran_AutoBrushHandle && tran_AutoBrushPoints) {
        const engine::Vec2 local = tran_AutoBrushPoints->LocalToWorld().Inverse().Apply(pos.XY());
        tran_AutoBrushHandle->SetLocalPosition({local.x, local.y, 0});
      }
    }
  }
  CustomExpand::Hide(tran_AutoBrushHandle);
}

}  // namespace tavrin
