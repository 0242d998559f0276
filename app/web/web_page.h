#pragma once
// What the web page shows a test or a tester of the run inside it: the last "dump" and how the
// script ended, both on window.tavrin and in the page's DOM; the store is read by
// window.tavrin.prefs().
#include <string>

#include <nlohmann/json.hpp>

namespace tavrin::app {

void PublishDump(const nlohmann::json& state);
void PublishScriptEnd(bool ok, const std::string& failure);
// Marks the end of the first frame drawn (window.tavrin.firstFrameMs, from the page's start).
void PublishFirstFrame();

}  // namespace tavrin::app
