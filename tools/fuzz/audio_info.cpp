// Clip files are outside input: the header reader must never read past them or report nonsense.
#include <cmath>
#include <span>

#include "engine/audio/audio_info.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto info = engine::ReadAudioInfo(std::span<const std::uint8_t>(data, size))) {
    fuzz::Check(info->sampleRate > 0 && info->channels > 0 && std::isfinite(info->durationSeconds) &&
                info->durationSeconds >= 0);
  }
  return 0;
}
