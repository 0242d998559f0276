// Automation scripts come from testers' files: a parse either fails with "FILE:LINE: ..." or gives
// commands whose numbers the runner can count with.
#include <cmath>

#include "app/script.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto script = tavrin::app::ParseScript(fuzz::Text(data, size), "fuzz.txt", error);
  if (!script) {
    fuzz::Check(error.starts_with("fuzz.txt:"));
    return 0;
  }
  for (const tavrin::app::ScriptCommand& command : script->commands) {
    fuzz::Check(command.line >= 1 && std::isfinite(command.number) && std::isfinite(command.x1) &&
                std::isfinite(command.y1) && std::isfinite(command.x2) && std::isfinite(command.y2));
    for (const std::string& path : command.paths) fuzz::Check(!path.empty());
  }
  return 0;
}
