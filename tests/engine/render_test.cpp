#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/color_bytes.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/image_file.h"
#include "engine/render/letterbox.h"
#include "engine/render/raster_cache.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/screen_quad.h"
#include "engine/render/sdl_canvas.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_textures.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_outline.h"
#include "engine/render/text_renderer.h"
#include "engine/render/uv_wrap.h"
#include "engine/render/window.h"
#include "engine/res/paths.h"
#include "engine/res/resources.h"
#include "support/frame_compare.h"
#include "support/scratch_path.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, std::string_view content) {
  // Parent folders are made first because opening an output stream does not create them. The
  // stream is a temporary, so the file is flushed and closed when the statement ends, and a loader
  // called next sees the full content.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// The smallest PNG prefix the header reader needs: signature, then an IHDR chunk.
std::string PngHeader(std::uint32_t width, std::uint32_t height, std::string_view chunk = "IHDR") {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  // The length is passed explicitly because the text starts with zero bytes; built from the plain
  // literal, the string would be empty.
  bytes += std::string("\0\0\0\x0d", 4);
  bytes += chunk;
  for (std::uint32_t value : {width, height}) {
    // PNG stores numbers with the highest byte first, so 300 is written as 00 00 01 2C. The width
    // ends at byte 20 of the result and the height at byte 24, which is why the truncated case,
    // cut to 20 bytes, has a width but no height.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xff);
  }
  // These five bytes complete the chunk's data. No checksum and no image data follow, so the
  // result is enough to read a size from but cannot be decoded as a picture.
  bytes += std::string("\x08\x06\0\0\0", 5);
  return bytes;
}

// Each test gets its own assets folder; the previous one is put back afterwards.
class AssetsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = tavrin::test_support::TestScratchPath("tavrin-render");
    // Files left by a run that ended early would otherwise show up in folder listings such as the
    // atlas test's.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Read before SetAssets replaces it, or TearDown would restore the scratch folder instead of
    // the old one.
    previousAssets = Paths::Assets();
    Paths::SetAssets(dir);
  }
  void TearDown() override {
    // The old folder is put back before the scratch folder is deleted, so the global path does not
    // point at a removed folder in between.
    Paths::SetAssets(previousAssets);
    fs::remove_all(dir);
  }
  fs::path dir;
  fs::path previousAssets;
};

// ---- sprite files ----

struct SpriteFileCase {
  const char* file;
  // Held as a std::string and not a C string because the PNG cases contain zero bytes.
  std::string content;
  std::optional<Vec2> size;  // nullopt: rejected with an error naming the file and `fault`
  const char* fault = "";
};

class SpriteFileTest : public AssetsFolderTest {};

// The table fixes which source of the size wins. Width and height in px or without a unit come
// first; relative or physical units such as 50% and 20mm fall back to the viewBox. With one side
// given, the other follows the viewBox ratio: width 200 over a 100 x 50 box gives 200 x 100. Tags
// inside comments or the DOCTYPE are passed over, and an svg nested in another root does not
// count. The value 1e39 is beyond the range of a float, so it is refused as a size.
TEST_F(SpriteFileTest, NativeSizeFromSvgRootOrPngHeader) {
  const SpriteFileCase cases[] = {
      {"plain.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80"><rect/></svg>)", Vec2{120, 80}},
      {"prolog.svg",
       "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n"
       "<!DOCTYPE svg [ <!ENTITY a \"<b>\"> ]>\n<svg width='64px' height = '32px'/>",
       Vec2{64, 32}},
      {"viewbox.svg", R"(<svg viewBox="0 0 300 150"></svg>)", Vec2{300, 150}},
      {"relative.svg", R"(<svg width="50%" height="20mm" viewBox="0,0,40,20"></svg>)", Vec2{40, 20}},
      {"width-only.svg", R"(<svg width="200" viewBox="0 0 100 50"></svg>)", Vec2{200, 100}},
      {"prefixed.svg", R"(<svg:svg xmlns:svg="http://www.w3.org/2000/svg" height="10" viewBox="0 0 30 10"/>)",
       Vec2{30, 10}},
      {"UPPER.PNG", PngHeader(300, 200), Vec2{300, 200}},
      {"zero.svg", R"(<svg width="0" height="10"></svg>)", std::nullopt, "no px width/height and no viewBox"},
      {"huge.svg", R"(<svg width="1e39" height="5"></svg>)", std::nullopt, "no px width/height"},
      {"bad-box.svg", R"(<svg viewBox="0 0 -5 5"></svg>)", std::nullopt, "unreadable viewBox"},
      {"html.svg", R"(<html><svg width="1" height="1"/></html>)", std::nullopt, "root element is <html>"},
      {"open.svg", R"(<svg width="10" height="10)", std::nullopt, "malformed <svg> start tag"},
      {"empty.svg", "", std::nullopt, "no root element"},
      {"short.png", PngHeader(3, 2).substr(0, 20), std::nullopt, "truncated PNG"},
      {"jpeg.png", "\xff\xd8\xff\xe0 not a png at all", std::nullopt, "bad signature"},
      {"zero.png", PngHeader(0, 2), std::nullopt, "invalid PNG dimensions 0x2"},
      {"chunk.png", PngHeader(3, 2, "IDAT"), std::nullopt, "missing IHDR"},
      {"notes.txt", "hello", std::nullopt, "not an .svg or .png file"},
  };
  for (const SpriteFileCase& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(dir / c.file, c.content);
    // A new capture for each case starts the count at zero, so the check for exactly one error is
    // about this file alone.
    LogCapture log;
    const SpritePtr sprite = LoadSpriteFile(dir / c.file);
    if (c.size) {
      // The fatal form leaves the test here on a null sprite, before the lines below dereference
      // it.
      ASSERT_TRUE(sprite);
      EXPECT_EQ(sprite->size, *c.size);
      EXPECT_EQ(sprite->name, fs::path(c.file).stem().string());
      EXPECT_TRUE(sprite->file.is_absolute());
      EXPECT_TRUE(log.Lines().empty());
    } else {
      EXPECT_FALSE(sprite);
      ASSERT_EQ(log.Count(LogLevel::Error), 1u);
      EXPECT_NE(log.Lines()[0].text.find(c.file), std::string::npos) << log.Lines()[0].text;
      EXPECT_NE(log.Lines()[0].text.find(c.fault), std::string::npos) << log.Lines()[0].text;
    }
  }
  LogCapture log;
  EXPECT_FALSE(LoadSpriteFile(dir / "missing.svg"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Load sprite " + (dir / "missing.svg").string() +
                                                " Error : file not found."));
}

TEST_F(SpriteFileTest, LoadSpriteByResourcePathWithOrWithoutExtension) {
  WriteFile(dir / "Sprites/Loading/Title.svg", R"(<svg width="400" height="100"/>)");
  WriteFile(dir / "Sprites/Loading/Title.json", "{}");  // a template beside it must not be taken for the sprite
  WriteFile(dir / "Sprites/Icon.png", PngHeader(16, 16));

  const SpritePtr title = LoadSprite("Sprites/Loading/Title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->size, (Vec2{400, 100}));
  // Comparing the pointers shows that the same object came back, not merely an equal one. For the
  // spelling with the extension just the size is compared, so whether both spellings share one
  // object is left open.
  EXPECT_EQ(LoadSprite("Sprites/Loading/Title"), title) << "cached";
  ASSERT_TRUE(LoadSprite("Sprites/Loading/Title.svg"));
  EXPECT_EQ(LoadSprite("Sprites/Loading/Title.svg")->size, title->size);
  ASSERT_TRUE(LoadSprite("Sprites/Icon"));
  EXPECT_EQ(LoadSprite("Sprites/Icon")->size, (Vec2{16, 16}));

  LogCapture log;
  EXPECT_FALSE(LoadSprite("Sprites/Nothing"));
  // The second call is deliberate: a failed lookup has to be remembered too, or a sprite missing
  // from a scene would add an error per frame to the log.
  EXPECT_FALSE(LoadSprite("Sprites/Nothing"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "a missing sprite drawn every frame is reported once";
}

// An atlas takes the readable sprites directly inside its folder and names them by file name
// without extension. Names are expected in sorted order, whatever order the files were written in.
// One broken sprite costs one error and its own entry, not the whole atlas; a text file is skipped
// without an error, and subfolders are not searched.
TEST_F(SpriteFileTest, AtlasHoldsTheSpritesOfItsFolder) {
  const fs::path folder = dir / "SpriteAtlas/Dice";
  WriteFile(folder / "Step_Cash.svg", R"(<svg width="90" height="60"/>)");
  WriteFile(folder / "Bee.png", PngHeader(32, 48));
  WriteFile(folder / "Broken.svg", "<svg/>");
  WriteFile(folder / "readme.txt", "not a sprite");
  WriteFile(folder / "Nested/Deep.svg", R"(<svg width="1" height="1"/>)");

  LogCapture log;
  const auto atlas = SpriteAtlas::Load("SpriteAtlas/Dice");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->SpriteNames(), (std::vector<std::string>{"Bee", "Step_Cash"}));
  ASSERT_TRUE(atlas->GetSprite("Step_Cash"));
  EXPECT_EQ(atlas->GetSprite("Step_Cash")->size, (Vec2{90, 60}));
  EXPECT_EQ(atlas->GetSprite("Bee")->size, (Vec2{32, 48}));
  EXPECT_FALSE(atlas->GetSprite("Broken"));
  EXPECT_FALSE(atlas->GetSprite("Deep"));
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_NE(log.Lines()[0].text.find("Broken.svg"), std::string::npos);

  log.Clear();
  EXPECT_FALSE(SpriteAtlas::Load("SpriteAtlas/None"));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Load SpriteAtlas " + (dir / "SpriteAtlas/None").string() + " Error : folder not found."));
}

// ---- geometry ----

TEST(Letterbox, MapsDesignUnitsToWindowPixelsAndBack) {
  struct Case {
    int width, height;
    float scale;
    float canvasHeight;  // design units
    Rect viewport;       // top-left x, y, size in pixels
  };
  const Case cases[] = {
      {540, 960, 0.5f, 1920, {0, 0, 540, 960}},                // the default window: exact fit
      {1080, 2400, 1.0f, 2400, {0, 0, 1080, 2400}},            // a tall phone: filled, the canvas grows
      {432, 960, 0.4f, 2400, {0, 0, 432, 960}},                // the same shape in a small window
      {1080, 2800, 1.0f, 2520, {0, 140, 1080, 2520}},          // past 9:21: bars above and below
      {1080, 1080, 0.5625f, 1920, {236.25f, 0, 607.5f, 1080}},  // square: bars at the sides
      {1920, 1080, 0.5625f, 1920, {656.25f, 0, 607.5f, 1080}},  // landscape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const Letterbox box = Letterbox::Fit(c.width, c.height);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_FLOAT_EQ(box.canvasHeight, c.canvasHeight);
    const Rect viewport = box.Viewport();
    EXPECT_FLOAT_EQ(viewport.x, c.viewport.x);
    EXPECT_FLOAT_EQ(viewport.y, c.viewport.y);
    EXPECT_FLOAT_EQ(viewport.width, c.viewport.width);
    EXPECT_FLOAT_EQ(viewport.height, c.viewport.height);
    // The canvas's top-left corner (y up) is the viewport's top-left pixel (y down).
    const float top = c.canvasHeight / 2;
    const Vec2 topLeft = box.ToPixels({-540, top});
    EXPECT_FLOAT_EQ(topLeft.x, c.viewport.x);
    EXPECT_FLOAT_EQ(topLeft.y, c.viewport.y);
    const Vec2 bottomRight = box.ToPixels({540, -top});
    EXPECT_FLOAT_EQ(bottomRight.x, c.viewport.x + c.viewport.width);
    EXPECT_FLOAT_EQ(bottomRight.y, c.viewport.y + c.viewport.height);
    const Vec2 centre = box.ToDesign({c.width * 0.5f, c.height * 0.5f});
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
    for (const Vec2 design : {Vec2{-540, 960}, Vec2{123.5f, -700}, Vec2{700, 1000}}) {
      const Vec2 back = box.ToDesign(box.ToPixels(design));
      EXPECT_NEAR(back.x, design.x, 1e-2);
      EXPECT_NEAR(back.y, design.y, 1e-2);
    }
  }
  EXPECT_EQ(Letterbox::Fit(0, 0).ToDesign({10, 10}), (Vec2{0, 0})) << "a window without area";
}

// Where SDL_RenderCopyEx puts a texture corner (u, v in 0..1, v down) for a decomposed quad.
Vec2 CornerOnScreen(const ScreenQuad& quad, float u, float v) {
  // The flip is applied to the texture coordinate before the turn, and the turn is about the
  // centre of the unrotated box. With y down, a positive angle turns clockwise on screen. For the
  // quarter turn case the centre is (75, 50) and the size 100 x 50, so corner (0, 0) has dx = -50
  // and dy = -25 and lands on (75 + 25, 50 - 50) = (100, 0), the case's origin.
  if (quad.flipVertical) v = 1 - v;
  const double angle = quad.angleDegrees * 3.14159265358979323846 / 180.0;
  const float dx = (u - 0.5f) * quad.width, dy = (v - 0.5f) * quad.height;
  return {static_cast<float>(quad.x + quad.width * 0.5f + dx * std::cos(angle) - dy * std::sin(angle)),
          static_cast<float>(quad.y + quad.height * 0.5f + dx * std::sin(angle) + dy * std::cos(angle))};
}

// Three corners are enough, because they fix the fourth of a parallelogram. A quad carries a
// vertical flip but no horizontal one here, so mirroring in x has to come back as a half turn plus
// a vertical flip. Each case keeps its two edges at right angles, since a box with an angle cannot
// express a skew.
TEST(ScreenQuad, DecomposedQuadPutsEveryCornerBack) {
  struct Case {
    const char* name;
    Vec2 origin, alongWidth, alongHeight;
  };
  const Case cases[] = {
      {"plain", {10, 20}, {100, 0}, {0, 50}},
      {"quarter turn", {100, 0}, {0, 100}, {-50, 0}},
      {"mirrored in y", {0, 50}, {100, 0}, {0, -50}},
      {"mirrored in x", {100, 0}, {-100, 0}, {0, 50}},
      {"turned, stretched and mirrored", {300, 200}, {70.7f, 70.7f}, {30, -30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenQuad quad = DecomposeQuad(c.origin, c.alongWidth, c.alongHeight);
    const Vec2 expected[3] = {c.origin, c.origin + c.alongWidth, c.origin + c.alongHeight};
    const Vec2 actual[3] = {CornerOnScreen(quad, 0, 0), CornerOnScreen(quad, 1, 0), CornerOnScreen(quad, 0, 1)};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(actual[i].x, expected[i].x, 1e-2) << "corner " << i;
      EXPECT_NEAR(actual[i].y, expected[i].y, 1e-2) << "corner " << i;
    }
  }
}

// A span pairs a part of the quad (local, 0 to 1) with a part of one texture copy. Starting at
// 0.25 with length 1, the samples run from 0.25 to 1.25 and cross a whole copy at local 0.75,
// which gives two spans. With a negative length the texture range still rises while the local
// range runs backwards, so the mirroring is carried by the local ends.
TEST(UvWrap, SplitsTheSampledRangeAtWholeCopies) {
  struct Case {
    const char* name;
    float start, length;
    std::vector<UvSpan> spans;
  };
  const Case cases[] = {
      {"no scroll", 0, 1, {{0, 1, 0, 1}}},
      {"quarter scroll", 0.25f, 1, {{0, 0.75f, 0.25f, 1}, {0.75f, 1, 0, 0.25f}}},
      {"negative scroll", -0.25f, 1, {{0, 0.25f, 0.75f, 1}, {0.25f, 1, 0, 0.75f}}},
      {"two copies", 3, 2, {{0, 0.5f, 0, 1}, {0.5f, 1, 0, 1}}},
      {"mirrored", 0.5f, -1, {{1, 0.5f, 0.5f, 1}, {0.5f, 0, 0, 0.5f}}},
      {"nothing sampled", 0.5f, 0, {}},
      {"not a number", NAN, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<UvSpan> spans = SplitWrapped(c.start, c.length);
    // Fatal on a mismatch, because the loop below indexes both lists by the same counter.
    ASSERT_EQ(spans.size(), c.spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
      EXPECT_NEAR(spans[i].localStart, c.spans[i].localStart, 1e-5);
      EXPECT_NEAR(spans[i].localEnd, c.spans[i].localEnd, 1e-5);
      EXPECT_NEAR(spans[i].texStart, c.spans[i].texStart, 1e-5);
      EXPECT_NEAR(spans[i].texEnd, c.spans[i].texEnd, 1e-5);
    }
  }
  // A million copies would otherwise mean a million spans, and so as many pieces to draw for one
  // sprite.
  EXPECT_EQ(SplitWrapped(0, 1e6f).size(), 32u) << "a runaway tiling count is capped";
}

// ---- text layout ----

// Ten pixels per code point.
int FakeMeasure(std::string_view text) { return 10 * static_cast<int>(RecordingCanvas::CodePoints(text)); }

// Joins a line's segments and drops their colours and positions, so the wrapping cases can compare
// plain text no matter how a line was divided into runs.
std::vector<std::string> LineTexts(const TextLayout& layout) {
  std::vector<std::string> lines;
  for (const LaidOutLine& line : layout.lines) {
    std::string text;
    for (const LaidOutSegment& segment : line.segments) text += segment.text;
    lines.push_back(text);
  }
  return lines;
}

// At ten pixels per code point "aa bb" is exactly 50 wide and still fits in 50, so the limit is
// inclusive. A width of 0 turns wrapping off. Text ending in a newline yields a last empty line,
// while no runs at all yield no lines. "ab" and "cde" style neighbours without a space form one
// word: "abcd" needs 40 pixels, so at 30 it is split into "abc" and "d", and the rest joins the
// second line.
TEST(TextLayout, WrapsGreedilyAtTheWidth) {
  const Color white{}, red{1, 0, 0, 1};
  struct Case {
    const char* name;
    std::vector<TextRun> runs;
    int maxWidth;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"fits exactly", {{"aa bb cc", white}}, 50, {"aa bb", "cc"}},
      {"one word a line", {{"aa bb cc", white}}, 40, {"aa", "bb", "cc"}},
      {"no wrap width", {{"aa bb cc", white}}, 0, {"aa bb cc"}},
      {"spaces at a wrap vanish", {{"aa   bb", white}}, 30, {"aa", "bb"}},
      {"an opening indent stays", {{"  a", white}}, 0, {"  a"}},
      {"newlines, empty lines too", {{"a\n\nb\n", white}}, 0, {"a", "", "b", ""}},
      {"a long word breaks between letters", {{"abcdefgh", white}}, 30, {"abc", "def", "gh"}},
      {"breaks between code points, not bytes", {{"ããã", white}}, 20, {"ãã", "ã"}},
      {"a word across runs breaks only at need", {{"ab", red}, {"cd e", white}}, 30, {"abc", "d e"}},
      {"nothing", {}, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextLayout layout = LayoutText(c.runs, c.maxWidth, {12, 15}, 1.0f, FakeMeasure);
    EXPECT_EQ(LineTexts(layout), c.lines);
    // The texts alone would not reveal a wrong stored width, and alignment depends on that width.
    for (const LaidOutLine& line : layout.lines) {
      if (c.maxWidth > 0) {
        EXPECT_LE(line.width, c.maxWidth);
      }
    }
  }
}

TEST(TextLayout, KeepsRunColoursAndPlacesLines) {
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  // The metrics are a line height of 12 and an advance of 15, here with a line spacing of 2. The
  // advance becomes 15 * 2 = 30 and two lines take 12 + 30 = 42, since the last line adds its
  // height and not another advance. Segments start at 0, 40 and 80 because the accented letters
  // count once each. The second line is 20 wide in a layout of 100, so centred it starts at 40 and
  // right-aligned at 80.
  const TextLayout layout = LayoutText({{"Olá ", red}, {"ação", blue}, {" x\nyy", red}}, 0, {12, 15}, 2.0f,
                                       FakeMeasure);
  ASSERT_EQ(layout.lines.size(), 2u);
  const auto& first = layout.lines[0].segments;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].text, "Olá ");
  EXPECT_EQ(first[0].color, red);
  EXPECT_EQ(first[1].text, "ação");
  EXPECT_EQ(first[1].color, blue);
  EXPECT_EQ(first[1].x, 40);
  EXPECT_EQ(first[2].x, 80);
  EXPECT_EQ(layout.lines[0].width, 100);
  EXPECT_EQ(layout.width, 100);
  EXPECT_EQ(layout.lineAdvance, 30);
  EXPECT_EQ(layout.height, 12 + 30);
  EXPECT_EQ(AlignedLineX(layout, layout.lines[1], HorizontalAlign::Center), 40);
  EXPECT_EQ(AlignedLineX(layout, layout.lines[1], HorizontalAlign::Right), 80);
}

// ---- frame pacing ----

// A clock that moves only when the frame "works" or the pacer sleeps (with a fixed overshoot).
struct FakeTime {
  double now = 0;
  double overshoot = 0;
  std::vector<double> sleeps;
  FramePacer Pacer(int fps) {
    // Both callbacks capture this object's address, so it must outlive the pacer and stay where it
    // is. The tests declare it before the pacer for that reason.
    return FramePacer(fps, [this] { return now; }, [this](double s) {
      sleeps.push_back(s);
      now += s + overshoot;
    });
  }
};

// One lit pixel outlined one pixel wide: the rim lands on every side of it in the rim's colour,
// the text stays on top, and a half-transparent text keeps its colour (no darkening by alpha).
TEST(TextOutline, RimSurroundsTheTextWhichStaysOnTop) {
  const auto image = [](std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    RgbaPixels pixels{3, 3, std::vector<std::uint8_t>(3 * 3 * 4, 0)};
    std::uint8_t* centre = &pixels.bytes[(1 * 3 + 1) * 4];
    centre[0] = r, centre[1] = g, centre[2] = b, centre[3] = a;
    return pixels;
  };
  const RgbaPixels outlined = ComposeOutlined(image(255, 255, 255, 255), image(0, 0, 0, 255), 1.0f);
  ASSERT_EQ(OutlineMargin(1.0f), 2);
  ASSERT_EQ(outlined.width, 7);
  ASSERT_EQ(outlined.height, 7);
  const auto at = [&](const RgbaPixels& pixels, int x, int y) {
    const std::uint8_t* p = &pixels.bytes[(static_cast<std::size_t>(y) * pixels.width + x) * 4];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(at(outlined, 3, 3), (std::vector<int>{255, 255, 255, 255})) << "the text on top";
  for (const auto& [x, y] : {std::pair{4, 3}, {2, 3}, {3, 4}, {3, 2}}) {
    EXPECT_EQ(at(outlined, x, y), (std::vector<int>{0, 0, 0, 255})) << "rim at " << x << "," << y;
  }
  const std::vector<int> diagonal = at(outlined, 4, 4);
  EXPECT_EQ(diagonal[0], 0) << "a diagonal stamp keeps the rim's colour";
  EXPECT_GT(diagonal[3], 0);
  EXPECT_LT(diagonal[3], 255) << "a stamp between pixels covers part of one";
  EXPECT_EQ(at(outlined, 0, 0)[3], 0) << "far from the text nothing is drawn";

  const RgbaPixels faint = ComposeOutlined(image(255, 0, 0, 128), image(0, 0, 0, 0), 1.0f);
  EXPECT_EQ(at(faint, 3, 3), (std::vector<int>{255, 0, 0, 128}));
}

// The pacer has to aim at a running schedule and not at a fixed sleep. With a period of 16.667 ms,
// the first frame works 2, sleeps 14.667 and wakes at 17.667 because of the overshoot. The second
// starts 1 ms late, so it sleeps 13.667 and again wakes 1 ms after its mark. Sleeping a whole
// remainder from each start would add 1 ms per frame.
TEST(FramePacer, SleepsOutShortFramesWithoutDrift) {
  FakeTime time;
  time.overshoot = 0.001;
  FramePacer pacer = time.Pacer(60);
  for (int frame = 0; frame < 10; ++frame) {
    time.now += 0.002;
    pacer.EndFrame();
  }
  ASSERT_EQ(time.sleeps.size(), 10u);
  // Overshoot is paid back by the next frame, so ten frames take ten periods (plus the last overshoot).
  EXPECT_NEAR(time.now, 10.0 / 60 + 0.001, 1e-9);
}

TEST(FramePacer, LeavesVsyncedAndLateFramesAlone) {
  FakeTime time;
  FramePacer pacer = time.Pacer(60);
  // This frame is about 0.07 ms short of a 60 Hz period. A gap that small must not lead to a
  // sleep, which could overshoot and miss the next refresh.
  time.now += 0.0166;  // vsync paced this one
  EXPECT_NEAR(pacer.EndFrame(), 0.0166, 1e-9);
  time.now += 0.05;  // a slow frame
  EXPECT_NEAR(pacer.EndFrame(), 0.05, 1e-9);
  EXPECT_TRUE(time.sleeps.empty());
  // After the late frame the schedule restarts from the present time. Keeping the old marks would
  // let several fast frames through unpaced until the lost 33 ms were made up. The returned
  // duration includes the sleep.
  time.now += 0.002;  // the next fast frame gets a whole period, not a catch-up sprint
  EXPECT_NEAR(pacer.EndFrame(), 1.0 / 60, 1e-9);

  FakeTime unpaced;
  // A rate of 0 means no cap, so the pacer only reports the time that passed.
  FramePacer uncapped = unpaced.Pacer(0);
  unpaced.now += 0.001;
  EXPECT_NEAR(uncapped.EndFrame(), 0.001, 1e-9);
  EXPECT_TRUE(unpaced.sleeps.empty());
}

// ---- recording canvas ----

TEST(RecordingCanvas, RecordsWorldBoundsAndMeasuresByCodePoint) {
  RecordingCanvas canvas;
  const Sprite sprite{"Bee", {}, {10, 10}};
  // The quarter turn swaps the sides of the 40 x 20 rect, and the move centres it on (100, 50).
  // The world bounds are therefore 20 x 40 with the lower-left corner at (90, 30).
  canvas.DrawSprite(sprite, Affine::Translate(100, 50) * Affine::RotateDegrees(90), {-20, -10, 40, 20},
                    {1, 0, 0, 0.5f}, {0, 0.25f});
  const RecordedDraw* draw = canvas.FindSprite("Bee");
  ASSERT_TRUE(draw);
  EXPECT_NEAR(draw->worldRect.x, 90, 1e-4);
  EXPECT_NEAR(draw->worldRect.y, 30, 1e-4);
  EXPECT_NEAR(draw->worldRect.width, 20, 1e-4);
  EXPECT_NEAR(draw->worldRect.height, 40, 1e-4);
  EXPECT_EQ(draw->uvOffset, (Vec2{0, 0.25f}));

  TextStyle style;
  style.fontSize = 40;
  // The recording canvas counts half the font size per code point: 4 * 20 = 80 wide and 40 high.
  // Wrapped at 100, five letters fit on a line, so the next text gives "abcde", "fgh" and "ab":
  // three lines, 120 high.
  EXPECT_EQ(canvas.MeasureText({{"ação", {}}}, style, 0), (Vec2{80, 40}));
  style.wrap = true;
  EXPECT_EQ(canvas.MeasureText({{"abcdefgh", {}}, {"\nab", {}}}, style, 100), (Vec2{100, 120}));
}

// ---- drawing through SDL ----

struct Rgb {
  // Plain ints and not bytes, so that -1 can mark a pixel outside the image and fail any colour
  // comparison.
  int r, g, b;
};

}  // namespace

// Beside the mode, where gtest looks for it.
void PrintTo(WindowMode mode, std::ostream* os) { *os << (mode == WindowMode::Offscreen ? "Offscreen" : "Surface"); }

namespace {

class RenderWindowTest : public AssetsFolderTest, public ::testing::WithParamInterface<WindowMode> {
 protected:
  void SetUp() override {
    AssetsFolderTest::SetUp();
    window = Window::Open({"Tavrin", 600, 960, GetParam(), false});
    // A skip in SetUp leaves out the test body but TearDown still runs, so cleaning up has to cope
    // with a window that was not opened.
    if (!window) GTEST_SKIP() << "no SDL video driver or software renderer can start here";
  }
  void TearDown() override {
    // Closed in the reverse order of SetUp: the window goes while its assets folder still exists.
    window.reset();
    AssetsFolderTest::TearDown();
  }

  // Using a name a second time overwrites the file and loads it again, which the disk cache test
  // relies on to edit a sprite.
  SpritePtr Svg(const std::string& name, std::string_view body, int width = 100, int height = 100) {
    WriteFile(dir / "Sprites" / (name + ".svg"),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
                  std::to_string(height) + "\">" + std::string(body) + "</svg>");
    return LoadSpriteFile(dir / "Sprites" / (name + ".svg"));
  }

  // Presents the frame, saves it as a screenshot and reads that back.
  PixelImage Capture() {
    // The caller begins the frame and leaves it open; it is ended here. A failed save or load is
    // recorded as a failure but still returns an image, so the caller carries on to its own
    // checks.
    window->Canvas().EndFrame();
    window->Present();
    const fs::path shot = dir / "shots" / "frame.png";
    EXPECT_TRUE(window->SaveScreenshot(shot));
    std::optional<PixelImage> image = LoadImagePixels(shot);
    EXPECT_TRUE(image);
    return image ? *image : PixelImage{};
  }

  // A frame of one 100-unit sprite at `scale` pixels per native unit (200 design units at the
  // canvas's half scale); the rasterisations made so far.
  std::uint64_t FrameOfScaledDot(const Sprite& sprite, float scale) {
    SdlCanvas& canvas = window->Canvas();
    canvas.BeginFrame();
    canvas.DrawSprite(sprite, Affine::Scale(scale, scale), {-100, -100, 200, 200}, {});
    canvas.EndFrame();
    return canvas.Stats().rasterisations;
  }

  static Rgb At(const PixelImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {-1, -1, -1};
    // Pixels are four bytes each, in rows from the top. In a 600 wide image, (10, 480) starts at
    // (480 * 600 + 10) * 4 = 1152040. The cast makes the multiplication run in size_t.
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
  }

  static void ExpectColor(const PixelImage& image, int x, int y, Rgb expected, const char* what) {
    const Rgb actual = At(image, x, y);
    // A tolerance of 12 per channel absorbs differences in blending and rounding, such as 127 or
    // 128 for a half, between the two window modes.
    EXPECT_TRUE(std::abs(actual.r - expected.r) <= 12 && std::abs(actual.g - expected.g) <= 12 &&
                std::abs(actual.b - expected.b) <= 12)
        << what << " at (" << x << ", " << y << "): got " << actual.r << "," << actual.g << "," << actual.b
        << " expected " << expected.r << "," << expected.g << "," << expected.b;
  }

  std::unique_ptr<Window> window;
};

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kWhite{255, 255, 255},
    kBlack{0, 0, 0};
const Rgb kBar{ColorByte(SdlCanvas::kBarColor.r), ColorByte(SdlCanvas::kBarColor.g), ColorByte(SdlCanvas::kBarColor.b)};

// 600 x 960 pixels: the canvas is at half scale with bars of 30 pixels at the sides, so design
// point (x, y) lands on pixel (300 + x / 2, 480 - y / 2).
TEST_P(RenderWindowTest, FillsSpritesTintsAndRotationsLandWhereTheyBelong) {
  EXPECT_EQ(window->PixelWidth(), 600);
  EXPECT_EQ(window->PixelHeight(), 960);
  const SpritePtr green = Svg("Green", R"(<rect width="100" height="100" fill="#00ff00"/>)");
  const SpritePtr white = Svg("White", R"(<rect width="100" height="100" fill="#ffffff"/>)");
  // Red on the left, blue on the right: shows which way a rotation went.
  const SpritePtr halves = Svg("Halves", R"(<rect width="100" height="100" fill="#ff0000"/>)"
                                         R"(<rect x="100" width="100" height="100" fill="#0000ff"/>)", 200, 100);
  ASSERT_TRUE(green && white && halves);

  SdlCanvas& canvas = window->Canvas();
  canvas.BeginFrame();
  // The rect is given by its lower-left corner and size, and the transform moves it. This one
  // covers design x -540..-340 and y 760..960, which is pixels x 30..130 and y 0..100: it touches
  // the left bar, (80, 50) is inside and (140, 50) just outside.
  canvas.FillRect(Affine::Translate(-440, 860), {-100, -100, 200, 200}, {1, 0, 0, 1});
  canvas.DrawSprite(*green, Affine::Translate(200, -400), {-100, -100, 200, 200}, {});
  // The tint multiplies the texture, so white times blue is blue. In the next draw the alpha of
  // 0.5 blends white over the black canvas and leaves about 128.
  canvas.DrawSprite(*white, Affine::Translate(-200, -400), {-100, -100, 200, 200}, {0, 0, 1, 1});
  canvas.DrawSprite(*white, Affine::Translate(-200, 400), {-100, -100, 200, 200}, {1, 1, 1, 0.5f});
  canvas.DrawSprite(*halves, Affine::Translate(200, 300) * Affine::RotateDegrees(90), {-100, -50, 200, 100}, {});
  canvas.DrawSprite(*halves, Affine::Translate(0, 0) * Affine::Scale(-1, 1), {-100, -50, 200, 100}, {});
  const PixelImage image = Capture();
  ASSERT_EQ(image.width, 600);

  ExpectColor(image, 10, 480, kBar, "left bar");
  ExpectColor(image, 590, 100, kBar, "right bar");
  ExpectColor(image, 300, 700, kBlack, "empty canvas");
  ExpectColor(image, 80, 50, kRed, "fill");
  ExpectColor(image, 140, 50, kBlack, "beside the fill");
  ExpectColor(image, 400, 680, kGreen, "sprite");
  ExpectColor(image, 200, 680, kBlue, "tinted sprite");
  ExpectColor(image, 200, 280, {128, 128, 128}, "half-transparent sprite");
  // Turned a quarter anticlockwise: the left (red) half now points down.
  ExpectColor(image, 400, 330 + 20, kRed, "rotated sprite, lower half");
  ExpectColor(image, 400, 330 - 20, kBlue, "rotated sprite, upper half");
  // Mirrored in x: red on the right.
  ExpectColor(image, 300 - 20, 480, kBlue, "mirrored sprite, left half");
  ExpectColor(image, 300 + 20, 480, kRed, "mirrored sprite, right half");
}

TEST_P(RenderWindowTest, ScrolledTextureWrapsAround) {
  // Blue over yellow, in texture terms: v from 0.5 to 1 is blue.
  const SpritePtr strip = Svg("Strip", R"(<rect width="100" height="50" fill="#0000ff"/>)"
                                       R"(<rect y="50" width="100" height="50" fill="#ffff00"/>)");
  ASSERT_TRUE(strip);
  SdlCanvas& canvas = window->Canvas();
  canvas.BeginFrame();
  // Scrolled by half a copy: the halves swap.
  canvas.DrawSprite(*strip, Affine::Translate(-200, 0), {-100, -200, 200, 400}, {}, {0, 0.5f});
  // Two copies stacked.
  canvas.DrawSprite(*strip, Affine::Translate(200, 0), {-100, -200, 200, 400}, {}, {0, 0}, {1, 2});
  const PixelImage image = Capture();

  // The strip covers pixels y 380..580. The offset makes v run from 0.5 at the bottom to 1.5 at
  // the top, so the lower half shows v 0.5..1 and the upper half wraps round to 0..0.5.
  ExpectColor(image, 200, 480 - 50, kYellow, "scrolled, upper half");
  ExpectColor(image, 200, 480 + 50, kBlue, "scrolled, lower half");
  // Two copies over 200 pixels leave each colour band 50 high, so these rows are the middles of
  // the four bands, well away from the filtered edges.
  const int quarters[4] = {480 - 75, 480 - 25, 480 + 25, 480 + 75};  // top to bottom
  ExpectColor(image, 400, quarters[0], kBlue, "tiled, top quarter");
  ExpectColor(image, 400, quarters[1], kYellow, "tiled, second quarter");
  ExpectColor(image, 400, quarters[2], kBlue, "tiled, third quarter");
  ExpectColor(image, 400, quarters[3], kYellow, "tiled, bottom quarter");
}

// A reel (a tall strip seen one tenth at a time) scrolled past its end shows no line of the
// background where its two pieces meet.
TEST_P(RenderWindowTest, AScrolledStripShowsNoSeamAtItsCut) {
  const SpritePtr reel = Svg("Reel", R"(<rect width="220" height="2000" fill="#ffffff"/>)", 220, 2000);
  ASSERT_TRUE(reel);
  for (const float offset : {0.94f, 0.945f, 0.97f}) {
    SCOPED_TRACE(offset);
    SdlCanvas& canvas = window->Canvas();
    canvas.BeginFrame();
    canvas.DrawSprite(*reel, Affine::Translate(0, 240), {-110, -100, 220, 200}, {}, {0, offset}, {1, 0.1f});
    const PixelImage image = Capture();
    int dark = 0;
    for (int y = 360 - 48; y <= 360 + 48; ++y) dark += At(image, 300, y).r < 200 ? 1 : 0;
    EXPECT_EQ(dark, 0);
  }
}

TEST_P(RenderWindowTest, ClipsIntersectAndPop) {
  SdlCanvas& canvas = window->Canvas();
  canvas.BeginFrame();
  canvas.PushClip({-540, -960, 540, 1920});  // left half
  canvas.PushClip({-540, 0, 1080, 960});     // top half: only the top-left quarter is left
  // The fill covers the whole canvas, so whatever stays black was cut by the clips. Had the second
  // clip replaced the first, the top-right quarter would be white too.
  canvas.FillRect({}, {-540, -960, 1080, 1920}, {1, 1, 1, 1});
  canvas.PopClip();
  canvas.PopClip();
  // This rect lies in the right half and the bottom half, outside both clips, so it appears only
  // if both pops took effect. It covers pixels x 450..500 and y 780..830.
  canvas.FillRect({}, {300, -700, 100, 100}, {1, 0, 0, 1});
  canvas.FillRect({}, {-2000, -2000, 4000, 100}, {0, 1, 0, 1});  // past the canvas: the bars stay bars
  LogCapture log;
  // One pop more than was pushed must leave the canvas usable and log a warning.
  canvas.PopClip();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PopClip Error : no clip pushed."));
  const PixelImage image = Capture();

  ExpectColor(image, 150, 240, kWhite, "top-left quarter");
  ExpectColor(image, 450, 240, kBlack, "top-right quarter");
  ExpectColor(image, 150, 720, kBlack, "bottom-left quarter");
  ExpectColor(image, 475, 805, kRed, "drawn after the pops");
  ExpectColor(image, 10, 925, kBar, "bar beside a wide fill");
}

TEST_P(RenderWindowTest, SpritesRasteriseOncePerSizeBucket) {
  const SpritePtr sprite = Svg("Dot", R"(<circle cx="50" cy="50" r="50" fill="#ff00ff"/>)");
  ASSERT_TRUE(sprite);
  SdlCanvas& canvas = window->Canvas();
  const auto frameAt = [&](float scale) { return FrameOfScaledDot(*sprite, scale); };
  frameAt(1.0f);
  frameAt(0.9f);
  frameAt(0.95f);
  EXPECT_EQ(canvas.Stats().rasterisations, 1u) << "a small animated scale stays in its bucket";
  if (GetParam() == WindowMode::Surface) {
    frameAt(2.0f);
    EXPECT_EQ(canvas.Stats().rasterisations, 2u) << "drawn twice as large";
  } else {
    window->SetSize(1200, 1920);
    window->PollEvents();
    EXPECT_EQ(window->PixelWidth(), 1200);
    frameAt(1.0f);
    EXPECT_FLOAT_EQ(canvas.Mapping().scale, 1.0f);
    EXPECT_EQ(canvas.Stats().rasterisations, 2u) << "a resize renders at the new scale";
    frameAt(0.5f);
    EXPECT_EQ(canvas.Stats().rasterisations, 2u) << "the same pixel size as before the resize";
  }
  EXPECT_EQ(canvas.Stats().cachedSpriteTextures, 2u);
  for (int i = 0; i < SdlCanvas::kKeepFrames + 30; ++i) {
    canvas.BeginFrame();
    canvas.EndFrame();
  }
  EXPECT_EQ(canvas.Stats().cachedSpriteTextures, 0u) << "sprites not drawn for a while are released";
}

// A pop-up growing in from 0.7 past 1.04 to rest at 1 crosses four buckets; it is rasterised at
// two sizes, never above the one it rests at, and a scale that then holds gets its own bucket.
TEST_P(RenderWindowTest, AGrowingSpritePassesOverBucketsItOnlyCrosses) {
  const SpritePtr sprite = Svg("Dot", R"(<circle cx="50" cy="50" r="50" fill="#ff00ff"/>)");
  ASSERT_TRUE(sprite);
  const auto frameAt = [&](float scale) { return FrameOfScaledDot(*sprite, scale); };
  for (int i = 0; i <= 20; ++i) frameAt(0.7f + 0.34f * static_cast<float>(i) / 20);
  EXPECT_EQ(frameAt(1.0f), 2u) << "0.707 and 1: the 0.84 and 1.19 buckets were only crossed";
  EXPECT_EQ(frameAt(1.0f), 2u);
  EXPECT_EQ(frameAt(1.1f), 2u) << "moving again";
  EXPECT_EQ(frameAt(1.1f), 3u) << "held at 1.1: drawn from its own bucket, never enlarged";
}

// Screens shown one after another: past the byte budget the textures drawn longest ago go, the
// ones of the frame at hand stay, and a screen shown again gets its textures back.
TEST_P(RenderWindowTest, SpriteTexturesKeepToAByteBudgetOldestFirst) {
  std::vector<SpritePtr> screens;
  for (int i = 0; i < 4; ++i) {
    screens.push_back(Svg("Screen" + std::to_string(i), R"(<rect width="200" height="200" fill="#00ff00"/>)", 200, 200));
    ASSERT_TRUE(screens.back());
  }
  const std::size_t oneScreen = 200u * 200u * 4u;
  SpriteTextures textures(window->Renderer(), 4096);
  std::int64_t frame = 0;
  const auto show = [&](int screen) {
    ++frame;
    EXPECT_TRUE(textures.Get(*screens[static_cast<std::size_t>(screen)], 1.0f, frame));
    textures.TrimToBudget(frame, 2 * oneScreen);
  };
  show(0);
  show(1);
  EXPECT_EQ(textures.TextureBytes(), 2 * oneScreen);
  show(2);
  EXPECT_EQ(textures.TextureBytes(), 2 * oneScreen) << "the first screen's texture went";
  EXPECT_EQ(textures.Rasterisations(), 3u);
  show(1);
  show(3);
  EXPECT_EQ(textures.Rasterisations(), 4u) << "screen 1 was kept: drawn more recently than screen 2";
  show(0);
  EXPECT_EQ(textures.Rasterisations(), 5u) << "shown again, made again";
  EXPECT_EQ(textures.CachedCount(), 2u);
  // One frame that needs more than the budget keeps all it draws.
  ++frame;
  for (const SpritePtr& screen : screens) EXPECT_TRUE(textures.Get(*screen, 1.0f, frame));
  textures.TrimToBudget(frame, oneScreen);
  EXPECT_EQ(textures.CachedCount(), 4u);
}

TEST_P(RenderWindowTest, PixelsUploadOnlyWhenTheirRevisionChanges) {
  PixelImage mask{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255), 1};
  // Alpha keeps its 255, so the image is opaque red.
  for (std::size_t i = 0; i < mask.rgba.size(); i += 4) mask.rgba[i + 1] = mask.rgba[i + 2] = 0;  // red
  SdlCanvas& canvas = window->Canvas();
  for (int frame = 0; frame < 3; ++frame) {
    canvas.BeginFrame();
    canvas.DrawPixels(mask, {}, {-100, -100, 200, 200}, {});
    canvas.EndFrame();
  }
  EXPECT_EQ(canvas.Stats().pixelUploads, 1u);
  for (std::size_t i = 0; i < mask.rgba.size(); i += 4) mask.rgba[i] = 0, mask.rgba[i + 1] = 255;  // green
  // The revision is what tells the canvas that the bytes changed. Whoever edits the pixels has to
  // raise it, or the old texture stays on screen.
  ++mask.revision;
  canvas.BeginFrame();
  canvas.DrawPixels(mask, {}, {-100, -100, 200, 200}, {});
  EXPECT_EQ(canvas.Stats().pixelUploads, 2u);
  // A 64 x 64 image needs 16384 bytes and this one has 16. Uploading it would read past the end of
  // the vector, so it has to be refused, and reported once although it is drawn twice.
  PixelImage broken{64, 64, std::vector<std::uint8_t>(16), 1};  // far fewer bytes than 64 x 64 pixels
  LogCapture log;
  canvas.DrawPixels(broken, {}, {300, 300, 100, 100}, {});
  canvas.DrawPixels(broken, {}, {300, 300, 100, 100}, {});
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  const PixelImage image = Capture();
  ExpectColor(image, 300, 480, kGreen, "uploaded pixels");
}

// Less is drawn for the same picture: the last frame again is not drawn at all, and an opaque image
// over the whole canvas hides what lies under it (the canvas fill too). An image with transparent
// corners hides what lies under its opaque middle, turned or not, where the renderer draws a cut
// area as it draws it whole (not the software one, see SdlCanvas::SettleArea); one drawn
// see-through hides nothing.
TEST_P(RenderWindowTest, DrawsOnlyWhatCanBeSeen) {
  const SpritePtr backdrop = Svg("Backdrop", R"(<rect width="1080" height="1920" fill="#0000ff"/>)", 1080, 1920);
  const SpritePtr rounded = Svg("Rounded", R"(<rect width="1080" height="1920" rx="300" fill="#0000ff"/>)", 1080, 1920);
  const SpritePtr dot = Svg("Dot", R"(<rect width="100" height="100" fill="#00ff00"/>)");
  ASSERT_TRUE(backdrop && rounded && dot);
  SdlCanvas& canvas = window->Canvas();
  const auto frame = [&](const SpritePtr& cover, float alpha) {
    canvas.BeginFrame();
    canvas.DrawSprite(*dot, {}, {-100, -100, 200, 200}, {});
    canvas.DrawSprite(*cover, {}, {-540, -960, 1080, 1920}, {1, 1, 1, alpha});
    canvas.DrawSprite(*dot, Affine::Translate(200, -400), {-100, -100, 200, 200}, {});
    return canvas.EndFrame();
  };
  const auto shot = [&] {
    const fs::path file = dir / "shots" / "frame.png";
    EXPECT_TRUE(window->SaveScreenshot(file));
    return LoadImagePixels(file).value_or(PixelImage{});
  };

  EXPECT_TRUE(frame(backdrop, 1));
  EXPECT_EQ(canvas.Stats().drawsCovered, 1u) << "the dot under the backdrop";
  EXPECT_FALSE(frame(backdrop, 1)) << "the same frame again";
  EXPECT_EQ(canvas.Stats().framesUnchanged, 1u);
  PixelImage image = shot();
  ExpectColor(image, 10, 480, kBar, "bar");
  ExpectColor(image, 300, 480, kBlue, "backdrop over the first dot");
  ExpectColor(image, 400, 680, kGreen, "dot over the backdrop");

  const bool cutsAreas = GetParam() != WindowMode::Surface;
  EXPECT_TRUE(frame(rounded, 1));
  EXPECT_EQ(canvas.Stats().drawsCovered, cutsAreas ? 2u : 1u) << "the first dot, under the rounded image's middle";
  EXPECT_TRUE(frame(backdrop, 0.5f));
  EXPECT_EQ(canvas.Stats().drawsCovered, cutsAreas ? 2u : 1u) << "the half backdrop hides nothing";
  image = shot();
  ExpectColor(image, 32, 2, {0, 0, 128}, "half the backdrop over the canvas fill");
  ExpectColor(image, 300, 480, {0, 128, 128}, "the first dot through the half backdrop");
  EXPECT_EQ(canvas.Stats().framesDrawn, 3u);

  // A round opaque dial turning over the backdrop: its middle is drawn from the dial alone.
  const SpritePtr dial = Svg("Dial", R"(<circle cx="200" cy="200" r="200" fill="#ff0000"/>)", 400, 400);
  ASSERT_TRUE(dial);
  const auto turned = [&](float degrees) {
    canvas.BeginFrame();
    canvas.DrawSprite(*backdrop, {}, {-540, -960, 1080, 1920}, {});
    canvas.DrawSprite(*dial, Affine::RotateDegrees(degrees), {-400, -400, 800, 800}, {});
    return canvas.EndFrame();
  };
  turned(10);
  const std::uint64_t covered = canvas.Stats().drawsCovered;
  EXPECT_TRUE(turned(20));
  EXPECT_EQ(canvas.Stats().drawsCovered - covered, cutsAreas ? 1u : 0u) << "the backdrop under the dial's middle";
  image = shot();
  ExpectColor(image, 300, 480, kRed, "the dial's middle");
  ExpectColor(image, 300 + 160, 480 + 160, kBlue, "beside the dial");
}

// A frame built from the last one by redrawing only its damaged rects holds the same pixels as
// the same scene drawn whole, whatever moved, turned, faded, scrolled, came, went or changed
// order; a frame where nothing changed is not drawn, and a small move redraws a small area.
TEST_P(RenderWindowTest, PartialRedrawsBuildTheFrameAFullRedrawDraws) {
  auto whole = Window::Open({"Tavrin", 600, 960, GetParam(), false});
  ASSERT_TRUE(whole);
  const SpritePtr backdrop = Svg("Backdrop", R"(<rect width="1080" height="1920" fill="#204060"/>)", 1080, 1920);
  const SpritePtr panel = Svg("Panel", R"(<rect width="400" height="300" fill="#c0a040"/>)", 400, 300);
  const SpritePtr dot = Svg("Dot", R"(<circle cx="50" cy="50" r="45" fill="#40ff80"/>)");
  const SpritePtr halves = Svg("Halves", R"(<rect width="100" height="100" fill="#ff0000"/>)"
                                         R"(<rect x="100" width="100" height="100" fill="#0000ff"/>)", 200, 100);
  // Opaque but for its rounded corners and a hole in the middle: only what lies under its opaque
  // part may be left undrawn.
  const SpritePtr framed = Svg("Framed", R"(<path fill-rule="evenodd" fill="#a06030" d="M40 0H360A40 40 0 0 1 400 40)"
                                         R"(V260A40 40 0 0 1 360 300H40A40 40 0 0 1 0 260V40A40 40 0 0 1 40 0Z)"
                                         R"(M150 100H250V200H150Z"/>)", 400, 300);
  // A dial: round, with a transparent square round it.
  const SpritePtr disc = Svg("Disc", R"(<circle cx="100" cy="100" r="96" fill="#e0e040"/>)"
                                     R"(<rect x="90" y="4" width="20" height="60" fill="#202020"/>)", 200, 200);
  ASSERT_TRUE(backdrop && panel && dot && halves && framed && disc);
  const auto scene = [&](SdlCanvas& canvas, int frame) {
    canvas.BeginFrame();
    if (frame < 40 || frame >= 50) canvas.DrawSprite(*backdrop, {}, {-540, -960, 1080, 1920}, {});
    const float t = static_cast<float>(frame);
    canvas.DrawSprite(*dot, Affine::Translate(-300 + 7.3f * t, -500), {-60, -60, 120, 120}, {});  // moves
    canvas.DrawSprite(*framed, Affine::Translate(0, -500), {-200, -150, 400, 300}, {});  // the dot passes under it
    canvas.DrawSprite(*disc, Affine::Translate(-250, 650) * Affine::RotateDegrees(11 * t), {-150, -150, 300, 300}, {});
    canvas.DrawSprite(*halves, Affine::Translate(250, 500) * Affine::RotateDegrees(9 * t), {-100, -50, 200, 100}, {});
    canvas.DrawSprite(*dot, Affine::Translate(0, 200), {-80, -80, 160, 160}, {1, 1, 1, 0.5f + 0.5f * std::sin(t)});
    canvas.PushClip({-400, -300, 300, 300});  // a scroll view
    canvas.DrawSprite(*halves, Affine::Translate(-250, -150), {-200, -100, 400, 200}, {}, {0.013f * t, 0});
    canvas.PopClip();
    if (frame % 17 < 9) canvas.DrawSprite(*panel, Affine::Translate(-100 + t, 100), {-200, -150, 400, 300}, {});
    // Brought in front of the moving dot, and back.
    const Affine front = Affine::Translate(-250, -500) * Affine::Scale(1 + 0.01f * t, 1);
    if (frame % 10 < 5) canvas.FillRect(front, {-50, -50, 100, 100}, {1, 0, 1, 0.7f});
    if (frame >= 60 && frame < 70) canvas.DrawSprite(*panel, {}, {-540, -960, 1080, 1920}, {});  // a full-screen page
    canvas.FillRect({}, {300, -900, 100, 60}, {frame % 3 / 2.0f, 0.5f, 0.2f, 1});  // a counter that changes
  };
  SdlCanvas& partial = window->Canvas();
  if (GetParam() == WindowMode::Offscreen) partial.KeepFrameInTexture();  // the other kind of kept frame
  for (int frame = 0; frame < 90; ++frame) {
    scene(partial, frame);
    ASSERT_TRUE(partial.EndFrame()) << "frame " << frame << " changed";
    whole->Canvas().Invalidate();
    scene(whole->Canvas(), frame);
    whole->Canvas().EndFrame();
    const tavrin::test_support::FrameDifference difference = tavrin::test_support::CompareFrames(
        tavrin::test_support::ReadCanvasFrame(partial), tavrin::test_support::ReadCanvasFrame(whole->Canvas()), 0);
    ASSERT_EQ(difference.pixels, 0) << "frame " << frame << ": " << difference;
  }
  EXPECT_LT(partial.Stats().pixelsRedrawn, whole->Canvas().Stats().pixelsRedrawn / 2);

  // Only the counter changes: a frame redraws its rect and little else.
  const auto counterOnly = [&](float red) {
    partial.BeginFrame();
    partial.DrawSprite(*backdrop, {}, {-540, -960, 1080, 1920}, {});
    partial.FillRect({}, {300, -900, 100, 60}, {red, 0.5f, 0.2f, 1});
    return partial.EndFrame();
  };
  counterOnly(0);
  EXPECT_TRUE(counterOnly(1));
  EXPECT_LT(partial.Stats().lastDamagedPixels, 4 * 55 * 35) << "the counter is 50 x 30 pixels";
  const std::uint64_t drawn = partial.Stats().framesDrawn;
  EXPECT_FALSE(counterOnly(1)) << "nothing changed";
  EXPECT_EQ(partial.Stats().framesDrawn, drawn);
}

// A large SVG's pixels come back from the disk cache on the next run (shown by an entry painted
// over), an edited SVG is rasterised afresh, and a damaged entry is passed over.
TEST_P(RenderWindowTest, LargeSvgPixelsAreKeptOnDiskBetweenRuns) {
  RasterCache::SetFolder(dir / "cache");
  const auto red = [&] { return Svg("Big", R"(<rect width="400" height="400" fill="#ff0000"/>)", 400, 400); };
  const auto drawn = [&](const SpritePtr& sprite) {
    window = Window::Open({"Tavrin", 600, 960, GetParam(), false});  // a fresh run's canvas
    window->Canvas().BeginFrame();
    window->Canvas().DrawSprite(*sprite, {}, {-400, -400, 800, 800}, {});
    return At(Capture(), 300, 480);
  };
  const auto entries = [&] {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir / "cache")) files.push_back(entry.path());
    return files;
  };
  SpritePtr sprite = red();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(drawn(sprite).r, 255);
  ASSERT_EQ(entries().size(), 1u);
  const fs::path entry = entries()[0];
  std::string bytes = *ReadFileText(entry);
  for (std::size_t i = 12; i + 3 < bytes.size(); i += 4) bytes.replace(i, 4, std::string("\x00\xff\x00\xff", 4));
  WriteFile(entry, bytes);
  EXPECT_EQ(drawn(sprite).g, 255) << "drawn from the (painted over) entry";

  sprite = Svg("Big", R"(<rect width="400" height="400" fill="#0000ff"/>  )", 400, 400);
  EXPECT_EQ(drawn(sprite).b, 255) << "the edited file is rasterised afresh";
  for (const fs::path& file : entries()) WriteFile(file, "TRC1 short");
  EXPECT_EQ(drawn(sprite).b, 255) << "a damaged entry is passed over";
}

TEST_P(RenderWindowTest, ScreenshotFailureIsReported) {
  window->Canvas().BeginFrame();
  LogCapture log;
  // On Linux no folder can be created under /proc, whatever rights the test runs with, so the save
  // fails reliably. The reason after "Error : " differs by system and is not compared.
  EXPECT_FALSE(window->SaveScreenshot("/proc/no-such-folder/shot.png"));
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_NE(log.Lines()[0].text.find("SaveScreenshot /proc/no-such-folder/shot.png Error : "), std::string::npos);
}

TEST(WindowEvents, PointerPositionsArriveInDesignUnits) {
  auto window = Window::Open({"Tavrin", 600, 960, WindowMode::Offscreen, false});
  // Open may come back with another mode than the one asked for; the test goes on only with a real
  // offscreen window.
  if (!window || window->Mode() != WindowMode::Offscreen) GTEST_SKIP() << "no SDL video driver can start here";
  // Opening may queue events of its own, which would upset the exact count below.
  window->PollEvents();  // whatever the window said about itself on opening
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  // The mapping undoes the half scale and turns y up: ((350 - 300) / 0.5, (480 - 380) / 0.5) =
  // (100, 200). The move below gives (15 - 300) / 0.5 = -570, beyond the canvas edge at -540.
  event.button.x = 350;  // 50 pixels right of the centre and 100 above it, at half scale
  event.button.y = 380;
  // SDL copies the event into its queue, so the same variable can be cleared and filled again for
  // the next one.
  SDL_PushEvent(&event);
  event = {};
  event.type = SDL_MOUSEMOTION;
  event.motion.state = SDL_BUTTON_LMASK;
  event.motion.x = 15;  // in the left bar: outside the canvas, still mapped
  event.motion.y = 960;
  SDL_PushEvent(&event);
  event = {};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_F1;
  SDL_PushEvent(&event);
  event.key.repeat = 1;  // held down: no second toggle
  SDL_PushEvent(&event);
  event = {};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);

  const std::vector<WindowEvent> events = window->PollEvents();
  // Five events went in and four come out, in order: the repeated key press is dropped.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].type, WindowEventType::PointerDown);
  EXPECT_EQ(events[0].pointerId, 1);
  EXPECT_EQ(events[0].position, (Vec2{100, 200}));
  EXPECT_EQ(events[1].type, WindowEventType::PointerMove);
  EXPECT_EQ(events[1].pointerId, 1) << "a drag's moves carry the pressed button";
  EXPECT_EQ(events[1].position, (Vec2{-570, -960}));
  EXPECT_EQ(events[2].type, WindowEventType::KeyDown);
  EXPECT_EQ(events[2].key, Key::F1);
  EXPECT_EQ(events[3].type, WindowEventType::Quit);
}

// SDL's own application events, as Android sends them (and a hidden tab or a minimised window): one
// raised on the main thread reaches the handler at once, before any poll (a page going to the
// background gets no further frame); one raised on another thread waits for the main thread's poll.
// Neither is left among the window's events.
TEST(WindowEvents, AppEventsReachTheHandlerOnTheMainThread) {
  auto window = Window::Open({"Tavrin", 600, 960, WindowMode::Offscreen, false});
  if (!window || window->Mode() != WindowMode::Offscreen) GTEST_SKIP() << "no SDL video driver can start here";
  window->PollEvents();
  std::vector<AppEvent> seen;
  window->SetAppEventHandler([&seen](AppEvent event) { seen.push_back(event); });
  const auto push = [](Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event event{};
    event.type = type;
    event.window.event = windowEvent;
    event.window.windowID = 1;
    SDL_PushEvent(&event);
  };
  const struct {
    Uint32 type;
    Uint8 windowEvent;
    AppEvent expected;
  } cases[] = {
      {SDL_APP_WILLENTERBACKGROUND, 0, AppEvent::Background},
      {SDL_APP_DIDENTERFOREGROUND, 0, AppEvent::Foreground},
      {SDL_APP_LOWMEMORY, 0, AppEvent::LowMemory},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, AppEvent::Background},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, AppEvent::Foreground},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, AppEvent::Background},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, AppEvent::Foreground},
  };
  for (const auto& c : cases) {
    seen.clear();
    push(c.type, c.windowEvent);
    ASSERT_EQ(seen.size(), 1u) << "event " << c.type << "/" << int(c.windowEvent) << " handled as it is raised";
    EXPECT_EQ(seen[0], c.expected);
    EXPECT_TRUE(window->PollEvents().empty()) << "and not queued again";
    EXPECT_EQ(seen.size(), 1u);
  }

  seen.clear();
  std::thread([&push] { push(SDL_APP_WILLENTERBACKGROUND); }).join();
  EXPECT_TRUE(seen.empty()) << "the activity's thread does not run game code";
  EXPECT_TRUE(window->PollEvents().empty());
  EXPECT_EQ(seen, std::vector<AppEvent>{AppEvent::Background}) << "the main thread's poll hands it over";

  window->SetAppEventHandler(nullptr);
  push(SDL_APP_WILLENTERBACKGROUND);
  EXPECT_TRUE(window->PollEvents().empty());
  EXPECT_EQ(seen.size(), 1u) << "no handler: nothing called";
}

// The bundled font when it is there, else the system's copy of the same family.
bool InstallFont(const fs::path& assets) {
  for (const fs::path& source : {fs::path(TAVRIN_ASSETS_DIR) / "Fonts/NotoSans-Regular.ttf",
                                fs::path("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf")}) {
    std::error_code ec;
    // The error-code form turns an unreadable path into a skip instead of an exception. The first
    // source that exists decides: if its copy fails, the next one is not tried.
    if (!fs::is_regular_file(source, ec)) continue;
    fs::create_directories(assets / "Fonts");
    fs::copy_file(source, assets / "Fonts/NotoSans-Regular.ttf", ec);
    return !ec;
  }
  return false;
}

TEST_P(RenderWindowTest, TextDrawsColouredRunsAtTheMeasuredSize) {
  if (!InstallFont(dir)) GTEST_SKIP() << "no NotoSans-Regular.ttf to draw with";
  SdlCanvas& canvas = window->Canvas();
  const std::vector<TextRun> runs{{"Olá ", {1, 0, 0, 1}}, {"ação", {0, 0, 1, 1}}};
  TextStyle style;
  style.fontSize = 80;
  style.horizontal = HorizontalAlign::Left;
  style.vertical = VerticalAlign::Top;
  const Rect rect{-500, 0, 1000, 400};  // pixels x 50..550, y 280..480

  const Vec2 size = canvas.MeasureText(runs, style, rect.width);
  EXPECT_GT(size.x, 200);
  EXPECT_LT(size.x, 800);
  EXPECT_NEAR(size.y, 80 * 1.36, 80 * 0.2) << "one line of Noto Sans";
  style.wrap = true;
  // Three quarters of the full width is too narrow for both words but wide enough for either, so
  // the text breaks at the space.
  const Vec2 wrapped = canvas.MeasureText(runs, style, size.x * 0.75f);
  EXPECT_LE(wrapped.x, size.x * 0.75f);
  EXPECT_GT(wrapped.y, size.y * 1.5f) << "two lines";
  style.wrap = false;

  canvas.BeginFrame();
  canvas.DrawText(runs, style, {}, rect, 1);
  const PixelImage image = Capture();
  // Every lit pixel lies inside the measured box at the top-left of the rect.
  int reds = 0, blues = 0, redRight = 0, blueLeft = 600;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb c = At(image, x, y);
      if (c.r < 40 && c.g < 40 && c.b < 40) continue;
      if (x < 30 || x >= 570) continue;  // bars
      // The measured size is in design units and the window is at half scale, hence the division
      // by 2. The extra pixel allows for rounding at the edges.
      EXPECT_TRUE(x >= 50 && x <= 50 + size.x / 2 + 1 && y >= 280 && y <= 280 + size.y / 2 + 1)
          << "lit pixel (" << x << ", " << y << ") outside the measured box";
      if (c.r > 150 && c.b < 80) reds++, redRight = std::max(redRight, x);
      if (c.b > 150 && c.r < 80) blues++, blueLeft = std::min(blueLeft, x);
      // Stops at the first stray pixel; a misplaced text would otherwise report thousands of them.
      if (::testing::Test::HasFailure()) return;
    }
  }
  EXPECT_GT(reds, 50);
  EXPECT_GT(blues, 50);
  EXPECT_LT(redRight, blueLeft) << "the red run comes first";

  // The two measurements above must not count as renders: measuring lays the text out without
  // making a texture.
  EXPECT_EQ(canvas.Stats().textRenders, 1u);
  for (int frame = 0; frame < 3; ++frame) {
    canvas.BeginFrame();
    canvas.DrawText(runs, style, {}, rect, 1);
    canvas.EndFrame();
  }
  EXPECT_EQ(canvas.Stats().textRenders, 1u) << "an unchanged text is not rendered again";
  canvas.BeginFrame();
  canvas.DrawText({{"Olá!", {1, 1, 1, 1}}}, style, {}, rect, 1);
  EXPECT_EQ(canvas.Stats().textRenders, 2u);
}

TEST_P(RenderWindowTest, TextThatChangesEveryFrameStaysWithinTheCacheBudget) {
  if (!InstallFont(dir)) GTEST_SKIP() << "no NotoSans-Regular.ttf to draw with";
  SdlCanvas& canvas = window->Canvas();
  TextStyle style;
  style.fontSize = 240;  // large, so the budget fills within a few dozen frames
  // 1200 x 330 pixels at four bytes each is 1584000 bytes.
  const std::size_t oneText = 1200u * 330u * 4u;  // a generous bound on one label's texture
  std::size_t peak = 0;
  for (int frame = 0; frame < 150; ++frame) {
    canvas.BeginFrame();
    canvas.DrawText({{"Olá", {}}}, style, {}, {-500, 500, 1000, 300}, 1);
    canvas.DrawText({{"R$ " + std::to_string(1000 + frame), {}}}, style, {}, {-500, -300, 1000, 300}, 1);
    canvas.EndFrame();
    peak = std::max(peak, canvas.Stats().textTextureBytes);
  }
  // The peak may pass the budget by the two labels of the current frame, because textures in use
  // for that frame cannot be dropped.
  EXPECT_LE(peak, TextRenderer::kTextureBudgetBytes + 2 * oneText);
  // The changing label is rendered 150 times and the fixed one once. If trimming removed the label
  // drawn in each frame, the count would be higher.
  EXPECT_EQ(canvas.Stats().textRenders, 151u) << "the unchanging label survives every trim";
}

TEST_P(RenderWindowTest, MissingFontDrawsNothingAndSaysSo) {
  LogCapture log;
  window->Canvas().BeginFrame();
  window->Canvas().DrawText({{"sem fonte", {}}}, {}, {}, {-500, -100, 1000, 200}, 1);
  EXPECT_EQ(window->Canvas().MeasureText({{"sem fonte", {}}}, {}, 0), (Vec2{0, 0}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Load font " + (dir / "Fonts/NotoSans-Regular.ttf").string() +
                                                " Error : file not found or empty."));
  // Drawing and measuring both need the font, yet the failure is logged once for the two calls.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// Runs each window test once per mode. The names come from PrintTo above, which therefore has to
// give different texts of letters, digits or underscores only, as gtest requires for test names.
INSTANTIATE_TEST_SUITE_P(Modes, RenderWindowTest, ::testing::Values(WindowMode::Offscreen, WindowMode::Surface),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The log texts are partly Chinese; the log viewer's face must draw every character the sources
// hold (they hold the log texts), or those lines show as boxes. A new text with a character the
// face lacks fails here until tools/fonts/make_log_font.py is run again.
TEST(LogFace, DrawsEveryCharacterInTheSources) {
  const std::filesystem::path previous = Paths::Assets();
  Paths::SetAssets(TAVRIN_ASSETS_DIR);
  const std::filesystem::path root = std::filesystem::path(TAVRIN_ASSETS_DIR).parent_path();
  std::string text;
  for (const char* folder : {"engine", "game", "app"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const auto extension = entry.path().extension();
      if (extension != ".cpp" && extension != ".h") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      for (char c; in.get(c);) {
        // In UTF-8 all bytes of a character beyond ASCII are 0x80 or higher, so keeping just those
        // bytes leaves whole characters. The cast is needed because char may be signed, and then
        // such bytes compare as negative.
        if (static_cast<unsigned char>(c) >= 0x80) text += c;
      }
    }
  }
  {
    // No SDL renderer is needed to look up glyphs, so null is passed. The block ends the
    // renderer's life before the assets path is put back.
    TextRenderer renderer(nullptr);
    // With a wrong root folder or filter there would be no text, and the check for missing glyphs
    // would pass without having looked at anything.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(renderer.MissingGlyphs(FontFace::Log, text).size(), 0u);
    // The filter above dropped the ASCII characters, so they are checked here on a sample line.
    EXPECT_EQ(renderer.MissingGlyphs(FontFace::Log, "Ledger Cash +300"), U"");
    EXPECT_EQ(renderer.MissingGlyphs(FontFace::Ui, "骰子动画结束"), U"骰子动画结束")
        << "the game's face has no Chinese, which is why the log has a face of its own";
  }
  Paths::SetAssets(previous);
}

}  // namespace
}  // namespace engine
