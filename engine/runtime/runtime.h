#pragma once
// Everything one session of the game runs on: its frame time, routine scheduler, random source,
// wall clock, store and scene, its platform services (device, http, attribution, ads, sound), its
// folders, its screen and its log sinks. None of these is process-wide: the owner of a session
// makes a runtime and binds it to the thread the session runs on, and the engine's static entry
// points (Time::DeltaTime, WallClock::Current, PrefsStore::Current, Device::Current, Paths::Assets,
// Log::Info, ...) answer for the runtime bound there. So sessions run side by side on threads of
// their own, and a test that makes a runtime starts from a clean slate, with nothing to reset.
//
//   engine::Runtime runtime;
//   engine::Runtime::Scope bound(runtime);           // this thread runs `runtime` until `bound` ends
//   engine::WallClock::Install(std::make_shared<engine::ManualClock>(start));   // into `runtime`
//
// A thread that binds none runs on a runtime of its own, made the first time it asks. The game keeps
// its own per-session state (its managers' Instances, its settings) in RuntimeLocal slots
// (runtime_local.h).
//
// Only caches of immutable assets (templates, sprites, clips) are shared by the process; each
// guards itself for use from several threads.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/routine/routine.h"
#include "engine/time/frame_time.h"

namespace engine {

class AdNetwork;
class AttributionSdk;
class Device;
class HttpClient;
class LogSink;
class PrefsStore;
class RingLogSink;
class Scene;
class WallClock;
class Window;

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime bound to this thread, or the thread's own when none is.
  static Runtime& Current();

  // Binds a runtime to the calling thread while it lives; the one bound before comes back after.
  class Scope {
   public:
    explicit Scope(Runtime& runtime);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Runtime* previous_;
  };

  // The frame loop's state (written by Time::BeginFrame and Scene::Tick).
  detail::FrameTimeState frameTime;
  RoutineScheduler scheduler;
  std::mt19937 random;

  // The services, each made on first use when none was installed: the system clock, the desktop
  // device, an offline http client, a log-only attribution SDK, no ads, a silent sound device.
  std::shared_ptr<WallClock> clock;
  std::shared_ptr<Device> device;
  std::shared_ptr<HttpClient> http;
  std::shared_ptr<AttributionSdk> attribution;
  std::shared_ptr<AdNetwork> ads;
  std::unique_ptr<AudioDevice> audio;
  VoiceId lastVoice = kNoVoice;

  // What the session plays in and on; both are owned by the session that names them here.
  Scene* scene = nullptr;
  PrefsStore* store = nullptr;

  // Folders: the read-only assets, the player's data, the rasterised sprites (empty: none kept).
  std::filesystem::path assets = "assets";
  std::filesystem::path data = ".";
  std::filesystem::path rasterCache;

  // The screen layout asks about: the attached window's pixels, else a fixed size, else the canvas.
  const Window* window = nullptr;
  int fixedScreenWidth = 0;
  int fixedScreenHeight = 0;

  // Where the log goes (not owned), and the ring the on-screen viewer shows.
  std::vector<LogSink*> logSinks;
  const RingLogSink* logRing = nullptr;

  // The value in RuntimeLocal slot `id`, made by `make` on first use (see runtime_local.h).
  void* Local(std::size_t id, std::shared_ptr<void> (*make)());

 private:
  std::vector<std::shared_ptr<void>> locals_;
  std::vector<std::size_t> made_;  // slots in the order their values were made
};

}  // namespace engine
