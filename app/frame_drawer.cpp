/*
 * Draws the session's scene into the window and derives from it a screenshot, a JSON dump and a
 * layout check. The dump walks the node tree and needs no window; the other two go through Draw.
 * The layout check temporarily changes the live scene: it switches the labels off, takes a
 * screenshot into a scratch file, puts the labels back and reads the pixels in. It then hands
 * these images and the front control to the engine's check.
 */
#include "app/frame_drawer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/render/sdl_canvas.h"
#include "engine/ui/group.h"
#include "engine/ui/layout_check.h"
#include "engine/ui/scene_draw.h"
#include "engine/ui/text_label.h"
#include "game/ui/menu_panel.h"
#include "game/ui/ui_manager.h"

namespace tavrin::app {

namespace {

std::string PanelName(const UIBase* panel) { return panel ? panel->GetNode()->Name() : std::string(); }

// [x, y, width, height] in the screen's pixels, from its top-left corner.
nlohmann::json PixelRect(const engine::Letterbox& mapping, const engine::Rect& design) {
  // Design y grows upwards, so the top edge is y plus height: y 100 with height 40 gives 140,
  // which the mapping turns into pixels from the top. Values are rounded to a tenth, 12.34 to
  // 12.3.
  const engine::Vec2 topLeft = mapping.ToPixels({design.x, design.y + design.height});
  const auto round = [](float v) { return std::round(v * 10) / 10; };
  return {round(topLeft.x), round(topLeft.y), round(design.width * mapping.scale), round(design.height * mapping.scale)};
}

// Walks depth first, a parent before its children. A node that is hidden, about to be destroyed or
// fully transparent through its groups ends the walk there, so its whole subtree is missing from
// the dump. A disabled label still leaves its node in the list, without a text.
void CollectShown(const engine::Node& node, const engine::Letterbox& mapping, nlohmann::json& texts, nlohmann::json& nodes) {
  if (!node.IsShown() || node.IsDestroyRequested() || engine::GroupAlphaInHierarchy(node) <= 0) return;
  const nlohmann::json rect = PixelRect(mapping, node.WorldBounds());
  if (const auto* label = node.GetComponent<engine::TextLabel>(); label && label->IsEnabled()) {
    texts.push_back({{"path", node.Path()}, {"text", label->PlainText()}, {"rect", rect}});
  }
  nodes.push_back({{"path", node.Path()}, {"rect", rect}});
  for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectShown(*node.Child(i), mapping, texts, nodes);
}

}  // namespace

nlohmann::json DumpState(GameSession& session, const engine::Letterbox& mapping) {
  nlohmann::json state;
  state["frame"] = session.FrameCount();
  nlohmann::json popups = nlohmann::json::array();
  if (UIManager* ui = UIManager::Instance) {
    state["gamePanel"] = PanelName(ui->CurrentGamePanel());
    const auto& stack = ui->PopStack();
    // The top pop-up is last in the stack, so it is read backwards: A with B opened over it gives
    // ["B","A"].
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) popups.push_back(PanelName(*it));
  } else {
    // Without a UI manager the keys are still written, with an empty name and an empty list, so a
    // reader finds the same shape.
    state["gamePanel"] = "";
  }
  state["popups"] = popups;
  nlohmann::json texts = nlohmann::json::array();
  nlohmann::json nodes = nlohmann::json::array();
  CollectShown(session.Scene().Root(), mapping, texts, nodes);
  state["texts"] = texts;
  state["nodes"] = nodes;
  return state;
}

bool FrameDrawer::Draw() {
  if (!window_) return false;
  engine::SdlCanvas& canvas = window_->Canvas();
  canvas.BeginFrame();
  engine::DrawScene(session_->Scene(), canvas);
  return canvas.EndFrame();
}

// Draw's false is no failure once there is a window: the canvas already holds this frame, and it
// is saved as it is.
bool FrameDrawer::Screenshot(const std::filesystem::path& file) {
  if (!window_) {
    engine::Log::Error("Screenshot Error : no window to draw in.");
    return false;
  }
  // The frame as the window shows it: drawn from the last one, damaged rects only.
  Draw();
  return window_->SaveScreenshot(file);
}

// Returns one line per distinct finding, none when there is nothing to report. A check that could
// not run also returns a line, so it cannot pass for a good layout.
std::vector<std::string> FrameDrawer::CheckLayout(const std::filesystem::path& scratchFile) {
  if (!window_) return {"no window to draw the frame in"};
  const std::optional<engine::PixelImage> background = DrawWithoutTexts(scratchFile);
  if (!background) return {"the frame could not be read back (see the log)"};
  engine::LayoutCheckInput input;
  input.root = &session_->Scene().Root();
  // Declared outside the branch because the input only points to the image, which must live until
  // the check has run.
  std::optional<engine::PixelImage> withoutBubble;
  UIManager* ui = UIManager::Instance;
  if (ui && !ui->PopStack().empty()) {
    // An open pop-up takes precedence over a guide step, which is looked for only when the stack
    // is empty.
    input.front = ui->PopStack().back()->GetNode();
  } else if (const MenuPanel* menu = ui ? ui->GetMenuPanel() : nullptr; const auto step = menu ? menu->ShownGuideStep() : std::nullopt) {
    input.front = step->mask;
    input.explained = step->explained;
    input.bubble = step->bubble;
    // A second picture with the bubble hidden as well shows what it covers. The scratch file can
    // be used again, as the first picture is already in memory.
    withoutBubble = DrawWithoutTexts(scratchFile, step->bubble);
    if (!withoutBubble) return {"the frame could not be read back (see the log)"};
    input.withoutBubble = &*withoutBubble;
  }
  input.background = &*background;
  input.mapping = window_->Mapping();
  // Measures with the canvas that draws the frame, so the check works with the text sizes of the
  // window itself.
  input.measure = [this](const std::vector<engine::TextRun>& runs, const engine::TextStyle& style, float maxWidth) {
    return window_->Canvas().MeasureText(runs, style, maxWidth);
  };
  std::vector<std::string> lines;
  for (const engine::LayoutFinding& finding : engine::CheckLayout(input)) {
    const std::string line = finding.control + ": " + finding.problem;
    // Findings with the same control and problem give one line, at the place of the first.
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  }
  return lines;
}

// Needs a window, which CheckLayout has made sure of. The scene is put back before the result is
// looked at, so a failed screenshot leaves no label switched off.
std::optional<engine::PixelImage> FrameDrawer::DrawWithoutTexts(const std::filesystem::path& scratchFile,
                                                              engine::Node* hidden) {
  std::vector<engine::TextLabel*> labels;
  session_->Scene().Root().GetComponentsInChildren(labels);
  std::vector<engine::TextLabel*> switched;
  for (engine::TextLabel* label : labels) {
    // Only labels that were on are remembered; switching all of them back on would reveal ones the
    // game had disabled.
    if (label->IsEnabled()) label->SetEnabled(false), switched.push_back(label);
  }
  // A node that is already hidden is left alone, or the restore below would show it.
  engine::Node* hide = hidden && hidden->IsShown() ? hidden : nullptr;
  if (hide) hide->SetShown(false);
  const bool saved = Screenshot(scratchFile);
  if (hide) hide->SetShown(true);
  for (engine::TextLabel* label : switched) label->SetEnabled(true);
  // The canvas now holds a frame without texts and later frames redraw only damaged parts, so the
  // next one must be drawn whole. This comes before the early return because a failed save has
  // changed the canvas too.
  window_->Canvas().Invalidate();
  if (!saved) return std::nullopt;
  std::optional<engine::PixelImage> pixels = engine::LoadImagePixels(scratchFile);
  std::error_code ignored;
  std::filesystem::remove(scratchFile, ignored);
  // Empty when the saved file could not be loaded, which CheckLayout reports like a failed save.
  return pixels;
}

}  // namespace tavrin::app
