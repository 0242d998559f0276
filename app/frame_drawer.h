#pragma once
// What a run shows of its frame: drawn into its window (or the offscreen surface of a headless run
// that takes screenshots), saved as a screenshot, checked for its layout, and written out as a
// script's "dump".
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/image_file.h"
#include "engine/render/letterbox.h"
#include "engine/render/window.h"
#include "game/game_session.h"

namespace tavrin::app {

// What a script's "dump" writes: the game panel, the pop-ups from the top, the shown texts and
// every shown node, each with its rect in `mapping`'s pixels.
nlohmann::json DumpState(GameSession& session, const engine::Letterbox& mapping);

class FrameDrawer {
 public:
  // The session is held by its owner's pointer: a script's restart replaces it.
  // `screen`: the pixels a dump gives rects in while there is no window to draw in.
  FrameDrawer(const std::unique_ptr<GameSession>& session, engine::Window* window, engine::Letterbox screen)
      : session_(session), window_(window), screen_(screen) {}
  // False when the frame is the last one again: nothing was drawn and there is nothing to present.
  bool Draw();
  bool Screenshot(const std::filesystem::path& file);
  // The screen's pixels: the window's, or the screen's given at construction.
  engine::Letterbox Mapping() const { return window_ ? window_->Mapping() : screen_; }
  // The layout check of the frame as it stands, in front the top pop-up if one is open, else a
  // guide step if one is shown.
  std::vector<std::string> CheckLayout(const std::filesystem::path& scratchFile);

 private:
  // What lies behind the texts: the frame drawn with every label switched off (and `hidden`, if
  // given, out of sight), read back.
  std::optional<engine::PixelImage> DrawWithoutTexts(const std::filesystem::path& scratchFile,
                                                     engine::Node* hidden = nullptr);

  const std::unique_ptr<GameSession>& session_;
  engine::Window* window_;
  engine::Letterbox screen_;
};

}  // namespace tavrin::app
