// Sprite files are read for their native size before anything is decoded: whatever a header says,
// a reported size is positive and finite, and a refusal says why.
#include <cmath>

#include "engine/render/image_header.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

void CheckSize(const std::optional<engine::Vec2>& size, const std::string& error) {
  if (size) {
    fuzz::Check(std::isfinite(size->x) && std::isfinite(size->y) && size->x > 0 && size->y > 0);
  } else {
    fuzz::Check(!error.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Text(data, size);
  std::string svgError;
  CheckSize(engine::ReadSvgSize(bytes, svgError), svgError);
  std::string pngError;
  CheckSize(engine::ReadPngSize(bytes, pngError), pngError);
  return 0;
}
