/*
 * Shows a base amount, lets a rewarded ad set the multiplier strip turning, and credits the
 * multiplied result. The multiplier arrives with the payload, so the spin acts out a result that
 * is already fixed. The ad callback marks the stored claim as earned before the strip moves, and a
 * panel that opens on such a claim goes straight on to the spin. Spinning and closing both credit
 * through Pay, which refuses a claim that is already settled. Exit runs last: it ends a claim
 * still open and then lets a due gift and the phone panel follow.
 */
#include "game/games/dice/pop_panel_dice_reward.h"

#include <algorithm>
#include <any>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/platform/log.h"
#include "engine/time/frame_time.h"
#include "game/core/custom_expand.h"
#include "game/core/marquee_cells.h"
#include "game/core/reward_amount.h"
#include "game/core/reward_type_names.h"
#include "game/core/tavrin_manager.h"
#include "game/core/utils.h"
#include "game/services/audio_manager.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

constexpr float kStripStart = 0.08f;
constexpr float kStripEnd = -3;  // three full turns from the start
// Upper bound on the fixed steps one spin may take. With a step of 0.02 s and m_speed 3 the strip
// moves 0.06 a step and reaches -3 after about 50, so the bound matters when the step is tiny or
// zero: the loop still ends and the payment follows.
constexpr int kMaxSpinSteps = 300;

}  // namespace

float PopPanel_DiceReward::MarqueeTarget(float multiple, float fallback) {
  for (const MarqueeCell& cell : kMarqueeCells) {
    // Exact float comparison: the multiple has to be the same float value as in the table, and a
    // nearly equal one ends in the fallback.
    if (cell.multiple == multiple) return cell.offset;
  }
  return fallback;
}

void PopPanel_DiceReward::OnCreate() {
  UIBase::OnCreate();
  {
    PanelBinding bind(*GetNode(), "PopPanel_DiceReward");
    panel_Gold = bind.Node("panel_Gold");
    rewardIcon_gold = bind.Get<engine::Image>("rewardIcon_gold");
    rewardNum_gold = bind.Get<engine::TextLabel>("rewardNum_gold");
    panel_Cash = bind.Node("panel_Cash");
    rewardNum_cash = bind.Get<engine::TextLabel>("rewardNum_cash");
    go_des2 = bind.Node("go_des2");
    img_currentSelect = bind.Get<engine::Image>("img_currentSelect");
    Multiples = bind.Get<engine::Image>("Multiples");
    btn_Close = bind.Get<engine::Button>("btn_Close");
    btn_Spin = bind.Get<engine::Button>("btn_Spin");
    btn_GiveUp = bind.Get<engine::Button>("btn_GiveUp");
  }
  CustomExpand::SetShown(go_des2, TavrinManager::Instance->Get_Save_PackB());
  if (btn_Spin) btn_Spin->AddListener([this] { OnSpinButtonClick(); });
  if (btn_Close) btn_Close->AddListener([this] { OnCloseButtonClick(); });
  if (btn_GiveUp) btn_GiveUp->AddListener([this] { OnCloseButtonClick(); });
}

engine::Routine PopPanel_DiceReward::OnEnter() {
  // The pointer form of any_cast gives null instead of throwing when data is empty or holds
  // another type; the panel then opens as cash of 0 with multiplier 1.
  if (const auto* payload = std::any_cast<PopRewardPanelData>(&data)) {
    _rewardType = payload->_rewardType;
    _rewardNum = payload->_rewardNum;
    _rewardMutiple = payload->_rewardMutiple;
  } else {
    engine::Log::Error("Show PopPanel_DiceReward Error : data is not a PopRewardPanelData.");
    _rewardType = PopRewardPanel_RewardType::Cash;
    _rewardNum = 0;
    _rewardMutiple = 1;
  }
  clickTime = 0;
  claim.Open(StatePopUp::DiceRewardPanel, static_cast<int>(_rewardType), _rewardNum);
  m_offset = 0;
  if (Multiples) Multiples->material.textureOffset = {kStripStart, 0};
  // The old target is the fallback, so a multiple missing from the strip stops the spin where the
  // previous showing did, or at 0 on the first.
  target = MarqueeTarget(_rewardMutiple, target);

  // Any type other than Cash is shown on the gold panel, ExtraGold included.
  const bool cash = _rewardType == PopRewardPanel_RewardType::Cash;
  CustomExpand::SetShown(panel_Cash, cash);
  CustomExpand::SetShown(panel_Gold, !cash);
  // The caption names the currency on show.
  if (go_des2) {
    CustomExpand::SetShown(go_des2->Find("des_cash"), cash);
    CustomExpand::SetShown(go_des2->Find("des_gold"), !cash);
  }
  // Both ways out start hidden and one returns by type: giving up cash after 1 second, closing on
  // gold after 2. The delay routines are started without co_await, so they run beside the fade-in
  // instead of holding it up.
  CustomExpand::Hide(btn_Close);
  CustomExpand::Hide(btn_GiveUp);
  if (cash) {
    if (rewardNum_cash) {
      rewardNum_cash->SetText((TavrinManager::Instance->Get_Save_PackB() ? "$" : "") +
                              Utils::Get_CashShowText(_rewardNum));
    }
    StartRoutine(DelayShowGiveUp(), "DelayShowGiveUp");
  } else {
    if (rewardNum_gold) rewardNum_gold->SetText(std::to_string(_rewardNum));
    StartRoutine(DelayShowClose(), "DelayShowClose");
  }
  currentSelectFalshAnim = CustomExpand::Flash(img_currentSelect, 0.3f);
  co_await StartRoutine(PopFadeIn(nullptr));
  // A tap on spin switches the button off, so a panel shown again has to turn it back on here.
  if (btn_Spin) btn_Spin->interactable = true;
  // The last run was killed while the strip turned: the ad is watched, so the spin goes on at once.
  const std::optional<PendingReward> stored = claim.Stored();
  if (stored && stored->stage == RewardStage::SpinEarned) {
    if (btn_Spin) btn_Spin->interactable = false;
    OnSpinAdCallback();
  }
}

engine::Routine PopPanel_DiceReward::DelayShowClose() {
  co_await engine::WaitSeconds{2};
  CustomExpand::Show(btn_Close);
}

engine::Routine PopPanel_DiceReward::DelayShowGiveUp() {
  co_await engine::WaitSeconds{1};
  CustomExpand::Show(btn_GiveUp);
}

void PopPanel_DiceReward::OnSpinButtonClick() {
  if (btn_Spin) btn_Spin->interactable = false;
  TavrinManager::Play_ButtonClick();
  if (isSpining) return;
  ++clickTime;
  TavrinManager::ShowRV([this] { OnSpinAdCallback(); }, clickTime, "dice reward ad :" + RewardTypeName(_rewardType));
}

void PopPanel_DiceReward::OnSpinAdCallback() {
  clickTime = 0;
  if (isSpining || claim.Settled()) return;
  // Stored before the strip moves, so that a restart finds the spin earned and OnEnter resumes it
  // without another ad. On that resumed path the same stage is written again.
  if (std::optional<PendingReward> earned = claim.Stored()) {
    earned->stage = RewardStage::SpinEarned;
    claim.Advance(*earned);
  }
  // The flash can be cut at any point of its cycle; resetting to white keeps the frame from
  // staying at whatever colour the tween left.
  currentSelectFalshAnim.Kill();
  if (img_currentSelect) img_currentSelect->color = {1, 1, 1, 1};
  isSpining = true;
  StartRoutine(SpinStart(), "SpinStart");
}

engine::Routine PopPanel_DiceReward::SpinStart() {
  engine::AudioSource* sound =
      AudioManager::Instance ? AudioManager::Instance->PlayOneShot(PlayAudioType::SpinSlots) : nullptr;
  const auto clip = sound ? sound->Clip() : nullptr;
  // The strip moves by the fixed step, not by the frame's time: it advances by every fixed step
  // that passed since it last moved (several in one slow frame), so three turns take about a second
  // at any frame rate.
  std::int64_t movedAt = engine::Time::FixedStepCount() - 1;
  for (int steps = kMaxSpinSteps; steps > 0 && Multiples;) {
    const std::int64_t now = engine::Time::FixedStepCount();
    // At least 1, so a pass within the same fixed step still moves; at most the steps left, so the
    // budget stops at zero. The loop condition keeps steps at 1 or more, as clamp needs. Four
    // steps passed in a slow frame give 4, and 3 * 0.02 * 4 moves the strip by 0.24.
    const int due = static_cast<int>(std::clamp<std::int64_t>(now - movedAt, 1, steps));
    movedAt = now;
    steps -= due;
    m_offset -= m_speed * engine::Time::FixedDeltaTime() * static_cast<float>(due);
    Multiples->material.textureOffset = {m_offset, 0};
    // The stop is not computed from the distance travelled: past the end the strip jumps to the
    // offset of the drawn multiplier.
    if (m_offset <= kStripEnd) {
      Multiples->material.textureOffset = {target, 0};
      break;
    }
    co_await engine::NextFixedStep{};
  }
  // A one-shot source goes back to the pool when its clip ends; stop it only while it still plays ours.
  if (sound && sound->Clip() == clip) sound->Stop();
  co_await engine::WaitSeconds{0.5f * engine::Time::TimeScale()};
  // Both factors come from the payload, not from where the strip stopped, so the amount is the
  // same when Multiples is null and the loop was skipped.
  const int amount = MultipliedAmount(_rewardNum, _rewardMutiple);
  if (_rewardType == PopRewardPanel_RewardType::Cash) {
    Pay(MenuFlyTarget::Cash, amount);
  } else if (_rewardType == PopRewardPanel_RewardType::Gold) {
    Pay(MenuFlyTarget::Gold, amount);
  }
  UIManager::Instance->ClosePopPanelAsync(PopPanelType::DiceRewardPanel);
  // Released after the close is requested; until then OnCloseCallback returns early, so a close ad
  // answered during the spin cannot pay the base amount instead.
  isSpining = false;
}

void PopPanel_DiceReward::Pay(MenuFlyTarget flyTarget, int amount) {
  if (claim.Settled()) return;
  TavrinManager& manager = *TavrinManager::Instance;
  if (flyTarget == MenuFlyTarget::Cash) {
    manager.Add_Save_Cash(amount);
  } else {
    manager.Add_Save_Gold(amount);
  }
  // From here on Pay and OnSpinAdCallback refuse this claim, so it has to be settled in the same
  // call that credits the balance.
  claim.Settle(RewardEnd::Credited);
  // Cash flies from the gold icon's position too; without the icon the flight starts at the zero
  // vector.
  const engine::Vec3 from = rewardIcon_gold ? rewardIcon_gold->GetNode()->WorldPosition() : engine::Vec3{};
  UIManager::Instance->FlyEffectTo_MenuTarget(from, flyTarget, amount);
}

void PopPanel_DiceReward::OnCloseButtonClick() {
  TavrinManager::Play_ButtonClick();
  TavrinManager::ShowIV([this] { OnCloseCallback(); }, "dice marquee giveup, type:" + RewardTypeName(_rewardType));
}

void PopPanel_DiceReward::OnCloseCallback() {
  if (isSpining) return;
  // Gold keeps its base amount whatever the multiple: 500 on show pays 500. Cash skips this branch
  // and its claim ends unpaid below.
  if (_rewardType == PopRewardPanel_RewardType::Gold || _rewardType == PopRewardPanel_RewardType::ExtraGold) {
    Pay(MenuFlyTarget::Gold, _rewardNum);
  }
  claim.Settle();
  UIManager::Instance->ClosePopPanelAsync(PopPanelType::DiceRewardPanel);
}

engine::Routine PopPanel_DiceReward::OnExit() {
  co_await StartRoutine(PopFadeOut(nullptr));
  // Closing without a spin leaves the flash running, so it is stopped here as well.
  currentSelectFalshAnim.Kill();
  // Closed some other way (the ad layer gives up after failed ads): the reward is gone.
  claim.Settle();
  TavrinManager& manager = *TavrinManager::Instance;
  // Asked after the fade-out, so an extra reward that is due follows this pop-up instead of
  // covering it.
  if (manager.TakeGift()) {
    manager.Show_DiceOrExtraReward(PopRewardPanel_RewardType::Extra);
  }
  manager.ShowPhonePanel();
}

}  // namespace tavrin
