#pragma once
// A sound by resource path ("AudioClips/AC_Button" -> assets/AudioClips/AC_Button.ogg). A clip is
// only a description: the device decodes it on first play and keeps the samples. Loaded clips are
// cached for the run and shared.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip {
 public:
  // nullptr when no file answers to the path. A file whose header cannot be read still loads (the
  // device may decode what the header parser does not know); it then has no known length.
  static std::shared_ptr<const AudioClip> Load(std::string_view resourcePath);

  AudioClip(std::string name, std::filesystem::path file, double durationSeconds, int sampleRate, int channels);

  const std::string& Name() const { return name_; }
  const std::filesystem::path& File() const { return file_; }
  double DurationSeconds() const { return durationSeconds_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }

 private:
  std::string name_;
  std::filesystem::path file_;
  double durationSeconds_;
  int sampleRate_;
  int channels_;
};

}  // namespace engine
