/*
 * Turns a resource path into a shared clip by locating the file, reading its header on the first
 * load and keeping the result in a process-wide map for later loads.
 */
#include "engine/audio/audio_clip.h"

#include <map>
#include <mutex>

#include "engine/audio/audio_info.h"
#include "engine/platform/log.h"
#include "engine/res/resources.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::filesystem::path file, double durationSeconds, int sampleRate, int channels)
    : name_(std::move(name)),
      file_(std::move(file)),
      durationSeconds_(durationSeconds),
      sampleRate_(sampleRate),
      channels_(channels) {}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view resourcePath) {
  const std::filesystem::path file = Resources::Locate(resourcePath);
  if (file.empty()) return nullptr;
  // Keyed by the file, not the resource path, so a change of assets folder never serves a stale clip.
  static std::map<std::filesystem::path, std::shared_ptr<const AudioClip>> cache;
  static std::mutex guard;
  // Held across the header read and the insert, so two threads asking for the same new file share
  // one clip.
  const std::lock_guard<std::mutex> lock(guard);
  if (auto found = cache.find(file); found != cache.end()) return found->second;
  const std::optional<AudioInfo> info = ReadAudioInfoFile(file);
  if (!info) Log::Warning("Load AudioClip Error : unreadable header in " + file.string());
  // A file with an unreadable header is cached too, with a default AudioInfo, so its warning is
  // logged once and not on each load.
  const AudioInfo known = info.value_or(AudioInfo{});
  auto clip = std::make_shared<const AudioClip>(file.stem().string(), file, known.durationSeconds, known.sampleRate,
                                                known.channels);
  cache.emplace(file, clip);
  return clip;
}

}  // namespace engine
