#pragma once
// Text through SDL_ttf with the bundled fonts (assets/Fonts). A font size in design units is
// rendered at the canvas scale, rounded to whole pixels. Layouts and their textures are cached by
// (runs, style, pixel size, wrap width), so a screen whose texts do not change renders no text.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture_cache.h"

struct SDL_Renderer;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextRenderer {
 public:
  // Font files, looked up under Paths::Assets() / "Fonts".
  static constexpr const char* kRegularFont = "NotoSans-Regular.ttf";
  static constexpr const char* kBoldFont = "NotoSans-Bold.ttf";
  static constexpr const char* kLogFont = "WenQuanYiMicroHei-Log.ttf";

  explicit TextRenderer(SDL_Renderer* renderer);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  struct Prepared {
    const CachedTexture* texture = nullptr;  // null when there is nothing to draw
    Vec2 size;                               // of the laid-out box, design units
    float margin = 0;  // design units the texture reaches past that box on every side (a rim)
  };

  // `maxWidth` in design units, used only when the style wraps; `pixelsPerUnit` is the canvas scale.
  Vec2 Measure(const std::vector<TextRun>& runs, const TextStyle& style, float maxWidth, float pixelsPerUnit,
               std::int64_t frame);
  Prepared Prepare(const std::vector<TextRun>& runs, const TextStyle& style, float maxWidth, float pixelsPerUnit,
                   std::int64_t frame);
  void Evict(std::int64_t oldestKept);
  // Texts that change every frame (a counting reward) would fill the cache before ageing out, so
  // past this many bytes of text textures everything not drawn in `frame` goes at once.
  static constexpr std::size_t kTextureBudgetBytes = 32u << 20;
  void TrimToBudget(std::int64_t frame);
  std::size_t TextureBytes() const { return textureBytes_; }

  std::uint64_t TextRenders() const { return textRenders_; }
  std::size_t CachedCount() const { return entries_.size(); }

  // The characters of the UTF-8 `text` that `face` has no glyph for (they would show as boxes).
  std::u32string MissingGlyphs(FontFace face, std::string_view text);

 private:
  struct Entry {
    TextLayout layout;
    float unitsPerPixel = 0;
    int pixelSize = 0;
    float rimPixels = 0;  // an outline's width
    Color rimColor;
    bool rendered = false;
    CachedTexture texture;
  };
  struct FontFile {
    std::vector<char> bytes;  // TTF_Font reads glyphs from here for as long as it lives
    bool failed = false;
  };
  struct FontEntry {
    TTF_Font* font = nullptr;
    std::int64_t lastUsedFrame = 0;
  };

  Entry* Find(const std::vector<TextRun>& runs, const TextStyle& style, float maxWidth, float pixelsPerUnit,
              std::int64_t frame);
  TTF_Font* Font(FontFace face, bool bold, int pixelSize, std::int64_t frame);
  const FontFile* LoadFontFile(const char* name);
  void Render(Entry& entry, TTF_Font* font, HorizontalAlign align);
  // The laid-out text in its runs' colours, or all in `rimColor` when given; null on failure.
  SDL_Surface* RenderLayout(const TextLayout& layout, TTF_Font* font, HorizontalAlign align, const Color* rimColor);
  const FontFile* FaceFile(FontFace face, bool bold, bool& syntheticBold);
  void CountTextureBytes();

  SDL_Renderer* renderer_;
  bool ttfReady_ = false;
  std::map<std::string, FontFile> fontFiles_;
  std::map<std::tuple<FontFace, bool, int>, FontEntry> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t textRenders_ = 0;
  std::size_t textureBytes_ = 0;
};

}  // namespace engine
