/*
 * Decodes an image file through SDL_image, converts it to RGBA bytes and copies them into a
 * tightly packed buffer owned by the result, so the caller has no SDL surface to free.
 */
#include "engine/render/image_file.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/platform/log.h"
#include "engine/res/files.h"

namespace engine {

std::optional<PixelImage> LoadImagePixels(const std::filesystem::path& file) {
  SDL_RWops* source = OpenFileStream(file);
  SDL_Surface* loaded = source ? IMG_Load_RW(source, 1) : nullptr;
  if (!loaded) {
    Log::Error("Load image " + file.string() + " Error : " + IMG_GetError() + ".");
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log::Error("Load image " + file.string() + " Error : " + SDL_GetError() + ".");
    return std::nullopt;
  }
  PixelImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
  const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  // A surface's pitch may exceed its row of pixels, so rows are copied one by one: an image 3
  // pixels wide takes 12 bytes from each row and skips the padding.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(image.rgba.data() + y * rowBytes, static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                rowBytes);
  }
  SDL_FreeSurface(rgba);
  image.revision = 1;
  return image;
}

}  // namespace engine
