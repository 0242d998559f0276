#pragma once
// Opens any screen of the game by its template name, with a representative payload, so that a
// tester or the screen gallery can look at a pop-up without playing up to it:
//   show PopPanel_Cashout            show PopPanel_Exchange token       show GamePanelWheel
#include <string>

namespace tavrin::app {

// Requests the panel from the panel manager (pop-ups queue as any request does; game panels switch
// through the menu's tab). Returns what is wrong, or an empty string.
std::string ShowPanel(const std::string& name, const std::string& variant);

}  // namespace tavrin::app
