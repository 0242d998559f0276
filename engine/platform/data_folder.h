#pragma once
// The player's folder when none is given (--data-dir): the platform's own (platform::UserDataFolder:
// on a Linux desktop "$XDG_DATA_HOME/tavrin", else "~/.local/share/tavrin", the folder players have
// had from the first release, so it must not move; elsewhere SDL's per-user folder for the app), or
// "tavrin-data" in the working folder when the platform has none. The folder may not exist yet.
#include <filesystem>

namespace engine {

std::filesystem::path DefaultDataFolder();

// SDL's per-user folder for the app (Android: the app's internal storage), which SDL makes; empty
// when it has none.
std::filesystem::path SdlUserFolder();

}  // namespace engine
