#pragma once
// The floor every screen is measured against: the same kind of window with nothing but a cleared
// frame presented.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench_support {

// Reading one pixel waits for the renderer to finish the frame, so a driver that queues work and
// returns from Present at once (the offscreen GL driver does) is timed for the work, not the queueing.
inline void FinishFrame(SDL_Renderer* renderer) {
  const SDL_Rect pixel{0, 0, 1, 1};
  std::uint32_t value = 0;
  SDL_RenderReadPixels(renderer, &pixel, SDL_PIXELFORMAT_RGBA32, &value, 4);
  SDL_RenderPresent(renderer);
}

// Where frames are drawn: SDL's offscreen driver (no display needed), a real window on the display
// (an X server, Xvfb with Mesa's software renderer included), or a software renderer on a memory
// surface.
enum class Target { Offscreen, Window, Surface };

// Where the game benches draw, and their floor with them: offscreen unless the run asks for a window.
inline Target& GameTarget() {
  static Target target = Target::Offscreen;
  return target;
}

// A 540 x 960 window of the given target, without vsync so frames are timed for their work.
class BareSdlWindow {
 public:
  explicit BareSdlWindow(Target target) : onSurface_(target == Target::Surface) {
    if (onSurface_) {
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
      renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
      return;
    }
    if (target == Target::Offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (target == Target::Offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    window_ = SDL_CreateWindow("Tavrin", 0, 0, 540, 960,
                               SDL_WINDOW_RESIZABLE | (target == Target::Window ? SDL_WINDOW_SHOWN : 0));
    renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  }
  ~BareSdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (!onSurface_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  BareSdlWindow(const BareSdlWindow&) = delete;
  BareSdlWindow& operator=(const BareSdlWindow&) = delete;

  SDL_Renderer* Renderer() const { return renderer_; }
  const char* RendererName() const {
    static SDL_RendererInfo info{};
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "none";
  }
  void PresentClearedFrame() const {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    FinishFrame(renderer_);
  }

 private:
  bool onSurface_;
  SDL_Surface* surface_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// The floor benchmark body: cleared frames on the bare window.
inline void RunBareSdlFrames(benchmark::State& state, Target target) {
  const BareSdlWindow window(target);
  if (!window.Renderer()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  state.SetLabel(window.RendererName());
  for (auto _ : state) window.PresentClearedFrame();
}

}  // namespace bench_support
