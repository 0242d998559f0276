#pragma once
// What the web page shows a test or a tester of the run inside it: the last "dump" and how the
// script ended, both on window.tavrin and in the page's DOM; the store is read by
// window.tavrin.prefs().
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace tavrin::app {

void PublishDump(const nlohmann::json& state);
void PublishScriptEnd(bool ok, const std::string& failure);
// Marks the end of the first frame drawn (window.tavrin.firstFrameMs, from the page's start).
void PublishFirstFrame();
// The frames the game has run (window.tavrin.frames): a page in the background runs none.
void PublishFrameCount(std::int64_t frames);

}  // namespace tavrin::app
