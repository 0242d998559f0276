#pragma once
// The player's folder when none is given (--data-dir): on a Linux desktop "$XDG_DATA_HOME/tavrin",
// else "~/.local/share/tavrin" (the folder players have had from the first release: it must not move);
// everywhere else SDL's per-user folder for the app (Android: the app's internal storage). The folder
// may not exist yet.
#include <filesystem>

namespace engine {

std::filesystem::path DefaultDataFolder();

}  // namespace engine
