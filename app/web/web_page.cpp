/*
 * Hands the run's state to the page as JSON text, which the page's script parses, and exports a
 * function through which it reads the stored values.
 */
#include "app/web/web_page.h"

#include <emscripten.h>

#include "engine/platform/prefs_store.h"

namespace tavrin::app {

void PublishDump(const nlohmann::json& state) {
  const std::string text = state.dump();
  EM_ASM({ tavrinPage.publish("dump", JSON.parse(UTF8ToString($0))); }, text.c_str());
}

void PublishScriptEnd(bool ok, const std::string& failure) {
  const std::string text = nlohmann::json{{"ok", ok}, {"failure", failure}}.dump();
  EM_ASM({ tavrinPage.publish("script", JSON.parse(UTF8ToString($0))); }, text.c_str());
}

void PublishFirstFrame() {
  EM_ASM({ tavrin.firstFrameMs = performance.now(); });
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
