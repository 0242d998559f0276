#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <set>

#include "support/run_tavrin.h"

namespace tavrin {
namespace {

using test_support::RunTavrin;
using test_support::TempFolder;

struct Rgb {
  int r, g, b;
  bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

// The pixel under a design-canvas point of a 540 x 960 shot (half scale, y up from the centre).
Rgb PixelAt(SDL_Surface* shot, float designX, float designY) {
  const int x = static_cast<int>((designX + 540) * 0.5f);
  const int y = static_cast<int>((960 - designY) * 0.5f);
  const auto* row = static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch;
  std::uint8_t r = 0, g = 0, b = 0;
  SDL_GetRGB(*reinterpret_cast<const std::uint32_t*>(row + x * shot->format->BytesPerPixel), shot->format, &r, &g, &b);
  return {r, g, b};
}

TEST(ScreenshotTest, TheLoadingScreenRendersItsWidgetsWithoutADisplay) {
  TempFolder data;
  const auto shot = data.Path() / "loading.png";
  const auto run = RunTavrin({"--headless", "--data-dir", data.Path().string(), "--fixed-dt", "0.0166667", "--frames",
                              "200", "--screenshot", shot.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_EQ(image->w, 540);
  ASSERT_EQ(image->h, 960);
  // The title's honey plate, the bar's filled part (200 frames: a fifth) and its empty part differ
  // from each other and from the sky behind them.
  const Rgb sky = PixelAt(image, -480, 100);
  const Rgb title = PixelAt(image, 0, 360);
  const Rgb barFilled = PixelAt(image, -380, -520);
  const Rgb barEmpty = PixelAt(image, 300, -520);
  const std::set<Rgb> distinct{sky, title, barFilled, barEmpty};
  EXPECT_EQ(distinct.size(), 4u);
  EXPECT_GT(title.r, 200) << "the title plate is honey-coloured";
  SDL_FreeSurface(image);
}

}  // namespace
}  // namespace tavrin
