#pragma once
// Decoded image files as plain RGBA8 pixels: reading screenshots back (tests, tools comparing
// frames) without touching SDL types.
#include <filesystem>
#include <optional>

#include "engine/render/canvas.h"

namespace engine {

// Any format SDL_image reads (PNG, SVG at its native size, ...); nullopt with a logged error when the
// file cannot be decoded.
std::optional<PixelImage> LoadImagePixels(const std::filesystem::path& file);

}  // namespace engine
