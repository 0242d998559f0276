#pragma once
// Reads pixels of a headless screenshot (540 x 960: the design canvas at half scale) by design point.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

namespace tavrin::test_support {

struct Rgb {
  int r = 0, g = 0, b = 0;
  // Far enough apart that anti-aliasing or a tint cannot explain the difference.
  bool DiffersFrom(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b) > 40; }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

class Shot {
 public:
  explicit Shot(const std::filesystem::path& png) {
    if (SDL_Surface* loaded = IMG_Load(png.c_str())) {
      image_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
      SDL_FreeSurface(loaded);
    }
  }
  bool Loaded() const { return image_ && image_->w == 540 && image_->h == 960; }

  // The pixel under a design-canvas point (y up from the centre).
  Rgb At(float designX, float designY) const {
    const int x = static_cast<int>((designX + 540) * 0.5f);
    const int y = static_cast<int>((960 - designY) * 0.5f);
    const auto* pixel = static_cast<const std::uint8_t*>(image_->pixels) + y * image_->pitch + x * 4;
    return {pixel[0], pixel[1], pixel[2]};
  }

 private:
  struct Free {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };
  std::unique_ptr<SDL_Surface, Free> image_;
};

}  // namespace tavrin::test_support
