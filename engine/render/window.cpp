#include "engine/render/window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/render/sdl_canvas.h"

namespace engine {

namespace {

// Upper bound for either side, applied when opening and in SetSize. The lower bound in both is 1,
// so a request for 0 or a negative size gives one.
constexpr int kMaxWindowSide = 16384;

// SDL's application events (Android, iOS), and what a browser tab or a desktop window says of being
// seen: SDL reports a hidden tab as a hidden window.
std::optional<AppEvent> AppEventOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND: return AppEvent::Background;
    case SDL_APP_DIDENTERFOREGROUND: return AppEvent::Foreground;
    case SDL_APP_LOWMEMORY: return AppEvent::LowMemory;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: return AppEvent::Background;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: return AppEvent::Foreground;
        default: return std::nullopt;
      }
    default: return std::nullopt;
  }
}

// Maps the keycode, which follows the keyboard layout, and not the scancode, so Backquote is the
// key that types that character, wherever it sits.
Key KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_BACKQUOTE: return Key::Backquote;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_F1: return Key::F1;
    case SDLK_F2: return Key::F2;
    case SDLK_F3: return Key::F3;
    case SDLK_F12: return Key::F12;
    default: return Key::Other;
  }
}

// Adds the closing full stop itself, so reasons are passed without one.
void LogOpenError(std::string_view reason) { Log::Error("Open window Error : " + std::string(reason) + "."); }

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& requested) {
  WindowOptions options = requested;
  options.width = std::clamp(options.width, 1, kMaxWindowSide);
  options.height = std::clamp(options.height, 1, kMaxWindowSide);
  // The constructor is private, out of reach of make_unique. From here an early return destroys
  // the object, and its destructor frees whatever was made.
  std::unique_ptr<Window> window(new Window());
  bool opened = false;
  if (options.mode == WindowMode::Surface) {
    opened = window->OpenSurface(options);
  } else {
    opened = window->OpenWindowed(options);
    // Only an Offscreen request falls back; when Onscreen fails, the caller gets nullptr.
    if (!opened && options.mode == WindowMode::Offscreen) {
      Log::Warning("Open window: no offscreen video driver, drawing onto a memory surface instead.");
      // The failed attempt may have left video initialised or a window without a renderer. Close
      // frees these and nulls the members, so OpenSurface starts from an empty object.
      window->Close();
      opened = window->OpenSurface(options);
    }
  }
  if (!opened) return nullptr;
  window->canvas_ = std::make_unique<SdlCanvas>(window->renderer_);
  Log::Info("Window: " + std::to_string(window->PixelWidth()) + "x" + std::to_string(window->PixelHeight()) +
            " pixels, " + window->rendererName_ + " renderer" + (window->vsync_ ? " with vsync" : "") + ".");
  return window;
}

Window::~Window() { Close(); }

void Window::Close() {
  if (appEvents_) SDL_SetEventFilter(nullptr, nullptr);
  appEvents_ = nullptr;
  canvas_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (surface_) SDL_FreeSurface(surface_);
  if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  renderer_ = nullptr;
  window_ = nullptr;
  surface_ = nullptr;
  videoInitialised_ = false;
}

bool Window::OpenWindowed(const WindowOptions& options) {
  mode_ = options.mode;
  const bool offscreen = options.mode == WindowMode::Offscreen;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    // The driver is fixed for the process once video is up; an offscreen request on a display driver
    // would draw into a hidden window that may never be readable.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (offscreen && (!driver || std::strcmp(driver, "offscreen") != 0)) return false;
  } else if (offscreen) {
    // Override, so an SDL_VIDEODRIVER in the environment cannot send an offscreen run to a display.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  } else if (const char* drivers = platform::PreferredVideoDrivers()) {
    // The environment's SDL_VIDEODRIVER still wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
  }
  // On Android SDL would stop the loop inside its event poll when the app leaves the screen, with
  // "will enter background" still queued: the game could not save before it stops. Kept running, the
  // loop sees the event, saves and idles until the app is back.
  SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
  const int initResult = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (initResult != 0) {
    LogOpenError(std::string("video: ") + SDL_GetError());
    return false;
  }
  videoInitialised_ = true;
  // Without a display SDL falls back to a driver that shows nothing; a window nobody can see is no
  // on-screen window.
  if (!offscreen) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
      LogOpenError(std::string("video: no display (SDL chose the \"") + (driver ? driver : "none") + "\" driver)");
      return false;
    }
  }

  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (!offscreen) flags |= SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    LogOpenError(std::string("window: ") + SDL_GetError());
    return false;
  }
  // Accelerated with vsync, then accelerated alone, then software: each later one is slower but
  // always there. There is no display to sync to offscreen.
  const bool wantVsync = options.vsync && !offscreen;
  if (wantVsync) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    LogOpenError(std::string("renderer: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  rendererName_ = info.name ? info.name : "?";
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  return true;
}

// Leaves videoInitialised_ false and window_ null, which is how PollEvents and SetSize recognise
// this mode. Setting mode_ here makes Mode() report Surface even when Offscreen was asked for.
bool Window::OpenSurface(const WindowOptions& options) {
  mode_ = WindowMode::Surface;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) {
    LogOpenError(std::string("surface: ") + SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    LogOpenError(std::string("software renderer: ") + SDL_GetError());
    return false;
  }
  rendererName_ = "surface";
  vsync_ = false;
  return true;
}

// Asked of the renderer on each call, so a resize leaves no stored size to update. A failed query
// gives 0, which SaveScreenshot reports as having no pixels.
int Window::PixelWidth() const {
  int width = 0, height = 0;
  return SDL_GetRendererOutputSize(renderer_, &width, &height) == 0 ? width : 0;
}

int Window::PixelHeight() const {
  int width = 0, height = 0;
  return SDL_GetRendererOutputSize(renderer_, &width, &height) == 0 ? height : 0;
}

// Scales window coordinates to pixels, then lets the letterbox map these to design units. With a
// window 540 wide and 1080 pixels across, the factor is 2 and x = 100 becomes pixel 200. A window
// size of 0 uses the factor 1 instead of dividing by zero.
Vec2 Window::PointerToDesign(int x, int y) const {
  // Pointer events come in window coordinates, which differ from pixels on high-density displays.
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  const Letterbox mapping = Mapping();
  const float toPixelsX = windowWidth > 0 ? static_cast<float>(mapping.pixelWidth) / windowWidth : 1;
  const float toPixelsY = windowHeight > 0 ? static_cast<float>(mapping.pixelHeight) / windowHeight : 1;
  return mapping.ToDesign({x * toPixelsX, y * toPixelsY});
}

std::vector<WindowEvent> Window::PollEvents() {
  std::vector<WindowEvent> events;
  if (!videoInitialised_) return events;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (const std::optional<AppEvent> app = AppEventOf(event)) {
      if (appEvents_) appEvents_(*app);
      continue;
    }
    WindowEvent out;
    switch (event.type) {
      case SDL_QUIT:
        out.type = WindowEventType::Quit;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.type = event.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::PointerDown : WindowEventType::PointerUp;
        out.position = PointerToDesign(event.button.x, event.button.y);
        out.pointerId = event.button.button;
        break;
      case SDL_MOUSEMOTION:
        out.type = WindowEventType::PointerMove;
        out.position = PointerToDesign(event.motion.x, event.motion.y);
        // The held button, so a drag's moves carry the id its press had.
        for (const int button : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT}) {
          if (event.motion.state & SDL_BUTTON(button)) {
            out.pointerId = button;
            break;
          }
        }
        break;
      case SDL_KEYDOWN:
        if (event.key.repeat) continue;
        out.type = WindowEventType::KeyDown;
        out.key = KeyOf(event.key.keysym.sym);
        break;
      case SDL_WINDOWEVENT:
        // Uncovered again: what the window showed may be gone, so the next frame is drawn whole.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) canvas_->Invalidate();
        // Hidden and minimised are the app's events (AppEventOf); losing the focus only turns the
        // player away.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          out.type = WindowEventType::Paused;
          break;
        }
        if (event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) continue;
        out.type = WindowEventType::Resized;
        out.pixelWidth = PixelWidth();
        out.pixelHeight = PixelHeight();
        break;
      case SDL_RENDER_DEVICE_RESET:
        canvas_->ReleaseTextures();
        continue;
      case SDL_RENDER_TARGETS_RESET:
        canvas_->Invalidate();
        continue;
      default:
        continue;
    }
    events.push_back(out);
  }
  return events;
}

void Window::Present() { SDL_RenderPresent(renderer_); }

void Window::SetAppEventHandler(std::function<void(AppEvent)> handler) {
  appEvents_ = std::move(handler);
  if (!videoInitialised_) return;
  mainThread_ = SDL_ThreadID();
  SDL_SetEventFilter(appEvents_ ? &Window::FilterAppEvents : nullptr, this);
}

int Window::FilterAppEvents(void* user, SDL_Event* event) {
  auto* window = static_cast<Window*>(user);
  const std::optional<AppEvent> app = AppEventOf(*event);
  if (!app || SDL_ThreadID() != window->mainThread_) return 1;
  window->appEvents_(*app);
  return 0;  // handled: not queued for PollEvents
}

void Window::WaitForEvent(int milliseconds) {
  if (videoInitialised_) SDL_WaitEventTimeout(nullptr, milliseconds);
}

void Window::SetSize(int width, int height) {
  if (!window_) {
    Log::Warning("SetSize Error : a surface window keeps its size.");
    return;
  }
  SDL_SetWindowSize(window_, std::clamp(width, 1, kMaxWindowSide), std::clamp(height, 1, kMaxWindowSide));
}

bool Window::SaveScreenshot(const std::filesystem::path& path) {
  const auto fail = [&](std::string_view reason) {
    Log::Error("SaveScreenshot " + path.string() + " Error : " + std::string(reason) + ".");
    return false;
  };
  const int width = PixelWidth(), height = PixelHeight();
  if (width <= 0 || height <= 0) return fail("the window has no pixels");
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return fail("cannot create folder " + path.parent_path().string() + ": " + ec.message());

  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) return fail(SDL_GetError());
  if (!canvas_->ReadFrame(shot->pixels, shot->pitch)) {
    SDL_FreeSurface(shot);
    return fail(std::string("reading the frame: ") + SDL_GetError());
  }
  // A frame is opaque; whatever alpha the target kept is an artefact of blending, not content.
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<std::uint8_t*>(shot->pixels) + y * shot->pitch;
    for (int x = 0; x < width; ++x) row[x * 4 + 3] = 255;
  }
  const int saved = IMG_SavePNG(shot, path.c_str());
  SDL_FreeSurface(shot);
  if (saved != 0) return fail(std::string("writing the PNG: ") + IMG_GetError());
  return true;
}

}  // namespace engine
