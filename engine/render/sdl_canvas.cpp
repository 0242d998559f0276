/*
 * Turns draw calls into commands in pixel coordinates, collects them in a list and leaves the
 * painting to EndFrame. There the list is compared with the one last shown, the pixels that differ
 * are gathered as damage, and just those are repainted, either in the target itself when it keeps
 * its pixels between frames or in a texture that is then copied out whole. BeginFrame has to come
 * first: it fits the mapping, resets the clip stack and empties the list. The two lists trade
 * places when a frame changed something.
 */
#include "engine/render/sdl_canvas.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "engine/platform/log.h"
#include "engine/render/color_bytes.h"
#include "engine/render/screen_quad.h"
#include "engine/render/sprite_textures.h"
#include "engine/render/text_renderer.h"
#include "engine/render/uv_wrap.h"

namespace engine {

namespace {

// Larger rasterisations cost more memory than any screen of ours can show.
constexpr int kMaxTextureSize = 4096;
// Sweeps fall on multiples of this count, so an unused texture can linger up to 29 frames past its
// age limit.
constexpr std::int64_t kEvictEveryFrames = 30;

SDL_Color ToSdl(Color color) {
  return {ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a)};
}

void SetDrawColor(SDL_Renderer* renderer, Color color) {
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

SDL_Vertex Vertex(Vec2 position, SDL_Color color, float u = 0, float v = 0) {
  return {{position.x, position.y}, color, {u, v}};
}

// The largest side a texture may have. A side reported as 0 has no stated limit and falls back to
// ours: 2048 by 0 gives 2048, 16384 by 16384 gives 4096.
int MaxTextureSize(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return kMaxTextureSize;
  const int limit = std::min(info.max_texture_width > 0 ? info.max_texture_width : kMaxTextureSize,
                             info.max_texture_height > 0 ? info.max_texture_height : kMaxTextureSize);
  return std::min(limit, kMaxTextureSize);
}

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

// Mesa's software rasterisers present by copying the back buffer out (to the X server, or to
// nothing offscreen) and leave it as it was, where a GPU's driver may hand back any buffer. The
// renderer's GL context is current once the renderer is made.
bool IsSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // Six characters are compared so that the OpenGL ES renderers, whose names begin the same way,
  // pass too.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  // Looked up at run time through SDL. Without the function or a name the answer is no, which
  // leads to a kept texture rather than to trust in the back buffer.
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string text(reinterpret_cast<const char*>(name));
  return text.find("llvmpipe") != std::string::npos || text.find("softpipe") != std::string::npos ||
         text.find("swrast") != std::string::npos;
}

SDL_Rect ToSdl(const PixelRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

// The pixels a rect of floats can touch whichever way a renderer rounds it, with a pixel to spare
// for linear filtering at its edges.
// Far past any target, and still exact as a float.
constexpr float kPixelLimit = 1 << 24;

// Drops the fraction towards zero: 3.9 gives 3, -3.9 gives -3. The clamp comes first because
// casting a float beyond int's range is undefined.
int Truncated(float v) { return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit)); }

// Edges at 10.2 and 20.7 become 9 and 22, a width of 13. An edge that is not finite gives an empty
// rect, which PushCommand then drops.
PixelRect PixelBounds(float left, float top, float right, float bottom) {
  if (!(std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom))) return {};
  const auto low = [](float v) { return Truncated(std::floor(v)) - 1; };
  const auto high = [](float v) { return Truncated(std::ceil(v)) + 1; };
  const int leftPixel = low(left), topPixel = low(top);
  return {leftPixel, topPixel, high(right) - leftPixel, high(bottom) - topPixel};
}

}  // namespace

// The probe's initialiser reads targetKeepsPixels_, so that member has to be declared before it.
// The probe is armed just for software GL, where keeping the pixels is an assumption to be tested;
// SDL's own software renderer draws on a surface and needs no test.
SdlCanvas::SdlCanvas(SDL_Renderer* renderer)
    : renderer_(renderer),
      targetKeepsPixels_(IsSoftwareRenderer(renderer) || IsSoftwareGl(renderer)),
      clipMovesStretchedCopies_(IsSoftwareRenderer(renderer)),
      backBufferProbe_(targetKeepsPixels_ && !IsSoftwareRenderer(renderer) ? BackBufferProbe::Arm
                                                                            : BackBufferProbe::Done),
      sprites_(std::make_unique<SpriteTextures>(renderer, MaxTextureSize(renderer))),
      texts_(std::make_unique<TextRenderer>(renderer)) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  FitToTarget();
}

// The canvas must go before its renderer, since SDL destroys a renderer's textures along with it.
SdlCanvas::~SdlCanvas() {
  for (auto& [image, entry] : pixels_) DestroyCachedTexture(entry.texture);
  if (keptFrame_) SDL_DestroyTexture(keptFrame_);
}

// Maps the design canvas onto the current output and makes the canvas area the bottom of the clip
// stack. A 1920x1080 output gives scale 0.5625 and a viewport 607.5 wide at x 656.25, rounded to
// 608 at 656. If the size cannot be read it counts as 0x0, and the empty clip turns draws away.
void SdlCanvas::FitToTarget() {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) width = height = 0;
  // A new size needs nothing else: sprite and text caches key on pixel sizes, so the next draws
  // rasterise afresh and the old sizes age out.
  mapping_ = Letterbox::Fit(width, height);
  const Rect viewport = mapping_.Viewport();
  clips_ = {{static_cast<int>(std::lround(viewport.x)), static_cast<int>(std::lround(viewport.y)),
             static_cast<int>(std::lround(viewport.width)), static_cast<int>(std::lround(viewport.height))}};
}

void SdlCanvas::DisplayList::Clear() {
  commands.clear();
  vertices.clear();
  indices.clear();
}

// Whether two commands paint the same pixels. Textures are compared by id, not by pointer, because
// new pixels can be uploaded into the same texture and a freed address can be used again.
// Positions in the vertex and index arrays are left out, since a draw inserted earlier shifts
// them; the contents they point at are compared instead. Floats must match exactly, so the
// slightest movement counts as a change.
bool SdlCanvas::DisplayList::Same(std::size_t i, const DisplayList& other, std::size_t j) const {
  const Command& a = commands[i];
  const Command& b = other.commands[j];
  if (a.kind != b.kind || a.blend != b.blend || a.textureId != b.textureId || a.r != b.r || a.g != b.g ||
      a.b != b.b || a.a != b.a || a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height ||
      a.angle != b.angle || a.flipVertical != b.flipVertical || a.vertexCount != b.vertexCount ||
      a.indexCount != b.indexCount || !(a.clip == b.clip)) {
    return false;
  }
  for (std::uint32_t k = 0; k < a.vertexCount; ++k) {
    const SDL_Vertex& u = vertices[a.firstVertex + k];
    const SDL_Vertex& v = other.vertices[b.firstVertex + k];
    if (u.position.x != v.position.x || u.position.y != v.position.y || u.tex_coord.x != v.tex_coord.x ||
        u.tex_coord.y != v.tex_coord.y || u.color.r != v.color.r || u.color.g != v.color.g ||
        u.color.b != v.color.b || u.color.a != v.color.a) {
      return false;
    }
  }
  return std::equal(indices.begin() + a.firstIndex, indices.begin() + a.firstIndex + a.indexCount,
                    other.indices.begin() + b.firstIndex);
}

// Starts a frame, and must run before its draws. The frame number raised here is the stamp by
// which the caches tell how long an entry has gone unused. The shown list is left alone, as
// EndFrame still has to compare against it.
void SdlCanvas::BeginFrame() {
  ++frame_;
  FitToTarget();
  // A target of another size holds none of the last frame's pixels where they belong.
  if (mapping_.pixelWidth != shownWidth_ || mapping_.pixelHeight != shownHeight_) shownValid_ = false;
  shownWidth_ = mapping_.pixelWidth;
  shownHeight_ = mapping_.pixelHeight;
  frameList_.Clear();
}

namespace {

// Whether a copy to (x, y, width, height) paints every pixel of `area`: the software renderer
// truncates the rect to integers, a GPU paints the pixels whose centres it holds; both must.
bool CopyPaints(float x, float y, float width, float height, const PixelRect& area) {
  // For x 10.4 and width 5.3 the truncated rect covers pixels 10 to 14 and the pixel centres 10 to
  // 15, so what both surely paint is 10 to 14.
  const float left = std::max(static_cast<float>(Truncated(x)), std::ceil(x - 0.5f));
  const float top = std::max(static_cast<float>(Truncated(y)), std::ceil(y - 0.5f));
  const float right = std::min(static_cast<float>(Truncated(x) + Truncated(width)), std::ceil(x + width - 0.5f));
  const float bottom = std::min(static_cast<float>(Truncated(y) + Truncated(height)), std::ceil(y + height - 0.5f));
  return left <= area.x && top <= area.y && right >= area.Right() && bottom >= area.Bottom();
}

}  // namespace

// Fills damage_ with the pixels to repaint; an empty result means the frame looks like the last
// one. Without a valid shown frame the whole canvas is damaged and no matching is done.
void SdlCanvas::FindDamage() {
  damage_.Clear();
  const PixelRect& canvas = clips_.front();
  if (!shownValid_) {
    damage_.Add(canvas);
    return;
  }
  MatchInOrder(
      shownList_.commands.size(), frameList_.commands.size(),
      [&](std::size_t i, std::size_t j) { return shownList_.Same(i, frameList_, j); }, oldMatched_, newMatched_);
  // Bounds were cut to the clip when recorded, so damage stays within the canvas and off the bars.
  // A draw that moved from x 0 to x 100 is unmatched in both lists and adds both places.
  for (std::size_t i = 0; i < oldMatched_.size(); ++i) {
    if (!oldMatched_[i]) damage_.Add(shownList_.commands[i].bounds);
  }
  for (std::size_t j = 0; j < newMatched_.size(); ++j) {
    if (!newMatched_[j]) damage_.Add(frameList_.commands[j].bounds);
  }
}

// True when the last frame's pixels will be there to draw over, in the target or in a texture of
// the current size. A fresh texture holds nothing usable, so making one also voids the shown
// frame. A failure is remembered until ReleaseTextures, which keeps the attempt and its log line
// from recurring every frame.
bool SdlCanvas::EnsureKeptFrame() {
  if (targetKeepsPixels_) return true;
  if (keptFrameFailed_) return false;
  if (keptFrame_ && keptWidth_ == mapping_.pixelWidth && keptHeight_ == mapping_.pixelHeight) return true;
  if (keptFrame_) SDL_DestroyTexture(keptFrame_);
  // At least one pixel a side, as SDL refuses to create a texture of zero size.
  keptFrame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                 std::max(1, mapping_.pixelWidth), std::max(1, mapping_.pixelHeight));
  keptWidth_ = mapping_.pixelWidth;
  keptHeight_ = mapping_.pixelHeight;
  shownValid_ = false;
  if (!keptFrame_) {
    Log::Error(std::string("Canvas Error : no kept frame (") + SDL_GetError() + "); drawing every frame whole.");
    keptFrameFailed_ = true;
    return false;
  }
  // The kept frame is copied out one pixel to one, replacing what the back buffer holds: neither
  // blending nor filtering may alter it.
  SDL_SetTextureBlendMode(keptFrame_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(keptFrame_, SDL_ScaleModeNearest);
  return true;
}

// Issues one command to SDL. Blend mode and modulation belong to the texture, which several
// commands may share, so they are set on each run rather than taken to be left over from the last.
void SdlCanvas::Run(const DisplayList& list, const Command& command) {
  switch (command.kind) {
    case Command::Kind::Copy: {
      SDL_SetTextureBlendMode(command.texture, command.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(command.texture, command.r, command.g, command.b);
      SDL_SetTextureAlphaMod(command.texture, command.a);
      const SDL_FRect target{command.x, command.y, command.width, command.height};
      // The null centre turns the copy about the middle of its rect, which is how DecomposeQuad
      // works out the angle and position.
      SDL_RenderCopyExF(renderer_, command.texture, nullptr, &target, command.angle, nullptr,
                        command.flipVertical ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
      break;
    }
    case Command::Kind::Geometry:
      if (command.texture) {
        // Geometry carries the tint in its vertices; the texture's own modulation stays neutral.
        SDL_SetTextureBlendMode(command.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(command.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(command.texture, 255);
      }
      SDL_RenderGeometry(renderer_, command.texture, list.vertices.data() + command.firstVertex,
                         static_cast<int>(command.vertexCount), list.indices.data() + command.firstIndex,
                         static_cast<int>(command.indexCount));
      break;
  }
}

// Finds the top-most copy that hides everything beneath it within the area, searching from the
// last draw back. Its clip must hold the whole area, or the clip's edge would leave older draws
// showing. Then either its known opaque part holds the area, which works for a blended copy too,
// or it is an unblended, unturned copy that surely paints each pixel there.
std::optional<std::size_t> SdlCanvas::CoveringCopy(const DisplayList& list, const PixelRect& area) {
  for (std::size_t i = list.commands.size(); i-- > 0;) {
    const Command& command = list.commands[i];
    if (command.kind != Command::Kind::Copy || !command.clip.Contains(area)) continue;
    if (command.opaque.Contains(area)) return i;
    if (!command.blend && command.angle == 0 && !command.flipVertical &&
        CopyPaints(command.x, command.y, command.width, command.height, area)) {
      return i;
    }
  }
  return std::nullopt;
}

// Grows an area until its edge cuts no stretched draw, for a renderer whose stretched copies come
// out differently when clipped. An area from 0 to 10 that meets such a draw at 5 to 30 becomes 0
// to 30, which may meet another at 28 to 40 and become 0 to 40. It ends because the area only
// grows and takes in each draw once.
PixelRect SdlCanvas::SettleArea(const DisplayList& list, PixelRect area) {
  if (!clipMovesStretchedCopies_) return area;
  for (bool grown = true; grown;) {
    grown = false;
    // Draws beneath a covering copy will not be painted, so they do not count. The cover is sought
    // again on each pass, as a grown area may no longer be covered.
    for (std::size_t i = CoveringCopy(list, area).value_or(0); i < list.commands.size(); ++i) {
      const Command& command = list.commands[i];
      if (!command.stretched || command.bounds.Intersect(area).Empty() || area.Contains(command.bounds)) continue;
      area = area.Union(command.bounds);
      grown = true;
    }
  }
  return area;
}

// Repaints one area from the bottom up, with the clip keeping each draw inside it. Areas can be
// painted in any order, since each builds its pixels from scratch.
void SdlCanvas::DrawArea(const DisplayList& list, const PixelRect& area) {
  // The top-most opaque copy that paints the whole area hides everything drawn before it.
  const std::optional<std::size_t> covering = CoveringCopy(list, area);
  const bool covered = covering.has_value();
  const std::size_t first = covering.value_or(0);
  // The cover's index equals the number of draws skipped beneath it, and is 0 without a cover.
  drawsCovered_ += first;
  const SDL_Rect areaRect = ToSdl(area);
  SDL_RenderSetClipRect(renderer_, &areaRect);
  // With no cover the old frame's pixels must be wiped first, or blended draws would mix with them
  // and translucent parts would build up frame after frame.
  if (!covered) {
    // An opaque fill needs no blending, and the software renderer's blended fill is per pixel.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SetDrawColor(renderer_, kCanvasClearColor);
    SDL_RenderFillRect(renderer_, &areaRect);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  // Remembers the clip last given to the renderer, so that a run of draws under one clip sets it
  // once.
  PixelRect clipSet = area;
  std::size_t next = first;
  if (covered) {
    // Every pixel it paints here is opaque: copied, not blended.
    Command cover = list.commands[first];
    // Changed on a copy of the command: the list must stay as recorded, because the next frame is
    // compared with it.
    cover.blend = false;
    Run(list, cover);
    ++next;
  }
  for (std::size_t i = next; i < list.commands.size(); ++i) {
    const Command& command = list.commands[i];
    if (command.bounds.Intersect(area).Empty()) continue;
    const PixelRect clip = command.clip.Intersect(area);
    if (!(clip == clipSet)) {
      const SDL_Rect clipRect = ToSdl(clip);
      SDL_RenderSetClipRect(renderer_, &clipRect);
      clipSet = clip;
    }
    Run(list, command);
  }
}

// Finds the largest opaque part that hides some of the area but not all of it. Draws at or below a
// whole cover are not considered, as they are hidden or already serve as the cover. Going from the
// top down with a strict comparison, a tie goes to the draw in front.
std::optional<PixelRect> SdlCanvas::LargestPartialCover(const DisplayList& list, const PixelRect& area) {
  std::optional<PixelRect> best;
  const std::optional<std::size_t> whole = CoveringCopy(list, area);
  for (std::size_t i = list.commands.size(); i-- > (whole ? *whole + 1 : 0);) {
    const Command& command = list.commands[i];
    const PixelRect covered = command.opaque.Intersect(command.clip).Intersect(area);
    if (!best || covered.Area() > best->Area()) best = covered;
  }
  // Cutting an area costs a walk of the draws and a clip a piece: worth it for a good part of it.
  if (!best || best->Area() * 4 < area.Area() || best->Contains(area)) return std::nullopt;
  return best;
}

// Splits an area so that the part behind an opaque image skips the draws beneath it, although the
// image does not reach over the whole area. DrawArea then finds the cover for that piece by
// itself.
void SdlCanvas::DrawAroundCover(const DisplayList& list, const PixelRect& area) {
  const std::optional<PixelRect> cover = LargestPartialCover(list, area);
  if (!cover) {
    DrawArea(list, area);
    return;
  }
  // The covered part, drawn from the image that covers it, and the strips round it.
  const PixelRect& c = *cover;
  // The pieces neither overlap nor leave a gap, so each pixel is painted once. In an area of
  // 100x100 at 0,0 with a 50x40 cover at 20,30 the strips are 100x30 above, 100x30 below from y
  // 70, 20x40 on the left and 30x40 on the right from x 70. A strip with no size is skipped.
  const PixelRect pieces[] = {c,
                              {area.x, area.y, area.width, c.y - area.y},
                              {area.x, c.Bottom(), area.width, area.Bottom() - c.Bottom()},
                              {area.x, c.y, c.x - area.x, c.height},
                              {c.Right(), c.y, area.Right() - c.Right(), c.height}};
  for (const PixelRect& piece : pieces) {
    if (!piece.Empty()) DrawArea(list, piece);
  }
}

// Repaints the damaged areas, in the kept texture if there is one, and then shows that texture.
// EnsureKeptFrame and FindDamage must have run first in the frame.
void SdlCanvas::DrawDamage(const DisplayList& list) {
  const bool kept = keptFrame_ != nullptr;
  if (kept) SDL_SetRenderTarget(renderer_, keptFrame_);
  if (!shownValid_) {
    // Drawn whole: the bars beside the canvas too.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SetDrawColor(renderer_, kBarColor);
    SDL_RenderClear(renderer_);
  }
  // Joining settled areas can make one that cuts another draw: settle until none does.
  for (bool moved = clipMovesStretchedCopies_; moved;) {
    DamageRegion settled;
    moved = false;
    for (const PixelRect& area : damage_.Rects()) {
      const PixelRect grown = SettleArea(list, area);
      moved = moved || !(grown == area);
      settled.Add(grown);
    }
    // Add may join areas even when none of them grew by itself, so the rects are compared too; a
    // joined area can cut a draw that its parts did not.
    moved = moved || settled.Rects() != damage_.Rects();
    damage_ = settled;
  }
  for (const PixelRect& area : damage_.Rects()) {
    // The software renderer's stretched copies change where a piece's edge cuts them (see
    // SettleArea): there an area is drawn whole.
    if (clipMovesStretchedCopies_) {
      DrawArea(list, area);
    } else {
      DrawAroundCover(list, area);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (!kept) return;
  // The target goes back to the window before the copy. The texture is copied whole, not just
  // where it was damaged, since the back buffer may hold anything after a present.
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, keptFrame_, nullptr, nullptr);
}

// Finishes the frame and tells whether anything was painted; on false the last picture still
// stands and there is nothing new to present. The order matters: the back buffer check may call
// for a kept texture, making that texture may void the shown frame, and FindDamage has to know of
// both.
bool SdlCanvas::EndFrame() {
  if (clips_.size() > 1) {
    Log::Warning("Canvas EndFrame Error : " + std::to_string(clips_.size() - 1) + " clip(s) pushed and not popped.");
    clips_.resize(1);
  }
  CheckBackBuffer();
  // Without a kept frame every frame is drawn whole.
  if (!EnsureKeptFrame()) shownValid_ = false;
  FindDamage();
  const bool changed = !damage_.Empty();
  if (changed) {
    DrawDamage(frameList_);
    // Read right after drawing, while the pixel is known to be this frame's. The comparison waits
    // for the next EndFrame, when the caller's present lies in between.
    if (backBufferProbe_ == BackBufferProbe::Arm && ReadProbePixel(backBufferProbeValue_)) {
      backBufferProbe_ = BackBufferProbe::Check;
    }
    // Swapping keeps the old list's storage for the next frame to fill. The shown list may hold
    // pointers to textures evicted since: it is compared by id and not run again.
    std::swap(frameList_, shownList_);
    shownValid_ = true;
    ++framesDrawn_;
    lastDamagedPixels_ = damage_.Area();
    pixelsRedrawn_ += static_cast<std::uint64_t>(lastDamagedPixels_);
  } else {
    ++framesUnchanged_;
  }
  // Caches are trimmed after drawing because this frame's commands hold raw texture pointers;
  // freeing a texture sooner could leave one dangling in DrawDamage.
  texts_->TrimToBudget(frame_);
  sprites_->TrimToBudget(frame_);
  if (frame_ % kEvictEveryFrames == 0) {
    const std::int64_t oldestKept = frame_ - kKeepFrames;
    sprites_->Evict(oldestKept);
    texts_->Evict(oldestKept);
    EvictUnused(pixels_, oldestKept, [](PixelTexture& entry) -> CachedTexture& { return entry.texture; });
  }
  return changed;
}

// Reads the one pixel at the middle of the canvas from the current target. An empty canvas or a
// failed read gives false.
bool SdlCanvas::ReadProbePixel(std::uint32_t& value) {
  const PixelRect& canvas = clips_.front();
  const SDL_Rect pixel{canvas.x + canvas.width / 2, canvas.y + canvas.height / 2, 1, 1};
  return !canvas.Empty() && SDL_RenderReadPixels(renderer_, &pixel, SDL_PIXELFORMAT_RGBA32, &value, 4) == 0;
}

// Tests once whether the back buffer survived a present. The probe goes from Arm to Check when a
// pixel has been read after drawing, and to Done here whatever comes of it.
void SdlCanvas::CheckBackBuffer() {
  if (backBufferProbe_ != BackBufferProbe::Check) return;
  backBufferProbe_ = BackBufferProbe::Done;
  std::uint32_t value = 0;
  // A pixel that cannot be read counts as lost, which costs a texture but does not risk stale
  // pixels on screen.
  if (ReadProbePixel(value) && value == backBufferProbeValue_) return;
  // Presenting took the pixels away: keep the frame in a texture of its own from now on.
  Log::Info("Canvas: the back buffer does not keep its pixels; keeping the frame in a texture.");
  KeepFrameInTexture();
}

// Switches to a kept texture by changing flags alone; the texture itself is made by
// EnsureKeptFrame in the next EndFrame, and that frame is drawn whole.
void SdlCanvas::KeepFrameInTexture() {
  if (IsSoftwareRenderer(renderer_)) return;  // it draws on a surface, and it keeps it
  targetKeepsPixels_ = false;
  backBufferProbe_ = BackBufferProbe::Done;
  shownValid_ = false;
}

// Copies the last drawn frame out as RGBA. The buffer needs pitch times the output height in
// bytes, with a pitch of at least four bytes a pixel. With a kept texture the read goes there, as
// the back buffer is unreliable once presented.
bool SdlCanvas::ReadFrame(void* pixels, int pitch) {
  if (keptFrame_) SDL_SetRenderTarget(renderer_, keptFrame_);
  const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels, pitch);
  if (keptFrame_) SDL_SetRenderTarget(renderer_, nullptr);
  return read == 0;
}

// Drops all cached textures, so the next frame is built and drawn anew. The lists are emptied
// first because their commands point at textures about to go; called in mid-frame, this also loses
// the draws recorded so far. A kept texture that failed before gets another try.
void SdlCanvas::ReleaseTextures() {
  frameList_.Clear();
  shownList_.Clear();
  shownValid_ = false;
  if (keptFrame_) SDL_DestroyTexture(keptFrame_);
  keptFrame_ = nullptr;
  keptWidth_ = keptHeight_ = 0;
  keptFrameFailed_ = false;
  sprites_ = std::make_unique<SpriteTextures>(renderer_, MaxTextureSize(renderer_));
  texts_ = std::make_unique<TextRenderer>(renderer_);
  for (auto& [image, entry] : pixels_) DestroyCachedTexture(entry.texture);
  pixels_.clear();
}

CanvasStats SdlCanvas::Stats() const {
  CanvasStats stats;
  stats.rasterisations = sprites_->Rasterisations();
  stats.textRenders = texts_->TextRenders();
  stats.pixelUploads = pixelUploads_;
  stats.framesDrawn = framesDrawn_;
  stats.framesUnchanged = framesUnchanged_;
  stats.drawsCovered = drawsCovered_;
  stats.pixelsRedrawn = pixelsRedrawn_;
  stats.lastDamagedPixels = lastDamagedPixels_;
  stats.cachedSpriteTextures = sprites_->CachedCount();
  stats.cachedTexts = texts_->CachedCount();
  stats.textTextureBytes = texts_->TextureBytes();
  stats.spriteTextureBytes = sprites_->TextureBytes();
  return stats;
}

// Lets a draw call return before it rasterises or uploads anything for a clip without area.
bool SdlCanvas::ClippedAway() const { return clips_.back().width <= 0 || clips_.back().height <= 0; }

// Records a command under the clip in force now, with its bounds cut to that clip: bounds from 90
// to 130 under a clip from 0 to 100 are kept as 90 to 100. False means it was not recorded, and
// its vertices must then not be stored either.
bool SdlCanvas::PushCommand(Command command, PixelRect bounds) {
  command.clip = clips_.back();
  command.bounds = bounds.Intersect(command.clip);
  // A draw that touches no pixel of the canvas changes nothing on screen.
  if (command.bounds.Empty()) return false;
  frameList_.commands.push_back(command);
  return true;
}

// Records triangles as one command. Vertices and indices go into arrays shared by the whole list,
// and the command keeps offsets, not pointers, since those arrays may move as they grow.
void SdlCanvas::AddGeometry(const CachedTexture* texture, const SDL_Vertex* vertices, std::size_t vertexCount,
                            const int* indices, std::size_t indexCount) {
  if (vertexCount == 0) return;
  float left = vertices[0].position.x, right = left, top = vertices[0].position.y, bottom = top;
  for (std::size_t i = 1; i < vertexCount; ++i) {
    left = std::fmin(left, vertices[i].position.x);
    right = std::fmax(right, vertices[i].position.x);
    top = std::fmin(top, vertices[i].position.y);
    bottom = std::fmax(bottom, vertices[i].position.y);
  }
  Command command;
  command.kind = Command::Kind::Geometry;
  command.texture = texture ? texture->texture : nullptr;
  command.textureId = texture ? texture->id : 0;
  // The offsets are taken before the append below. Indices stay relative to the command's own
  // first vertex, as Run passes a pointer to it: a second quad has firstVertex 4 and firstIndex 6
  // but still uses indices 0 to 3.
  command.firstVertex = static_cast<std::uint32_t>(frameList_.vertices.size());
  command.vertexCount = static_cast<std::uint32_t>(vertexCount);
  command.firstIndex = static_cast<std::uint32_t>(frameList_.indices.size());
  command.indexCount = static_cast<std::uint32_t>(indexCount);
  command.stretched = true;  // the software renderer's triangles start their rounding at the clip
  if (!PushCommand(command, PixelBounds(left, top, right, bottom))) return;
  frameList_.vertices.insert(frameList_.vertices.end(), vertices, vertices + vertexCount);
  frameList_.indices.insert(frameList_.indices.end(), indices, indices + indexCount);
}

// Records an unwrapped copy of a texture, and works out beside its placement what later steps rely
// on: whether it needs blending, whether it is stretched, which pixels it surely hides and how far
// it reaches. The hidden part must err on the small side and the reach on the large side, or old
// pixels would stay on screen.
void SdlCanvas::DrawTexture(const CachedTexture& texture, const Affine& transform, const Rect& localRect,
                            Color tint) {
  // The texture's top-left is the rect's top-left corner: y grows upwards in local space.
  const Vec2 topLeft = ToPixels(transform, {localRect.x, localRect.y + localRect.height});
  const Vec2 topRight = ToPixels(transform, {localRect.x + localRect.width, localRect.y + localRect.height});
  const Vec2 bottomLeft = ToPixels(transform, {localRect.x, localRect.y});
  // A mirror in x comes out as a half turn plus a vertical flip, so the tests below treat it as
  // turned, although its edges are upright.
  const ScreenQuad quad = DecomposeQuad(topLeft, topRight - topLeft, bottomLeft - topLeft);
  const SDL_Color color = ToSdl(tint);
  Command command;
  command.texture = texture.texture;
  command.textureId = texture.id;
  command.r = color.r;
  command.g = color.g;
  command.b = color.b;
  command.a = color.a;
  command.x = quad.x;
  command.y = quad.y;
  command.width = quad.width;
  command.height = quad.height;
  command.angle = quad.angleDegrees;
  command.flipVertical = quad.flipVertical;
  // Blending an opaque texel at full alpha gives the texel: a plain copy paints the same pixels,
  // far faster in software. Turned copies keep blending: the software renderer turns them through
  // a surface whose corners are transparent.
  command.blend = !(texture.opaque && color.a == 255 && quad.angleDegrees == 0);
  // Sizes are compared as the software renderer truncates them: 64 texels drawn 64.7 pixels wide
  // count as unstretched. SettleArea reads this flag.
  command.stretched = quad.angleDegrees != 0 || quad.flipVertical || Truncated(quad.width) != texture.width ||
                      Truncated(quad.height) != texture.height;
  const PixelRect& interior = texture.opaqueInterior;
  if (!interior.Empty() && quad.angleDegrees == 0 && !quad.flipVertical && color.a == 255 && texture.width > 0 &&
      texture.height > 0) {
    // A texel in from the interior's edge, as linear filtering mixes in its neighbours, and a pixel
    // in again for either renderer's rounding of where the copy lands.
    const float scaleX = quad.width / static_cast<float>(texture.width);
    const float scaleY = quad.height / static_cast<float>(texture.height);
    // With 100 texels drawn 200 pixels wide from x 0 and an interior from 10 to 90, left is 11 * 2
    // + 1 = 23 and right is 89 * 2 - 1 = 177.
    const int left = Truncated(std::ceil(quad.x + static_cast<float>(interior.x + 1) * scaleX + 1));
    const int top = Truncated(std::ceil(quad.y + static_cast<float>(interior.y + 1) * scaleY + 1));
    const int right = Truncated(std::floor(quad.x + static_cast<float>(interior.Right() - 1) * scaleX - 1));
    const int bottom = Truncated(std::floor(quad.y + static_cast<float>(interior.Bottom() - 1) * scaleY - 1));
    if (right > left && bottom > top) command.opaque = {left, top, right - left, bottom - top};
  } else if (texture.opaqueRadius > 0 && quad.angleDegrees != 0 && color.a == 255 && texture.width > 0 &&
             texture.height > 0) {
    // Turned, it still hides the square inside its opaque disc: a texel in from the disc's edge
    // for filtering, a pixel in again for rounding.
    const float scale = std::min(std::fabs(quad.width) / static_cast<float>(texture.width),
                                 std::fabs(quad.height) / static_cast<float>(texture.height));
    // 0.7071 is half the side of the square inside a circle of radius 1. A radius of 51 at scale 1
    // gives 50 * 0.7071 - 1, about 34.4, so round a centre at 100 the square runs from 66 to 134.
    const float half = (texture.opaqueRadius - 1) * scale * 0.70710678f - 1;
    const float centreX = quad.x + quad.width * 0.5f, centreY = quad.y + quad.height * 0.5f;
    const int left = Truncated(std::ceil(centreX - half)), top = Truncated(std::ceil(centreY - half));
    const int right = Truncated(std::floor(centreX + half)), bottom = Truncated(std::floor(centreY + half));
    if (half > 0 && right > left && bottom > top) command.opaque = {left, top, right - left, bottom - top};
  }
  // A turned rect reaches as far as its corners do.
  const double radians = quad.angleDegrees * 3.14159265358979323846 / 180.0;
  // A 100x20 copy turned by 90 degrees reaches 10 pixels sideways and 50 up and down; at 45
  // degrees it reaches about 42.4 both ways.
  const float cos = static_cast<float>(std::fabs(std::cos(radians))), sin = static_cast<float>(std::fabs(std::sin(radians)));
  float halfWidth = (quad.width * cos + quad.height * sin) * 0.5f;
  float halfHeight = (quad.width * sin + quad.height * cos) * 0.5f;
  if (quad.angleDegrees != 0 && texture.contentRadius > 0 && texture.width > 0 && texture.height > 0) {
    // Whatever it is turned by, what it shows stays inside its disc.
    const float radius = texture.contentRadius * std::max(std::fabs(quad.width) / static_cast<float>(texture.width),
                                                          std::fabs(quad.height) / static_cast<float>(texture.height));
    halfWidth = std::min(halfWidth, radius);
    halfHeight = std::min(halfHeight, radius);
  }
  const float centreX = quad.x + quad.width * 0.5f, centreY = quad.y + quad.height * 0.5f;
  PushCommand(command, PixelBounds(centreX - halfWidth, centreY - halfHeight, centreX + halfWidth, centreY + halfHeight));
}

// Half a pixel in local units along the axis whose world direction is (x, y).
float SdlCanvas::HalfPixelIn(float x, float y) const {
  // The direction's length times the scale is the number of pixels to a local unit: a length of 3
  // at scale 0.5 makes 1.5, so half a pixel is a third of a unit. An axis squashed to nothing gets
  // no overlap.
  const float pixels = std::hypot(x, y) * mapping_.scale;
  return pixels > 0 ? 0.5f / pixels : 0.0f;
}

// Draws a scrolled or repeated texture by cutting the rect wherever the texture starts over, with
// one quad for each column and row. The quads form a single command, so the strip is compared and
// redrawn as a unit.
void SdlCanvas::DrawWrapped(const CachedTexture& texture, const Affine& transform, const Rect& localRect,
                            Color tint, Vec2 uvOffset, Vec2 uvScale) {
  const std::vector<UvSpan> columns = SplitWrapped(uvOffset.x, uvScale.x);
  const std::vector<UvSpan> rows = SplitWrapped(uvOffset.y, uvScale.y);
  if (columns.empty() || rows.empty()) return;
  const SDL_Color color = ToSdl(tint);
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  vertices.reserve(columns.size() * rows.size() * 4);
  indices.reserve(columns.size() * rows.size() * 6);
  // Pieces meet at a cut the rasteriser may leave unfilled on both sides: each reaches half a
  // pixel over its inner cuts, so the strip shows no line of what lies behind it there.
  const float overlapX = HalfPixelIn(transform.a, transform.b), overlapY = HalfPixelIn(transform.c, transform.d);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const UvSpan& column = columns[i];
    // Only cuts inside the strip are widened. With two columns the first reaches further right and
    // the second further left, while the outer edges stay where the rect has them.
    const float x0 = localRect.x + column.localStart * localRect.width - (i > 0 ? overlapX : 0);
    const float x1 = localRect.x + column.localEnd * localRect.width + (i + 1 < columns.size() ? overlapX : 0);
    for (std::size_t j = 0; j < rows.size(); ++j) {
      const UvSpan& row = rows[j];
      const float y0 = localRect.y + row.localStart * localRect.height - (j > 0 ? overlapY : 0);
      const float y1 = localRect.y + row.localEnd * localRect.height + (j + 1 < rows.size() ? overlapY : 0);
      // Texture rows run top-down, v runs bottom-up.
      const float bottomV = 1 - row.texStart, topV = 1 - row.texEnd;
      const int base = static_cast<int>(vertices.size());
      vertices.push_back(Vertex(ToPixels(transform, {x0, y0}), color, column.texStart, bottomV));
      vertices.push_back(Vertex(ToPixels(transform, {x1, y0}), color, column.texEnd, bottomV));
      vertices.push_back(Vertex(ToPixels(transform, {x0, y1}), color, column.texStart, topV));
      vertices.push_back(Vertex(ToPixels(transform, {x1, y1}), color, column.texEnd, topV));
      // Two triangles share the edge from bottom right to top left; the corners were pushed as
      // bottom left, bottom right, top left, top right.
      indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
  }
  AddGeometry(&texture, vertices.data(), vertices.size(), indices.data(), indices.size());
}

// Measures how large the sprite lands in pixels and asks the cache for a texture at that scale.
// The negated comparisons also turn away NaN, which a plain test for zero or less would let
// through.
void SdlCanvas::DrawSprite(const Sprite& sprite, const Affine& transform, const Rect& localRect, Color tint,
                           Vec2 uvOffset, Vec2 uvScale) {
  if (ClippedAway() || !(tint.a > 0) || !(sprite.size.x > 0) || !(sprite.size.y > 0)) return;
  const Vec2 topLeft = ToPixels(transform, {localRect.x, localRect.y + localRect.height});
  const float drawnWidth = (ToPixels(transform, {localRect.x + localRect.width, localRect.y + localRect.height}) -
                            topLeft).Length();
  const float drawnHeight = (ToPixels(transform, {localRect.x, localRect.y}) - topLeft).Length();
  // One copy of the texture spans the drawn size divided by the number of copies shown.
  const bool wrapped = !(uvOffset == Vec2{}) || !(uvScale == Vec2{1, 1});
  const float copiesX = wrapped ? std::fabs(uvScale.x) : 1, copiesY = wrapped ? std::fabs(uvScale.y) : 1;
  // The larger of the two axis scales is used, so that neither axis asks for more detail than
  // requested. A 100x50 sprite drawn 300x100 gives max(3, 2) = 3; showing two copies across makes
  // it max(1.5, 2) = 2. The 1e-3 floor keeps a zero uvScale from dividing by zero.
  const float scale = std::max(drawnWidth / (sprite.size.x * std::max(copiesX, 1e-3f)),
                               drawnHeight / (sprite.size.y * std::max(copiesY, 1e-3f)));
  if (!(scale > 0) || !std::isfinite(scale)) return;
  const CachedTexture* texture = sprites_->Get(sprite, scale, frame_);
  if (!texture) return;
  if (wrapped) {
    DrawWrapped(*texture, transform, localRect, tint, uvOffset, uvScale);
  } else {
    DrawTexture(*texture, transform, localRect, tint);
  }
}

// Goes out as two untextured triangles, so a turned rect needs no case of its own. Being geometry,
// a fill is not taken as a cover by CoveringCopy, even when it is opaque.
void SdlCanvas::FillRect(const Affine& transform, const Rect& localRect, Color color) {
  if (ClippedAway() || !(color.a > 0)) return;
  const SDL_Color c = ToSdl(color);
  const SDL_Vertex vertices[4] = {
      Vertex(ToPixels(transform, {localRect.x, localRect.y}), c),
      Vertex(ToPixels(transform, {localRect.x + localRect.width, localRect.y}), c),
      Vertex(ToPixels(transform, {localRect.x, localRect.y + localRect.height}), c),
      Vertex(ToPixels(transform, {localRect.x + localRect.width, localRect.y + localRect.height}), c)};
  static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
  AddGeometry(nullptr, vertices, 4, kIndices, 6);
}

// Places the prepared text texture in the rect by the style's alignment. The tint is white, so
// DrawTexture changes nothing but the alpha.
void SdlCanvas::DrawText(const std::vector<TextRun>& runs, const TextStyle& style, const Affine& transform,
                         const Rect& localRect, float alpha) {
  if (ClippedAway() || !(alpha > 0)) return;
  const TextRenderer::Prepared text = texts_->Prepare(runs, style, localRect.width, mapping_.scale, frame_);
  if (!text.texture) return;
  float x = localRect.x;
  if (style.horizontal == HorizontalAlign::Center) x += (localRect.width - text.size.x) * 0.5f;
  if (style.horizontal == HorizontalAlign::Right) x += localRect.width - text.size.x;
  // The upper edge of the text, with y growing upwards. In a rect 100 high at y 0, text 40 high
  // has its top at 100 by default, at 70 in the middle and at 40 at the bottom.
  float top = localRect.y + localRect.height;
  if (style.vertical == VerticalAlign::Middle) top = localRect.y + (localRect.height + text.size.y) * 0.5f;
  if (style.vertical == VerticalAlign::Bottom) top = localRect.y + text.size.y;
  const float m = text.margin;
  // The texture is larger than the text by the margin on each side. The rect grows to match, while
  // the alignment above used the bare text size, so the margin does not push the text aside.
  DrawTexture(*text.texture, transform, {x - m, top - text.size.y - m, text.size.x + 2 * m, text.size.y + 2 * m},
              {1, 1, 1, alpha});
}

Vec2 SdlCanvas::MeasureText(const std::vector<TextRun>& runs, const TextStyle& style, float maxWidth) {
  return texts_->Measure(runs, style, maxWidth, mapping_.scale, frame_);
}

// Draws caller-owned pixels through a texture kept by the image's address. Pixels altered in place
// are picked up when the revision changes with them, so the caller must change it. The data
// pointer and size are compared as well, as another image may come to live at the same address.
void SdlCanvas::DrawPixels(const PixelImage& image, const Affine& transform, const Rect& localRect, Color tint) {
  if (ClippedAway() || !(tint.a > 0) || image.width <= 0 || image.height <= 0) return;
  PixelTexture& entry = pixels_[&image];
  entry.texture.lastUsedFrame = frame_;
  const bool changed = entry.revision != image.revision || entry.data != image.rgba.data() ||
                       entry.texture.width != image.width || entry.texture.height != image.height;
  if (changed) {
    entry.revision = image.revision;
    entry.data = image.rgba.data();
    // Checked once per revision: a bad image logs once rather than every frame.
    const std::size_t needed = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.rgba.size() < needed || image.width > kMaxTextureSize || image.height > kMaxTextureSize) {
      Log::Error("DrawPixels Error : " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                 " image with " + std::to_string(image.rgba.size()) + " bytes of pixels.");
      DestroyCachedTexture(entry.texture);
      // The rejected size is stored so that the next frame finds nothing changed and skips this
      // branch; with no texture, the last line then draws nothing.
      entry.texture.width = image.width;
      entry.texture.height = image.height;
      return;
    }
    // An image that keeps its size keeps its texture and needs just an upload. If creation fails,
    // the stored size and revision stop a retry until the image changes.
    if (!entry.texture.texture || entry.texture.width != image.width || entry.texture.height != image.height) {
      DestroyCachedTexture(entry.texture);
      entry.texture.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                                image.width, image.height);
      entry.texture.width = image.width;
      entry.texture.height = image.height;
      if (!entry.texture.texture) {
        Log::Error(std::string("DrawPixels Error : ") + SDL_GetError() + ".");
        return;
      }
      SDL_SetTextureBlendMode(entry.texture.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture.texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(entry.texture.texture, nullptr, image.rgba.data(), image.width * 4);
    entry.texture.id = NewTextureId();  // new pixels in the same texture
    ++pixelUploads_;
  }
  if (entry.texture.texture) DrawTexture(entry.texture, transform, localRect, tint);
}

// Pushes the rect cut by the clip around it, so an inner clip cannot widen an outer one. Under a
// clip from 0 to 100, a rect from 80 to 150 leaves 80 to 100, and one from 120 to 150 comes out
// with width 0.
void SdlCanvas::PushClip(const Rect& worldRect) {
  if (!std::isfinite(worldRect.x) || !std::isfinite(worldRect.y) || !std::isfinite(worldRect.width) ||
      !std::isfinite(worldRect.height)) {
    // Something is pushed even here, so that the caller's matching PopClip does not remove an
    // outer clip.
    clips_.push_back({});  // nothing inside a rect that is not one
    return;
  }
  // World y grows upwards and pixel y downwards, so the rect's upper left corner is mapped first;
  // fmin and fmax sort the corners again if a size is negative.
  const Vec2 a = mapping_.ToPixels({worldRect.x, worldRect.y + worldRect.height});
  const Vec2 b = mapping_.ToPixels({worldRect.x + worldRect.width, worldRect.y});
  const PixelRect& outer = clips_.back();
  const int x0 = std::max(outer.x, static_cast<int>(std::lround(std::fmin(a.x, b.x))));
  const int y0 = std::max(outer.y, static_cast<int>(std::lround(std::fmin(a.y, b.y))));
  const int x1 = std::min(outer.x + outer.width, static_cast<int>(std::lround(std::fmax(a.x, b.x))));
  const int y1 = std::min(outer.y + outer.height, static_cast<int>(std::lround(std::fmax(a.y, b.y))));
  clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

void SdlCanvas::PopClip() {
  // The bottom entry is the canvas itself and must stay: drawing reads the last entry and
  // FindDamage the first, with no check for an empty stack.
  if (clips_.size() <= 1) {
    Log::Warning("PopClip Error : no clip pushed.");
    return;
  }
  clips_.pop_back();
}

}  // namespace engine
