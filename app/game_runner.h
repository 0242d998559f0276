#pragma once
#include "app/options.h"

namespace tavrin::app {

// Runs the game: a window (or headless), the frame loop, an optional script; returns the exit code.
int RunGame(const GameOptions& options, const char* argv0);

}  // namespace tavrin::app
