// Frame cost of the SDL canvas against a bare SDL frame on the same kind of window: N sprites and
// N text labels per frame, offscreen (the accelerated renderer when the offscreen driver has one)
// and on a memory surface (the software renderer).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/bare_sdl.h"
#include "engine/render/sdl_canvas.h"
#include "engine/render/sprite.h"
#include "engine/render/window.h"
#include "engine/res/paths.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Sprite art and a font in a scratch assets folder, made once per run.
const fs::path& BenchAssets() {
  static const fs::path dir = [] {
    const fs::path root = fs::temp_directory_path() / "tavrin-render-bench";
    fs::create_directories(root / "Sprites");
    fs::create_directories(root / "Fonts");
    const char* colours[] = {"#e23b3b", "#3b8ee2", "#f2c230", "#4cc24c"};
    for (int i = 0; i < 4; ++i) {
      std::ofstream(root / "Sprites" / ("Icon" + std::to_string(i) + ".svg"))
          << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"120\">"
          << "<circle cx=\"60\" cy=\"60\" r=\"56\" fill=\"" << colours[i] << "\" stroke=\"#222\" stroke-width=\"6\"/>"
          << "<rect x=\"35\" y=\"35\" width=\"50\" height=\"50\" rx=\"8\" fill=\"#fff\"/></svg>";
    }
    for (const fs::path& font : {fs::path(TAVRIN_ASSETS_DIR) / "Fonts/NotoSans-Regular.ttf",
                                 fs::path("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf")}) {
      std::error_code ec;
      if (fs::is_regular_file(font, ec)) {
        fs::copy_file(font, root / "Fonts/NotoSans-Regular.ttf", fs::copy_options::overwrite_existing, ec);
        break;
      }
    }
    return root;
  }();
  return dir;
}

WindowMode ModeOf(const benchmark::State& state) {
  return state.range(1) == 0 ? WindowMode::Offscreen : WindowMode::Surface;
}

std::unique_ptr<Window> OpenBenchWindow(benchmark::State& state) {
  Paths::SetAssets(BenchAssets());
  auto window = Window::Open({"Tavrin", 540, 960, ModeOf(state), false});
  if (!window) state.SkipWithError("no window");
  else state.SetLabel(window->RendererName());
  return window;
}

// The floor: open the same window and present cleared frames, nothing else.
void BM_BareSdlFrame(benchmark::State& state) {
  bench_support::RunBareSdlFrames(state, ModeOf(state) == WindowMode::Surface ? bench_support::Target::Surface
                                                                                  : bench_support::Target::Offscreen);
}

void BM_CanvasSprites(benchmark::State& state) {
  auto window = OpenBenchWindow(state);
  if (!window) return;
  std::vector<SpritePtr> sprites;
  for (int i = 0; i < 4; ++i) sprites.push_back(LoadSprite("Sprites/Icon" + std::to_string(i)));
  const int count = static_cast<int>(state.range(0));
  SdlCanvas& canvas = window->Canvas();
  float turn = 0;
  for (auto _ : state) {
    canvas.BeginFrame();
    for (int i = 0; i < count; ++i) {
      // A grid over the canvas, every fourth sprite turning, as a busy board would.
      const float x = -480 + static_cast<float>((i * 97) % 960), y = -900 + static_cast<float>((i * 53) % 1800);
      Affine transform = Affine::Translate(x, y);
      if (i % 4 == 0) transform = transform * Affine::RotateDegrees(turn + static_cast<float>(i));
      canvas.DrawSprite(*sprites[i % 4], transform, {-60, -60, 120, 120}, {1, 1, 1, 1});
    }
    canvas.EndFrame();
    bench_support::FinishFrame(window->Renderer());
    turn += 1;
  }
  state.counters["rasterisations"] = static_cast<double>(canvas.Stats().rasterisations);
}

// `changing`: every label shows a new number each frame (a counting-up reward), so each is laid
// out and rendered anew; otherwise the screen is static and every text comes from the cache.
void RunCanvasTexts(benchmark::State& state, bool changing) {
  auto window = OpenBenchWindow(state);
  if (!window) return;
  const int count = static_cast<int>(state.range(0));
  SdlCanvas& canvas = window->Canvas();
  TextStyle style;
  style.fontSize = 44;
  std::int64_t frame = 0;
  for (auto _ : state) {
    canvas.BeginFrame();
    for (int i = 0; i < count; ++i) {
      const float x = -300 + static_cast<float>((i % 3) * 300), y = 900 - static_cast<float>((i / 3) * 60 % 1800);
      const std::string value = std::to_string(changing ? frame * count + i : i);
      canvas.DrawText({{"Prêmio ", {1, 1, 1, 1}}, {value, {1, 0.85f, 0.2f, 1}}}, style, Affine::Translate(x, y),
                      {-140, -28, 280, 56}, 1);
    }
    canvas.EndFrame();
    bench_support::FinishFrame(window->Renderer());
    ++frame;
  }
  state.counters["textRenders"] = static_cast<double>(canvas.Stats().textRenders);
}

void BM_CanvasTextsStatic(benchmark::State& state) { RunCanvasTexts(state, false); }
void BM_CanvasTextsChanging(benchmark::State& state) { RunCanvasTexts(state, true); }

// Second argument: 0 offscreen driver, 1 memory surface.
BENCHMARK(BM_BareSdlFrame)->ArgsProduct({{0}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasSprites)->ArgsProduct({{10, 100, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasTextsStatic)->ArgsProduct({{10, 100}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasTextsChanging)->ArgsProduct({{10, 100}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
