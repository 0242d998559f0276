#pragma once
// Native sizes straight from image headers, without decoding pixels: headless runs lay out sprites
// by these sizes and never rasterise anything they do not draw. The readers take untrusted bytes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/math.h"

namespace engine {

enum class ImageFormat { Unknown, Svg, Png };

// By extension, case-insensitive (".svg", ".png").
ImageFormat ImageFormatOf(const std::filesystem::path& file);

// The root <svg> element's width/height (px or unitless); a missing or relative dimension comes
// from the viewBox (keeping its aspect when the other dimension is given). nullopt with `error`
// set when the text has no usable size.
std::optional<Vec2> ReadSvgSize(std::string_view text, std::string& error);
// Width and height of the IHDR chunk that must follow the PNG signature.
std::optional<Vec2> ReadPngSize(std::string_view bytes, std::string& error);

}  // namespace engine
