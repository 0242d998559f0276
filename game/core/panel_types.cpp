/*
 * Gives a game panel's name for its number; a value outside the four enumerators leaves the switch
 * and reads "Unknown".
 */
#include "game/core/panel_types.h"

namespace tavrin {

std::string_view GamePanelTypeName(GamePanelType type) {
  switch (type) {
    case GamePanelType::ScratchPanel: return "ScratchPanel";
    case GamePanelType::DicePanel: return "DicePanel";
    case GamePanelType::SlotsPanel: return "SlotsPanel";
    case GamePanelType::WheelPanel: return "WheelPanel";
  }
  return "Unknown";
}

}  // namespace tavrin
