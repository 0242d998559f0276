#pragma once
// What a clip's file header says about it: sample rate, channel count and length. Read from the
// bytes alone (RIFF/WAVE and Ogg Vorbis), so the silent device knows how long a clip would play
// without decoding it. The bytes come from disk and are treated as untrusted.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace engine {

struct AudioInfo {
  int sampleRate = 0;
  int channels = 0;
  double durationSeconds = 0;
};

// nullopt when the bytes are neither a readable WAV nor a readable Ogg Vorbis stream.
std::optional<AudioInfo> ReadAudioInfo(std::span<const std::uint8_t> bytes);
std::optional<AudioInfo> ReadAudioInfoFile(const std::filesystem::path& path);

}  // namespace engine
