#pragma once
// The real game of a package-B player, loaded up to the menu, with the lucky-draw screen at hand:
// the stored record read and written as the game does, the screen opened and its spin run to the
// reward pop-up, and controls reached on the scrolling page.
#include <string>

#include "engine/ui/scroll_view.h"
#include "game/luckydraw/ld_main.h"
#include "game/luckydraw/ld_pop.h"
#include "game/core/savers/ld_save.h"
#include "game/ui/menu_panel.h"
#include "reward_popup_fixture.h"

namespace tavrin::test_support {

class LuckyDrawFixture : public RewardPopupFixture {
 protected:
  bool PackB() const override { return true; }

  static LD_Data Record() { return LD_Save::Get_LD_Data(); }
  template <typename Change>
  static void Edit(Change change) {
    LD_Data record = LD_Save::Get_LD_Data();
    change(record);
    LD_Save::Save_LD_Data(record);
  }
  engine::DateTime Now() const { return engine::WallClock::CurrentNow(); }

  LD_Main* Open() {
    UIBase* panel = Show(PopPanelType::LD_Main, {});
    return dynamic_cast<LD_Main*>(panel);
  }
  int LogCount(const std::string& part) const {
    int count = 0;
    for (const engine::LogLine& line : log->Lines()) count += line.text.find(part) != std::string::npos;
    return count;
  }

  LD_Pop* Pop() const { return dynamic_cast<LD_Pop*>(TopPopup()); }

  // Taps the spin button and runs the game until the turn has ended and the reward pop-up is up.
  LD_Pop* Spin(LD_Main* main) {
    if (!TapControl(main, "btn_start")) return nullptr;
    Seconds(3);
    return Pop();
  }
  // Claims the reward pop-up on top and lets it leave.
  bool Claim() {
    LD_Pop* pop = Pop();
    if (!pop) {
      ADD_FAILURE() << "no reward pop-up on top";
      return false;
    }
    const bool tapped = TapControl(pop, "btn_claim");
    Seconds(0.5f);
    return tapped;
  }

  // The control `name` of row `row` of the list under `list`.
  static engine::Node* RowControl(const LD_Main* main, const std::string& list, int row, const std::string& name) {
    engine::Node* parent = Control(main, list);
    engine::Node* rowNode = parent ? parent->Find("row_" + std::to_string(row)) : nullptr;
    engine::Node* node = rowNode ? (rowNode->Name() == name ? rowNode : rowNode->FindInDescendants(name)) : nullptr;
    if (!node) ADD_FAILURE() << "no " << name << " in row " << row << " of " << list;
    return node;
  }
  static bool RowInteractable(const LD_Main* main, const std::string& list, int row) {
    engine::Node* node = RowControl(main, list, row, "btn_exchange");
    const auto* button = node ? node->GetComponent<engine::Button>() : nullptr;
    return button && button->IsInteractable();
  }

  // Scrolls the page until `node` can take a tap, then taps it as a finger would; false when no
  // scroll position reaches it (hidden, covered or not interactable).
  bool TapOnPage(engine::Node* node) {
    if (!node) return false;
    auto* scroll = Find("scrollRect")->GetComponent<engine::ScrollView>();
    for (float y = 1; y >= -0.01f; y -= 0.05f) {
      scroll->StopMovement();
      scroll->SetNormalizedPosition({0, y});
      Frames(1);
      if (node->IsShownInHierarchy() && session->Input().IsReachable(*node)) {
        session->Input().Tap(node->WorldBounds().Center());
        Frames(1);
        return true;
      }
    }
    return false;
  }
};

}  // namespace tavrin::test_support
