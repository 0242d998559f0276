#pragma once
// The game's window: an SDL2 window with its renderer and the canvas drawn on it. Offscreen and
// surface modes draw exactly as on screen but need no display, so screenshots work on a machine
// without one. Sizes are real pixels.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/letterbox.h"
#include "engine/render/window_event.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

class SdlCanvas;

enum class WindowMode {
  Onscreen,   // a desktop window
  Offscreen,  // SDL's "offscreen" video driver; falls back to Surface when that driver cannot start
  Surface,    // a software renderer onto a memory surface: no video driver at all
};

struct WindowOptions {
  std::string title = "Tavrin";
  int width = 540;  // window size, in screen coordinates
  int height = 960;
  WindowMode mode = WindowMode::Onscreen;
  bool vsync = true;
};

class Window {
 public:
  // nullptr, with the reason logged, when no window or renderer can be created.
  static std::unique_ptr<Window> Open(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Everything that happened since the last call.
  std::vector<WindowEvent> PollEvents();
  // Where the app's life events go, on the main thread. One raised there (a hidden browser tab, a
  // minimised window) is handled at once, inside whatever raised it: a page that goes to the
  // background gets no further frame to handle it in. One raised on another thread (Android's
  // activity) waits for the next PollEvents.
  void SetAppEventHandler(std::function<void(AppEvent)> handler);
  // Sleeps until an event comes or `milliseconds` pass: the loop of an app in the background.
  void WaitForEvent(int milliseconds);
  void Present();
  // Writes the canvas's last frame drawn as PNG: what the window shows once it is presented.
  // Creates missing parent folders; false, with the reason logged, on failure.
  bool SaveScreenshot(const std::filesystem::path& path);
  // Offscreen and on-screen windows only (a surface keeps its size).
  void SetSize(int width, int height);

  int PixelWidth() const;
  int PixelHeight() const;
  Letterbox Mapping() const { return Letterbox::Fit(PixelWidth(), PixelHeight()); }
  WindowMode Mode() const { return mode_; }  // after any fallback
  bool HasVsync() const { return vsync_; }
  const std::string& RendererName() const { return rendererName_; }

  SdlCanvas& Canvas() { return *canvas_; }
  SDL_Renderer* Renderer() const { return renderer_; }

 private:
  Window() = default;
  void Close();
  bool OpenWindowed(const WindowOptions& options);
  bool OpenSurface(const WindowOptions& options);
  Vec2 PointerToDesign(int x, int y) const;
  static int FilterAppEvents(void* user, SDL_Event* event);

  WindowMode mode_ = WindowMode::Onscreen;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoInitialised_ = false;
  bool vsync_ = false;
  std::string rendererName_;
  std::function<void(AppEvent)> appEvents_;
  unsigned long mainThread_ = 0;
  std::unique_ptr<SdlCanvas> canvas_;  // holds textures of the renderer, so it goes first
};

}  // namespace engine
