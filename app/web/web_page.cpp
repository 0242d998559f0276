#include "app/web/web_page.h"

#include <emscripten.h>

#include "engine/platform/prefs_store.h"
#include "engine/render/letterbox.h"
#include "engine/render/screen.h"
#include "engine/scene/node.h"
#include "engine/scene/node_query.h"
#include "engine/scene/scene.h"

namespace tavrin::app {

void PublishDump(const nlohmann::json& state) {
  const std::string text = state.dump();
  EM_ASM({ tavrinPage.publish("dump", JSON.parse(UTF8ToString($0))); }, text.c_str());
}

void PublishScriptEnd(bool ok, const std::string& failure) {
  const std::string text = nlohmann::json{{"ok", ok}, {"failure", failure}}.dump();
  EM_ASM({ tavrinPage.publish("script", JSON.parse(UTF8ToString($0))); }, text.c_str());
}

void PublishFrameCount(std::int64_t frames) { EM_ASM({ tavrin.frames = $0; }, static_cast<double>(frames)); }

void PublishFirstFrame() {
  EM_ASM({ tavrinPage.firstFrame(); });
}

}  // namespace tavrin::app

// Every stored key and value as a JSON object, for window.tavrin.prefs(); "{}" before the store is open.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tavrin_prefs_json() {
  // Static, so the returned pointer stays valid after the return; the next call overwrites the
  // text, so the caller has to copy it first and must not free it.
  static std::string text;
  nlohmann::json values = nlohmann::json::object();
  if (engine::PrefsStore::HasCurrent()) {
    for (const engine::PrefsStore::Entry& entry : engine::PrefsStore::Current().Entries()) {
      values[entry.key] = entry.isInt ? nlohmann::json(entry.intValue) : nlohmann::json(entry.textValue);
    }
  }
  text = values.dump();
  return text.c_str();
}

// Where the shown node named by `path` is on the canvas, in canvas pixels from its top-left corner:
// {"x", "y", "width", "height"} as JSON, "null" when no shown node has that path. The path is read
// as a script's is (names from any ancestor, "PopPanel_Double/btn_Close"), and of several nodes it
// names (closed pop-ups keep theirs) the shown one counts. A test's finger goes where a player's would.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tavrin_node_rect(const char* path) {
  static std::string text;
  const engine::Scene* scene = engine::Scene::Current();
  const engine::Node* node = nullptr;
  if (scene) {
    for (const engine::Node* match : engine::FindNodesByPath(scene->Root(), path)) {
      if (match->IsShownInHierarchy()) {
        node = match;
        break;
      }
    }
  }
  if (!node) {
    text = "null";
    return text.c_str();
  }
  const engine::Rect bounds = node->WorldBounds();
  const engine::Letterbox box = engine::Letterbox::Fit(engine::Screen::Width(), engine::Screen::Height());
  const engine::Vec2 topLeft = box.ToPixels({bounds.x, bounds.y + bounds.height});
  text = nlohmann::json{{"x", topLeft.x}, {"y", topLeft.y}, {"width", bounds.width * box.scale},
                        {"height", bounds.height * box.scale}}
             .dump();
  return text.c_str();
}
