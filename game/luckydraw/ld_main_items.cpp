/*
 * Turns configuration values and live counts into what the lucky-draw rows show, and passes taps
 * back to the callbacks that LD_Main hands over. OnCreate looks up the widgets, Init stores the
 * callbacks and paints the row, and later refreshes reread the count through the stored counter
 * without another Init. A widget pointer may be null, so every use is guarded and a missing widget
 * costs only its own part of the display. The task rows decide nothing about payment: hasGet is
 * what Init was given or what the claim callback last returned.
 */
#include "game/luckydraw/ld_main_items.h"

#include <cmath>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "game/core/custom_expand.h"
#include "game/luckydraw/ld_main.h"
#include "game/luckydraw/ld_utils.h"
#include "game/services/localizations.h"
#include "game/ui/panel_binding.h"

namespace tavrin {

void LD_Main_DialItem::OnCreate() {
  img_icon = GetNode()->GetComponentInChildren<engine::Image>();
  text_desreward = GetNode()->GetComponentInChildren<engine::TextLabel>();
}

void LD_Main_DialItem::Init(engine::SpritePtr icon, const std::string& des) {
  if (img_icon) img_icon->sprite = std::move(icon);
  if (text_desreward) text_desreward->SetText(des);
}

// std::remainder folds the summed angle into -180..180, so full turns of the dial drop out. With
// the cell at 45, a dial at 350 gives 395, folded to 35, and the label stays at 0; a dial at 100
// gives 145 and the label turns to 180. Exactly 90 either way counts as upright.
void LD_Main_DialItem::KeepLabelUpright(float dialDegrees) {
  if (!text_desreward) return;
  // The label's reading direction points leftwards when the cell's turn on screen lies past a
  // quarter turn either way.
  const float turn = std::remainder(dialDegrees + GetNode()->rect.rotation, 360.0f);
  text_desreward->GetNode()->rect.rotation = std::abs(turn) > 90.0f ? 180.0f : 0.0f;
}

void LD_Main_PrizeItem::OnCreate() {
  PanelBinding bind(*GetNode(), "LD_Main_PrizeItem");
  img_icon = bind.Get<engine::Image>("img_icon");
  text_des = bind.Get<engine::TextLabel>("text_des");
  text_num = bind.Get<engine::TextLabel>("text_num");
  slider_progress = bind.Get<engine::Slider>("slider_progress");
  btn_exchange = bind.Get<engine::Button>("btn_exchange");
  text_exchange = bind.Get<engine::TextLabel>("text_exchange");
}

void LD_Main_PrizeItem::Init(engine::SpritePtr icon, const std::string& des, int need, const std::string& btnDes,
                             std::function<void()> btnClickEvent, std::function<int()> counter) {
  if (img_icon) img_icon->sprite = std::move(icon);
  if (text_des) text_des->SetText(des);
  if (text_exchange) text_exchange->SetText(btnDes);
  needNum = need;
  updateFunction = std::move(counter);
  // Must run before the button is set below, which reads the slider value written here, and after
  // needNum and updateFunction are stored, which it reads.
  UpdateNum();
  if (btn_exchange) {
    btn_exchange->interactable = slider_progress && slider_progress->Value() == 1.0f;
    // Init runs again on rows that already exist, so the old handler goes first; otherwise one tap
    // would run several.
    btn_exchange->RemoveAllListeners();
    btn_exchange->AddListener(std::move(btnClickEvent));
  }
}

// Counts are in tenths of a piece: a count of 79 against a need of 100 shows "7.9/10" and sets the
// bar to 0.79. A need of 0 or less leaves the bar at 0 instead of dividing by it. The button is
// not touched here; only Init sets it.
void LD_Main_PrizeItem::UpdateNum() {
  const int n = updateFunction ? updateFunction() : 0;
  if (text_num) text_num->SetText(LD_Utils::Get_LD_PhoneDebris_ShowStr(n) + "/" + std::to_string(needNum / 10));
  if (slider_progress) {
    slider_progress->SetValueWithoutNotify(needNum > 0 ? static_cast<float>(n) / static_cast<float>(needNum) : 0.0f);
  }
}

void LD_Main_TaskItemBase::OnCreate() {
  {
    PanelBinding bind(*GetNode(), "LD_Main task row");
    text_des = bind.Get<engine::TextLabel>("text_des");
    text_reward = bind.Get<engine::TextLabel>("text_reward");
    text_btn = bind.Get<engine::TextLabel>("text_btn");
    btn_exchange = bind.Get<engine::Button>("btn_exchange");
    // The image sits on the button's own node, hence the same name as the line above.
    img_btn = bind.Get<engine::Image>("btn_exchange");
  }
  // Added once at creation, so a repeated Init cannot pile up handlers. The virtual call picks the
  // behaviour of the concrete row.
  if (btn_exchange) btn_exchange->AddListener([this] { OnButtonClick(); });
}

// Reads des and needNum, so Init has to store both first. With a need of 10, a count of 3 adds
// "(3/10)" and a count of 10 shows the plain text.
void LD_Main_TaskItemBase::ShowDescription(int count) {
  if (!text_des) return;
  text_des->SetText(count < needNum ? des + "(" + std::to_string(count) + "/" + std::to_string(needNum) + ")" : des);
}

void LD_Main_TaskItemBase::SetButtonLook(bool done, const std::string& caption) {
  if (img_btn) img_btn->sprite = done ? sp_hasget : sp_noget;
  if (text_btn) text_btn->SetText(caption);
}

void LD_Main_MoreTimesItem::Init(const std::string& rowDes, const std::string& rewardDes, int currentNum, int need,
                                 std::function<bool(bool)> btnClickExchangeEvent,
                                 std::function<int()> updateBtnStateFunction, bool claimed, bool watchAd) {
  needNum = need;
  hasGet = claimed;
  des = rowDes;
  btnClickExchangeFunction = std::move(btnClickExchangeEvent);
  updateFunction = std::move(updateBtnStateFunction);
  isWatchAd = watchAd;
  // The sprites must be in place before SetButtonLook picks one of them; without a live LD_Main
  // the row keeps those it had.
  if (LD_Main* main = LD_Main::Instance) {
    sp_noget = main->sp_taskNoGet;
    sp_hasget = main->sp_taskHasGet;
  }
  CustomExpand::SetShown(text_btn, !hasGet);
  ShowDescription(currentNum);
  if (text_reward) text_reward->SetText(rewardDes);
  if (isWatchAd) {
    SetButtonLook(currentNum >= needNum, Localizations::GetTXT("Watch"));
  } else {
    SetButtonLook(hasGet, Localizations::GetTXT("Get"));
    if (btn_exchange) btn_exchange->interactable = !hasGet && currentNum >= needNum;
  }
}

void LD_Main_MoreTimesItem::UpdateTaskState() {
  const int count = updateFunction ? updateFunction() : 0;
  ShowDescription(count);
  // An ad row follows the count alone: with a need of 3, a count of 2 keeps the button open, while
  // 3 closes it, switches to the done sprite and clears the caption.
  if (isWatchAd) {
    canWatch1 = count < needNum;
    SetButtonLook(!canWatch1, canWatch1 ? Localizations::GetTXT("Watch") : "");
    if (btn_exchange) btn_exchange->interactable = canWatch1;
  } else if (btn_exchange) {
    btn_exchange->interactable = count >= needNum && !hasGet;
  }
  needNotice = !hasGet && count >= needNum;
}

void LD_Main_MoreTimesItem::OnButtonClick() {
  if (isWatchAd) {
    // The claim waits for the ad's callback; the tap itself pays nothing.
    LD_Main::ShowRewardVideo([this] { OnAdCallback(); });
    return;
  }
  if (btnClickExchangeFunction) hasGet = btnClickExchangeFunction(hasGet);
  SetButtonLook(hasGet, "");
  if (btn_exchange) btn_exchange->interactable = !hasGet;
}

void LD_Main_MoreTimesItem::OnAdCallback() {
  // The claim checks the day's count itself, so an ad answered after the count filled pays nothing.
  if (canWatch1 && btnClickExchangeFunction) hasGet = btnClickExchangeFunction(hasGet);
}

void LD_Main_MoreDebrisItem::Init(const std::string& rowDes, const std::string& rewardDes, int need,
                                  std::function<bool(bool)> btnClickExchangeEvent,
                                  std::function<int()> updateBtnStateFunction, bool claimed) {
  needNum = need;
  hasGet = claimed;
  des = rowDes;
  btnClickExchangeFunction = std::move(btnClickExchangeEvent);
  updateFunction = std::move(updateBtnStateFunction);
  if (LD_Main* main = LD_Main::Instance) {
    sp_noget = main->sp_taskNoGet;
    sp_hasget = main->sp_taskHasGet;
  }
  CustomExpand::SetShown(text_btn, !hasGet);
  const int count = updateFunction ? updateFunction() : 0;
  SetButtonLook(hasGet, Localizations::GetTXT("Get"));
  ShowDescription(count);
  if (text_reward) text_reward->SetText(rewardDes);
  // The claimed mark is not weighed here, so a claimed row with enough count stays tappable; the
  // claim set in InitMoreDebrisList then returns true without paying again.
  if (btn_exchange) btn_exchange->interactable = count >= needNum;
}

void LD_Main_MoreDebrisItem::UpdateTaskState() {
  const int count = updateFunction ? updateFunction() : 0;
  ShowDescription(count);
  if (btn_exchange) btn_exchange->interactable = count >= needNum;
  // Set only while a reward is waiting: the count is reached and the row is unclaimed.
  needNotice = !hasGet && count >= needNum;
}

void LD_Main_MoreDebrisItem::OnButtonClick() {
  if (btnClickExchangeFunction) hasGet = btnClickExchangeFunction(hasGet);
  if (img_btn) img_btn->sprite = hasGet ? sp_hasget : sp_noget;
  CustomExpand::SetShown(text_btn, !hasGet);
}

void LD_Main_SignItem::OnCreate() {
  PanelBinding bind(*GetNode(), "LD_Main_SignItem");
  img_icon = bind.Get<engine::Image>("img_icon");
  // The background is the image on the row's own node, not a named child.
  img_bg = GetNode()->GetComponent<engine::Image>();
  text_day = bind.Get<engine::TextLabel>("text_day");
  text_rewardDes = bind.Get<engine::TextLabel>("text_rewardDes");
}

// Called again whenever the sign state is repainted, so it sets the icon's visibility both ways
// rather than only hiding it on signed days.
void LD_Main_SignItem::Init(engine::SpritePtr icon, const std::string& day, const std::string& rewardDes,
                            bool hasSign) {
  if (img_icon) {
    img_icon->sprite = std::move(icon);
    img_icon->GetNode()->SetShown(!hasSign);
  }
  if (text_day) text_day->SetText(day);
  if (text_rewardDes) text_rewardDes->SetText(rewardDes);
  if (img_bg && LD_Main::Instance) img_bg->sprite = hasSign ? LD_Main::Instance->sp_sign_bg : LD_Main::Instance->sp_unsign_bg;
}

}  // namespace tavrin
