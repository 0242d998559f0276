/*
 * Sets up the lucky-draw screen and runs its life from creation to closing. The constructor fixes
 * the dial's cells, OnCreate binds the template's nodes and loads the sprites, and each entry then
 * fills the sections through InitView before the entrance animation plays. OnShow brings the
 * visible state in line with the stored record, and the notice flags held by the rows and the sign
 * list feed showRed, which closing uses to decide what to tell the menu. Rewards and ads pass
 * through two static helpers.
 */
#include "game/luckydraw/ld_main.h"

#include <chrono>

#include "engine/platform/log.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_label.h"
#include "game/core/custom_expand.h"
#include "game/core/tavrin_manager.h"
#include "game/luckydraw/ld_dial_rules.h"
#include "game/luckydraw/ld_utils.h"
#include "game/luckydraw/ld_entrance.h"
#include "game/core/savers/ld_save.h"
#include "game/services/localizations.h"
#include "game/ui/menu_panel.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

// Seeded from the game's wall clock, so a run on a set clock draws the same dial every time.
std::uint32_t ClockSeed() {
  const engine::DateTime now = engine::WallClock::CurrentNow();
  // Whole seconds since the start of 2000, so two panels made within the same second get the same
  // seed.
  return static_cast<std::uint32_t>(now.SecondsSince(engine::DateTime::FromCivil(2000, 1, 1)));
}

}  // namespace

LD_Main::LD_Main(engine::Curve scale, engine::Curve alpha)
    : scaleCurve(std::move(scale)), alphaCurve(std::move(alpha)), random(ClockSeed()) {
  // The build consumes numbers from the generator that later draws the spins, so adding or
  // removing a draw in it also changes the spin results for a given seed.
  dial_configs = LD_BuildDialConfigs(random);
  prize_configs = {{LD_PrizeType::Phone, "Samsung Galaxy S20", MAX_PHONEDEBRIS}};
}

LD_Main::~LD_Main() {
  // Cleared only if it still points here, so destroying an old panel does not unhook a newer one
  // that has registered itself.
  if (Instance == this) Instance = nullptr;
}

std::string LD_Main::TicketAdd(int add) { return Localizations::GetTXT("Ticket") + " +" + std::to_string(add); }
// `add` is in tenths of a piece, as the rows pay it: the row shows what the claim gives ("+0.1").
std::string LD_Main::PuzzleAdd(int add) {
  return Localizations::GetTXT("Puzzle") + " +" + LD_Utils::Get_LD_PhoneDebris_ShowStr(add);
}

void LD_Main::OnCreate() {
  UIBase::OnCreate();
  Instance = this;
  {
    PanelBinding bind(*GetNode(), "LD_Main");
    scrollRect = bind.Get<engine::ScrollView>("scrollRect");
    parent = bind.Node("parent");
    btn_back = bind.Get<engine::Button>("btn_back");
    luckySpin = bind.Node("luckySpin");
    rect_wheel = bind.Node("rect_wheel");
    btn_start = bind.Get<engine::Button>("btn_start");
    text_ticketNum = bind.Get<engine::TextLabel>("text_ticketNum");
    go_adicon = bind.Node("go_adicon");
    tran_PrizeList = bind.Node("tran_PrizeList");
    tran_TaskList = bind.Node("tran_TaskList");
    tran_DebrisList = bind.Node("tran_DebrisList");
    tran_SignDayList = bind.Node("tran_SignDayList");
    btn_signin = bind.Get<engine::Button>("btn_signin");
  }
  // InitLuckySpin fills the cells only if exactly eight are found here; otherwise it logs an error
  // and leaves them as they are.
  if (rect_wheel) rect_wheel->GetComponentsInChildren(list_part1Items);
  if (btn_back) btn_back->AddListener([this] { CloseLD(); });
  MainAtlas = engine::SpriteAtlas::Load("LuckyDraw/LD_SpriteAtlas/LD_Main");
  // A missing atlas or sprite is logged and yields null, and creation carries on with the
  // remaining sprites.
  const auto sprite = [this](const char* name) {
    engine::SpritePtr found = MainAtlas ? MainAtlas->GetSprite(name) : nullptr;
    if (!found) engine::Log::Error(std::string("LD_Main Error : sprite ") + name + " is not in the LD_Main atlas.");
    return found;
  };
  sp_phoneDebris_target = sprite("LD_Sprite_Main_Phone_SAMSUNGDebris");
  sp_cash = sprite("LD_Sprite_Main_Cash");
  sp_gold = sprite("LD_Sprite_Main_Gold");
  sp_ticket = sprite("LD_Sprite_Main_Ticket");
  sp_taskNoGet = sprite("LD_Sprite_Main_Exchange");
  sp_taskHasGet = sprite("LD_Sprite_Main_TaskOver");
  sp_sign_bg = sprite("LD_Sprite_Main_SignDayBG");
  sp_unsign_bg = sprite("LD_Sprite_Main_UnSignDayBG");
  InitConfigs();
}

engine::Routine LD_Main::OnEnter() {
  // The sections are filled before the animation starts, so the panel does not grow in empty; the
  // back button is shown only after the entrance has ended.
  InitView();
  co_await StartRoutine(LD_CurveEntrance(GetNode(), canvasGroup, &scaleCurve, &alphaCurve));
  CustomExpand::Show(btn_back);
}

engine::Routine LD_Main::OnExit() { co_await StartRoutine(LD_QuickExit(canvasGroup)); }

void LD_Main::InitView() {
  InitLuckySpin();
  InitMyPrizeList();
  InitDailyTaskList();
  InitMoreDebrisList();
  InitSignList();
  StartRoutine(WaitRebuildList(), "WaitRebuildList");
  // Must come after the Init calls, since it walks the row lists they fill.
  OnShow();
}

engine::Routine LD_Main::WaitRebuildList() {
  // Rows are placed as they are built; the page only has to start at its top once they exist.
  co_await engine::NextFrame{};
  if (scrollRect) {
    // Movement is stopped first so that a scroll left over from before does not carry the page
    // away from the top again.
    scrollRect->StopMovement();
    scrollRect->SetNormalizedPosition({1, 1});
  }
}

void LD_Main::OnShow() {
  UpdateTicketNum();
  for (LD_Main_PrizeItem* item : list_part2Items) item->UpdateNum();
  for (LD_Main_MoreTimesItem* item : list_part3Items) item->UpdateTaskState();
  for (LD_Main_MoreDebrisItem* item : list_part4Items) item->UpdateTaskState();
  UpdateSignState();
  UpdateSignButtonState();
}

bool LD_Main::showRed() {
  // Reports the first flagged row and stops there. The scan begins at index 1, and an empty list
  // simply gives false.
  const auto firstNotice = [](const auto& rows) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
      if (!rows[i]->needNotice) continue;
      engine::Log::Info("True..." + std::to_string(i));
      return true;
    }
    return false;
  };
  // Evaluated left to right with short-circuiting, so at most one row is logged per call, and the
  // sign flag counts only when neither list has a notice.
  return firstNotice(list_part3Items) || firstNotice(list_part4Items) || signNotice;
}

void LD_Main::CloseLD() {
  TavrinManager::Play_ButtonClick();
  MenuPanel* menu = UIManager::Instance->menuPanel;
  // With a ticket left or something to collect the menu gets false; WaitRoateEnd passes true after
  // a spin that leaves no tickets or no notice. This runs before the close is requested, while the
  // rows showRed reads are still there.
  if (menu && (LD_Save::Get_LD_Data().Ticket > 0 || showRed())) menu->StopBigPrizeShake(false);
  UIManager::Instance->ClosePopPanelAsync(PopPanelType::LD_Main);
}

void LD_Main::RequestReward(LD_Pop_Data reward) {
  // Offers the reward in one step. The dial does not come through here: it holds its prize when
  // the spin starts and presents it once the wheel has stopped.
  if (TavrinManager::Instance) TavrinManager::Instance->OfferReward(PendingReward::LuckyDraw(reward));
}

void LD_Main::ShowRewardVideo(std::function<void()> callback, const std::string&) {
  // The callback may arrive late, so it has to check the state it relies on, as OnAdCallback does
  // with isRotating.
  TavrinManager::ShowRV(std::move(callback), 1, "start phone");
}

}  // namespace tavrin
