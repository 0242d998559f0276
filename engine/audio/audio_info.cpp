#include "engine/audio/audio_info.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "engine/res/files.h"

namespace engine {

namespace {

std::uint32_t Le16(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
std::uint32_t Le32(const std::uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }
std::uint64_t Le64(const std::uint8_t* p) { return std::uint64_t(Le32(p)) | std::uint64_t(Le32(p + 4)) << 32; }

bool HasTag(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
  return at + tag.size() <= bytes.size() && std::memcmp(bytes.data() + at, tag.data(), tag.size()) == 0;
}

std::optional<AudioInfo> ReadWav(std::span<const std::uint8_t> bytes) {
  if (!HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "WAVE")) return std::nullopt;
  std::optional<AudioInfo> info;
  std::uint32_t byteRate = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::size_t declared = Le32(chunk + 4);
    const std::size_t available = bytes.size() - at - 8;
    if (HasTag(bytes, at, "fmt ")) {
      if (declared < 16 || available < 16) return std::nullopt;
      info = AudioInfo{int(Le32(chunk + 12)), int(Le16(chunk + 10)), 0};
      byteRate = Le32(chunk + 16);
      if (info->sampleRate <= 0 || info->channels <= 0 || byteRate == 0) return std::nullopt;
    } else if (HasTag(bytes, at, "data")) {
      if (!info) return std::nullopt;
      // Writers that stream leave the size at 0 or 0xFFFFFFFF; a cut-off file holds less than it
      // declares. Either way the bytes present are what would play.
      const std::size_t size = (declared == 0 || declared > available) ? available : declared;
      info->durationSeconds = double(size) / byteRate;
      return info;
    }
    if (declared > available) break;
    at += 8 + declared + (declared & 1);
  }
  return std::nullopt;
}

// One Ogg page: the fixed 27-byte header, the segment table, then the payload.
struct OggPage {
  std::uint64_t granule = 0;
  std::uint32_t serial = 0;
  std::size_t payload = 0;  // offset of the payload
  std::size_t payloadSize = 0;
  std::size_t next = 0;  // offset of the following page
};

std::optional<OggPage> ReadOggPage(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (!HasTag(bytes, at, "OggS") || at + 27 > bytes.size() || bytes[at + 4] != 0) return std::nullopt;
  const std::uint8_t* header = bytes.data() + at;
  const std::size_t segments = header[26];
  if (at + 27 + segments > bytes.size()) return std::nullopt;
  OggPage page;
  page.granule = Le64(header + 6);
  page.serial = Le32(header + 14);
  page.payload = at + 27 + segments;
  for (std::size_t i = 0; i < segments; ++i) page.payloadSize += header[27 + i];
  if (page.payload + page.payloadSize > bytes.size()) return std::nullopt;
  page.next = page.payload + page.payloadSize;
  return page;
}

std::optional<AudioInfo> ReadOggVorbis(std::span<const std::uint8_t> bytes) {
  std::optional<OggPage> page = ReadOggPage(bytes, 0);
  // The first page carries the identification header alone: 0x01 "vorbis", version, channels, rate.
  if (!page || page->payloadSize < 16 || bytes[page->payload] != 1 || !HasTag(bytes, page->payload + 1, "vorbis")) {
    return std::nullopt;
  }
  const std::uint8_t* id = bytes.data() + page->payload;
  if (Le32(id + 7) != 0) return std::nullopt;
  AudioInfo info{int(Le32(id + 12)), int(id[11]), 0};
  if (info.sampleRate <= 0 || info.channels <= 0) return std::nullopt;
  const std::uint32_t serial = page->serial;
  // The last complete page of the stream holds the total sample count; a page with no finished
  // packet says so with a granule of all ones.
  std::uint64_t samples = 0;
  while (page) {
    if (page->serial == serial && page->granule != ~std::uint64_t{0}) samples = page->granule;
    page = ReadOggPage(bytes, page->next);
  }
  info.durationSeconds = double(samples) / info.sampleRate;
  return info;
}

}  // namespace

std::optional<AudioInfo> ReadAudioInfo(std::span<const std::uint8_t> bytes) {
  if (HasTag(bytes, 0, "RIFF")) return ReadWav(bytes);
  if (HasTag(bytes, 0, "OggS")) return ReadOggVorbis(bytes);
  return std::nullopt;
}

std::optional<AudioInfo> ReadAudioInfoFile(const std::filesystem::path& path) {
  const std::optional<std::string> bytes = ReadFileText(path);
  if (!bytes) return std::nullopt;
  return ReadAudioInfo(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

}  // namespace engine
