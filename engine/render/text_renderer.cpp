/*
 * Turns styled text runs into SDL textures and keeps them for reuse. Measure and Prepare both go
 * through Find, which builds a byte key, returns a cached entry or lays the text out, and stamps
 * the entry with the frame; Prepare alone goes on to render, once per entry. Fonts are opened per
 * face, weight and pixel size from file bytes held in memory. The frame stamps drive Evict and
 * TrimToBudget, which destroy old textures, so a texture pointer from Prepare lasts only until its
 * entry is evicted.
 */
#include "engine/render/text_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/log.h"
#include "engine/render/color_bytes.h"
#include "engine/render/text_outline.h"
#include "engine/res/paths.h"
#include "engine/res/resources.h"

namespace engine {

namespace {

// Past this a font size is a data fault, not a headline; the cap keeps text surfaces bounded.
constexpr int kMaxPixelSize = 512;

// Appends the raw bytes of a value, so keys match only when the values are bit for bit equal. T
// must be trivially copyable and free of padding, or equal values could give different keys.
template <typename T>
void AppendBytes(std::string& key, const T& value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  key.append(bytes, sizeof(T));
}

}  // namespace

// A failed init is logged and leaves the object usable: Font then returns null, so Measure gives a
// zero size and Prepare nothing to draw.
TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::Error(std::string("Init text Error : ") + TTF_GetError() + ".");
}

// Fonts are closed before TTF_Quit, and fontFiles_, whose bytes they read, is destroyed only after
// this body. The renderer is not owned and must still be alive here, since destroying it frees its
// textures too.
TextRenderer::~TextRenderer() {
  for (auto& [key, entry] : entries_) DestroyCachedTexture(entry.texture);
  for (auto& [key, entry] : fonts_) {
    if (entry.font) TTF_CloseFont(entry.font);
  }
  if (ttfReady_) TTF_Quit();
}

// Reads each path once and remembers a failure as well, so a missing file is logged a single time.
// The returned pointer stays good while other files are added, because map nodes do not move.
const TextRenderer::FontFile* TextRenderer::LoadFontFile(const char* name) {
  const std::filesystem::path path = Paths::Assets() / "Fonts" / name;
  auto [found, added] = fontFiles_.try_emplace(path.string());
  FontFile& file = found->second;
  if (added) {
    std::optional<std::string> bytes = ReadFileText(path);
    if (bytes && !bytes->empty()) {
      file.bytes.assign(bytes->begin(), bytes->end());
    } else {
      file.failed = true;
      // Bold falls back to the regular face drawn in bold, so only a missing regular face is an error.
      Log::Write(std::strcmp(name, kBoldFont) == 0 ? LogLevel::Warning : LogLevel::Error,
                 "Load font " + path.string() + " Error : file not found or empty.");
    }
  }
  return file.failed ? nullptr : &file;
}

const TextRenderer::FontFile* TextRenderer::FaceFile(FontFace face, bool bold, bool& syntheticBold) {
  // The log face has one weight; without its file the log falls back to the game's face.
  const FontFile* file = face == FontFace::Log ? LoadFontFile(kLogFont) : nullptr;
  if (!file && bold) file = LoadFontFile(kBoldFont);
  // With the game's face in bold, a found bold file is used as it is, while a missing one means
  // the regular file with SDL_ttf's bold style. The log file has no bold of its own, so it is
  // thickened too.
  syntheticBold = bold && (!file || face == FontFace::Log);
  return file ? file : LoadFontFile(kRegularFont);
}

TTF_Font* TextRenderer::Font(FontFace face, bool bold, int pixelSize, std::int64_t frame) {
  if (!ttfReady_) return nullptr;
  auto [found, added] = fonts_.try_emplace({face, bold, pixelSize});
  FontEntry& entry = found->second;
  entry.lastUsedFrame = frame;
  // A font that failed to open stays here as null, so it is neither retried nor logged again until
  // Evict drops the entry.
  if (!added) return entry.font;

  bool syntheticBold = false;
  const FontFile* file = FaceFile(face, bold, syntheticBold);
  if (!file) return nullptr;
  SDL_RWops* source = SDL_RWFromConstMem(file->bytes.data(), static_cast<int>(file->bytes.size()));
  // The 1 hands `source` to SDL_ttf, which closes it with the font or when opening fails.
  entry.font = source ? TTF_OpenFontRW(source, 1, pixelSize) : nullptr;
  if (!entry.font) {
    Log::Error(std::string("Open font Error : ") + TTF_GetError() + ".");
    return nullptr;
  }
  if (syntheticBold) TTF_SetFontStyle(entry.font, TTF_STYLE_BOLD);
  return entry.font;
}

TextRenderer::Entry* TextRenderer::Find(const std::vector<TextRun>& runs, const TextStyle& style, float maxWidth,
                                        float pixelsPerUnit, std::int64_t frame) {
  // Written as !(x > 0) so that NaN is rejected along with zero and negatives.
  if (!(style.fontSize > 0) || !std::isfinite(style.fontSize) || !(pixelsPerUnit > 0)) return nullptr;
  const int pixelSize =
      static_cast<int>(std::clamp(std::lround(style.fontSize * pixelsPerUnit), 1L, static_cast<long>(kMaxPixelSize)));
  // Taken from the rounded size rather than the canvas scale, so layout pixels convert back to the
  // size asked for. Size 24 at scale 1.4 is 33.6, rendered at 34 pixels, and each pixel is then 24
  // / 34 = 0.706 units.
  const float unitsPerPixel = style.fontSize / static_cast<float>(pixelSize);
  int wrapWidth = 0;
  if (style.wrap && maxWidth > 0 && std::isfinite(maxWidth)) {
    // A limit of 250 units at 0.706 units per pixel wraps at 354 pixels. The upper bound keeps the
    // conversion to int in range, and the lower one keeps a tiny limit from becoming 0, the value
    // used for text that does not wrap.
    wrapWidth = std::max(1, static_cast<int>(std::min(maxWidth / unitsPerPixel, 1e6f)));
  }

  std::string key;
  for (const TextRun& run : runs) {
    key += run.text;
    key += '\x1f';
    AppendBytes(key, run.color);
  }
  key += '\x1e';
  AppendBytes(key, style.face);
  AppendBytes(key, style.bold);
  AppendBytes(key, style.horizontal);
  AppendBytes(key, style.lineSpacing);
  AppendBytes(key, pixelSize);
  AppendBytes(key, wrapWidth);
  const bool outlined = style.outlineWidth > 0 && std::isfinite(style.outlineWidth) && style.outlineColor.a > 0;
  // Wider than the glyphs themselves, a rim is a data fault; the cap keeps the surface bounded.
  const float rimPixels = outlined ? std::min(style.outlineWidth / unitsPerPixel, static_cast<float>(pixelSize)) : 0;
  // Keyed only when a rim is drawn, so texts without one share an entry whatever their unused
  // outline colour.
  if (outlined) {
    AppendBytes(key, rimPixels);
    AppendBytes(key, style.outlineColor);
  }

  if (const auto found = entries_.find(key); found != entries_.end()) {
    found->second.texture.lastUsedFrame = frame;
    return &found->second;
  }
  TTF_Font* font = Font(style.face, style.bold, pixelSize, frame);
  if (!font) return nullptr;
  const FontMetrics metrics{TTF_FontHeight(font), TTF_FontLineSkip(font)};
  const MeasureFunction measure = [font](std::string_view text) {
    int width = 0;
    // The view need not end in a zero byte, so it is copied for the C call. Text that cannot be
    // measured counts as 0 wide.
    if (!text.empty() && TTF_SizeUTF8(font, std::string(text).c_str(), &width, nullptr) != 0) width = 0;
    return width;
  };
  Entry entry;
  entry.layout = LayoutText(runs, wrapWidth, metrics, style.lineSpacing, measure);
  entry.unitsPerPixel = unitsPerPixel;
  entry.pixelSize = pixelSize;
  entry.rimPixels = rimPixels;
  entry.rimColor = style.outlineColor;
  entry.texture.lastUsedFrame = frame;
  // Pointers to unordered_map elements survive rehashing, so the entry's address holds until it is
  // erased.
  return &entries_.emplace(std::move(key), std::move(entry)).first->second;
}

Vec2 TextRenderer::Measure(const std::vector<TextRun>& runs, const TextStyle& style, float maxWidth,
                           float pixelsPerUnit, std::int64_t frame) {
  const Entry* entry = Find(runs, style, maxWidth, pixelsPerUnit, frame);
  if (!entry) return {};
  return Vec2{static_cast<float>(entry->layout.width), static_cast<float>(entry->layout.height)} *
         entry->unitsPerPixel;
}

TextRenderer::Prepared TextRenderer::Prepare(const std::vector<TextRun>& runs, const TextStyle& style, float maxWidth,
                                             float pixelsPerUnit, std::int64_t frame) {
  Entry* entry = Find(runs, style, maxWidth, pixelsPerUnit, frame);
  if (!entry) return {};
  if (!entry->rendered) {
    // Set before the attempt, so a text that fails to render is not tried again on each frame.
    entry->rendered = true;
    // The font is asked for again because it may have been evicted since the layout was made.
    if (TTF_Font* font = Font(style.face, style.bold, entry->pixelSize, frame)) Render(*entry, font, style.horizontal);
  }
  Prepared prepared;
  prepared.size = Vec2{static_cast<float>(entry->layout.width), static_cast<float>(entry->layout.height)} *
                  entry->unitsPerPixel;
  if (entry->rimPixels > 0) prepared.margin = static_cast<float>(OutlineMargin(entry->rimPixels)) * entry->unitsPerPixel;
  if (entry->texture.texture) prepared.texture = &entry->texture;
  return prepared;
}

SDL_Surface* TextRenderer::RenderLayout(const TextLayout& layout, TTF_Font* font, HorizontalAlign align,
                                       const Color* rimColor) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const LaidOutLine& line = layout.lines[i];
    const int lineX = AlignedLineX(layout, line, align);
    for (const LaidOutSegment& segment : line.segments) {
      // The rim fades with its text: a rim alpha of 0.5 on a segment of alpha 0.4 gives 0.2.
      const Color shade = rimColor ? Color{rimColor->r, rimColor->g, rimColor->b, rimColor->a * segment.color.a}
                                   : segment.color;
      const SDL_Color color{ColorByte(shade.r), ColorByte(shade.g), ColorByte(shade.b), ColorByte(shade.a)};
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, segment.text.c_str(), color);
      if (!glyphs) continue;  // a segment of spaces only, say
      // Copied, not blended: blending onto the transparent surface would darken the glyph edges.
      SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
      SDL_Rect target{lineX + segment.x, static_cast<int>(i) * layout.lineAdvance, glyphs->w, glyphs->h};
      SDL_BlitSurface(glyphs, nullptr, surface, &target);
      SDL_FreeSurface(glyphs);
    }
  }
  return surface;
}

namespace {

// Copies row by row because a surface's pitch may be larger than width * 4, while RgbaPixels has
// no gaps between rows.
RgbaPixels PixelsOf(const SDL_Surface& surface) {
  RgbaPixels pixels;
  pixels.width = surface.w;
  pixels.height = surface.h;
  const std::size_t row = static_cast<std::size_t>(surface.w) * 4;
  pixels.bytes.resize(row * static_cast<std::size_t>(surface.h));
  for (int y = 0; y < surface.h; ++y) {
    std::memcpy(&pixels.bytes[row * static_cast<std::size_t>(y)], static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch, row);
  }
  return pixels;
}

}  // namespace

void TextRenderer::Render(Entry& entry, TTF_Font* font, HorizontalAlign align) {
  const TextLayout& layout = entry.layout;
  // An empty layout leaves the texture null, which Prepare passes on as nothing to draw.
  if (layout.width <= 0 || layout.height <= 0) return;
  ++textRenders_;
  SDL_Surface* surface = RenderLayout(layout, font, align, nullptr);
  RgbaPixels outlined;
  if (surface && entry.rimPixels > 0) {
    SDL_Surface* rim = RenderLayout(layout, font, align, &entry.rimColor);
    if (rim) {
      outlined = ComposeOutlined(PixelsOf(*surface), PixelsOf(*rim), entry.rimPixels);
      SDL_FreeSurface(rim);
    }
    SDL_FreeSurface(surface);
    // This surface borrows the bytes of `outlined` without copying them, which is why that buffer
    // is declared outside the block and must live until the surface is freed.
    surface = rim ? SDL_CreateRGBSurfaceWithFormatFrom(outlined.bytes.data(), outlined.width, outlined.height, 32,
                                                       outlined.width * 4, SDL_PIXELFORMAT_RGBA32)
                  : nullptr;
  }
  if (!surface) {
    Log::Error(std::string("Render text Error : ") + SDL_GetError() + ".");
    return;
  }
  entry.texture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  entry.texture.id = NewTextureId();
  entry.texture.width = surface->w;
  entry.texture.height = surface->h;
  SDL_FreeSurface(surface);
  if (!entry.texture.texture) {
    Log::Error(std::string("Render text Error : ") + SDL_GetError() + ".");
    return;
  }
  SDL_SetTextureBlendMode(entry.texture.texture, SDL_BLENDMODE_BLEND);
  // The box is sized in design units, so texture and screen pixels need not match one to one, as
  // with 34 rendered for 33.6.
  SDL_SetTextureScaleMode(entry.texture.texture, SDL_ScaleModeLinear);
  textureBytes_ += TextureBytesOf(entry.texture);
}

// Lists characters in text order, repeats included, and lists all of them when the font cannot be
// opened. The text is expected to be valid UTF-8. Passing frame 0 marks the font as long unused,
// so an Evict with a positive `oldestKept` closes it.
std::u32string TextRenderer::MissingGlyphs(FontFace face, std::string_view text) {
  std::u32string missing;
  TTF_Font* font = Font(face, false, 32, 0);
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Keeps the payload bits of the lead byte; the loop then adds six bits per following byte. For
    // C3 A9 the lead gives 3, and (3 << 6) | 0x29 is E9.
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += static_cast<std::size_t>(length);
    if (!font || !TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) missing += c;
  }
  return missing;
}

// Entries stamped with `frame`, even if only measured, are kept, so the total may stay above the
// budget. Fonts are left open.
void TextRenderer::TrimToBudget(std::int64_t frame) {
  if (textureBytes_ <= kTextureBudgetBytes) return;
  EvictUnused(entries_, frame, [](Entry& entry) -> CachedTexture& { return entry.texture; });
  CountTextureBytes();
}

// Recounts from scratch, since EvictUnused does not report what it freed.
void TextRenderer::CountTextureBytes() {
  textureBytes_ = 0;
  for (const auto& [key, entry] : entries_) {
    if (entry.texture.texture) {
      textureBytes_ += TextureBytesOf(entry.texture);
    }
  }
}

// A font is stamped only when a text is laid out or rendered, so it can age out while its cached
// textures are still drawn. That costs little: Font reopens it from the bytes in fontFiles_, which
// are never dropped here.
void TextRenderer::Evict(std::int64_t oldestKept) {
  EvictUnused(entries_, oldestKept, [](Entry& entry) -> CachedTexture& { return entry.texture; });
  CountTextureBytes();
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    if (it->second.lastUsedFrame < oldestKept) {
      if (it->second.font) TTF_CloseFont(it->second.font);
      it = fonts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
