// libFuzzer target for the clip header reader: clip files are outside input.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/audio_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto info = engine::ReadAudioInfo(std::span<const std::uint8_t>(data, size))) {
    // A reported clip always has a positive rate and channel count and a length that is a number.
    if (info->sampleRate <= 0 || info->channels <= 0 || !(info->durationSeconds >= 0)) __builtin_trap();
  }
  return 0;
}
