#include "engine/render/sprite_textures.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/platform/log.h"
#include "engine/render/image_header.h"
#include "engine/render/raster_cache.h"
#include "engine/res/resources.h"

namespace engine {

namespace {

constexpr int kStepsPerOctave = 4;
constexpr int kMinBucket = -8 * kStepsPerOctave;  // 1/256 of native size
constexpr int kMaxBucket = 6 * kStepsPerOctave;   // 64 times native size
constexpr int kNativeBucket = INT_MIN;            // PNGs: their own pixels at every scale
constexpr int kCachedPixels = 128 * 128;

// Once per rasterisation: an opaque image (a backdrop) is drawn without blending, and one that
// covers the canvas hides whatever was drawn before it.
bool IsOpaque(SDL_Surface* surface) {
  const SDL_PixelFormat* format = surface->format;
  if (SDL_HasColorKey(surface)) return false;
  // A format without alpha is opaque, except an indexed one, whose palette may hold transparent
  // entries. Pixels that the loop cannot read directly as 32-bit values are reported as not
  // opaque, which merely costs blending.
  if (!SDL_ISPIXELFORMAT_ALPHA(format->format)) return !SDL_ISPIXELFORMAT_INDEXED(format->format);
  if (format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] & format->Amask) != format->Amask) return false;
    }
  }
  return true;
}

// The farthest corner of a pixel with any alpha, from the image's centre; 0 when it cannot tell.
float ContentRadius(SDL_Surface* surface) {
  const SDL_PixelFormat* format = surface->format;
  if (!SDL_ISPIXELFORMAT_ALPHA(format->format) || format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return 0;
  const float centreX = static_cast<float>(surface->w) * 0.5f, centreY = static_cast<float>(surface->h) * 0.5f;
  float farthest = 0;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    const float dy = std::max(std::fabs(static_cast<float>(y) - centreY), std::fabs(static_cast<float>(y + 1) - centreY));
    int first = 0, last = surface->w - 1;
    while (first <= last && (row[first] & format->Amask) == 0) ++first;
    while (last >= first && (row[last] & format->Amask) == 0) --last;
    if (first > last) continue;
    // In a row, the pixel farthest from the centre is one of its two outermost ones.
    for (const int x : {first, last}) {
      const float dx =
          std::max(std::fabs(static_cast<float>(x) - centreX), std::fabs(static_cast<float>(x + 1) - centreX));
      farthest = std::max(farthest, dx * dx + dy * dy);
    }
  }
  return std::sqrt(farthest);
}

// The distance from the image's centre to the nearest pixel that is not fully opaque (the image's
// edge counts as one); 0 when it cannot tell.
float OpaqueRadius(SDL_Surface* surface) {
  const SDL_PixelFormat* format = surface->format;
  if (!SDL_ISPIXELFORMAT_ALPHA(format->format) || format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return 0;
  const float centreX = static_cast<float>(surface->w) * 0.5f, centreY = static_cast<float>(surface->h) * 0.5f;
  float nearest = std::min(centreX, centreY);
  const auto gap = [](float from, int pixel) {
    // From `from` to the nearest point of the pixel's span [pixel, pixel + 1].
    const float start = static_cast<float>(pixel);
    return from < start ? start - from : (from > start + 1 ? from - start - 1 : 0.0f);
  };
  for (int y = 0; y < surface->h; ++y) {
    const float dy = gap(centreY, y);
    if (dy >= nearest) continue;
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] & format->Amask) == format->Amask) continue;
      const float dx = gap(centreX, x);
      nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
    }
  }
  return nearest;
}

// The largest rect of fully opaque pixels (the largest rectangle under each row's histogram of
// opaque pixels running up to it).
PixelRect OpaqueInterior(SDL_Surface* surface) {
  const SDL_PixelFormat* format = surface->format;
  if (!SDL_ISPIXELFORMAT_ALPHA(format->format) || format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return {};
  std::vector<int> heights(static_cast<std::size_t>(surface->w) + 1, 0);  // a last column of 0 empties the stack
  std::vector<int> stack;
  PixelRect best;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) heights[static_cast<std::size_t>(x)] = (row[x] & format->Amask) == format->Amask ? heights[static_cast<std::size_t>(x)] + 1 : 0;
    stack.clear();
    for (int x = 0; x <= surface->w; ++x) {
      const int height = heights[static_cast<std::size_t>(x)];
      while (!stack.empty() && heights[static_cast<std::size_t>(stack.back())] >= height) {
        const int top = heights[static_cast<std::size_t>(stack.back())];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        const PixelRect candidate{left, y - top + 1, x - left, top};
        if (candidate.Area() > best.Area()) best = candidate;
      }
      stack.push_back(x);
    }
  }
  return best;
}

void LogRasterError(const Sprite& sprite, std::string_view reason) {
  Log::Error("Rasterise sprite " + sprite.file.string() + " Error : " + std::string(reason) + ".");
}

}  // namespace

std::uint64_t NewTextureId() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

void DestroyCachedTexture(CachedTexture& entry) {
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  entry.texture = nullptr;
}

std::size_t TextureBytesOf(const CachedTexture& entry) {
  return entry.texture ? static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) * 4 : 0;
}

// A scale of 1.5 has a log2 of 0.585; times 4 that is 2.34, rounded up to bucket 3, whose scale is
// 2^(3/4), about 1.68.
int RasterBucket(float scale) {
  // Written as a negation so that NaN lands here too, along with zero and negative scales.
  if (!(scale > 0)) return kMinBucket;
  // The epsilon keeps an exact bucket scale (1.0, 2.0) in its own bucket despite rounding in log2.
  // Clamped before the cast, which an infinite scale would otherwise make undefined.
  const double bucket = std::ceil(std::log2(static_cast<double>(scale)) * kStepsPerOctave - 1e-3);
  return static_cast<int>(std::clamp(bucket, double{kMinBucket}, double{kMaxBucket}));
}

float RasterBucketScale(int bucket) {
  return std::exp2(static_cast<float>(bucket) / kStepsPerOctave);
}

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, int maxTextureSize)
    : renderer_(renderer), maxTextureSize_(maxTextureSize) {}

SpriteTextures::~SpriteTextures() {
  for (auto& [file, textures] : files_) {
    for (auto& [bucket, entry] : textures.buckets) DestroyCachedTexture(entry);
  }
}

bool SpriteTextures::FileTextures::AtRest(float scale, std::int64_t now) {
  if (frame != now) {
    if (frame == now - 1) {
      scalesBefore.swap(scalesNow);
    } else {
      scalesBefore.clear();
    }
    scalesNow.clear();
    frame = now;
  }
  const bool rest = std::find(scalesBefore.begin(), scalesBefore.end(), scale) != scalesBefore.end();
  if (std::find(scalesNow.begin(), scalesNow.end(), scale) == scalesNow.end()) scalesNow.push_back(scale);
  return rest;
}

const CachedTexture* SpriteTextures::Get(const Sprite& sprite, float scale, std::int64_t frame) {
  const bool svg = ImageFormatOf(sprite.file) == ImageFormat::Svg;
  const int bucket = svg ? RasterBucket(scale) : kNativeBucket;
  FileTextures& file = files_[sprite.file.native()];
  auto& buckets = file.buckets;
  auto found = buckets.find(bucket);
  const bool atRest = !svg || file.AtRest(scale, frame);
  if (found == buckets.end() && !atRest) {
    // Moving: a bucket one step smaller is at most a fifth short, and only for a few frames.
    if (auto below = buckets.find(bucket - 1); below != buckets.end() && below->second.texture) found = below;
  }
  if (found == buckets.end()) {
    found = buckets.emplace(bucket, Rasterise(sprite, bucket)).first;
    textureBytes_ += TextureBytesOf(found->second);
  }
  found->second.lastUsedFrame = frame;
  return found->second.texture ? &found->second : nullptr;
}

CachedTexture SpriteTextures::Rasterise(const Sprite& sprite, int bucket) {
  ++rasterisations_;
  SDL_Surface* surface = nullptr;
  if (bucket == kNativeBucket) {
    if (SDL_RWops* source = OpenFileStream(sprite.file)) surface = IMG_Load_RW(source, 1);
  } else {
    const float scale = RasterBucketScale(bucket);
    float width = std::ceil(sprite.size.x * scale), height = std::ceil(sprite.size.y * scale);
    // Past the renderer's limit, shrink both sides alike so the aspect survives.
    const float over = std::max(width, height) / static_cast<float>(maxTextureSize_);
    if (over > 1) {
      width = std::floor(width / over);
      height = std::floor(height / over);
    }
    const int pixelsWide = std::max(1, static_cast<int>(width)), pixelsHigh = std::max(1, static_cast<int>(height));
    // Small sprites rasterise in no time; the cache is for the large ones that hold up a screen.
    const bool cached = pixelsWide * pixelsHigh >= kCachedPixels;
    if (cached) surface = RasterCache::Load(sprite.file, pixelsWide, pixelsHigh);
    if (!surface) {
      const std::optional<std::string> text = ReadFileText(sprite.file);
      if (!text) {
        LogRasterError(sprite, "file cannot be read");
        return {};
      }
      SDL_RWops* source = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
      if (source) {
        surface = IMG_LoadSizedSVG_RW(source, pixelsWide, pixelsHigh);
        SDL_RWclose(source);
      }
      if (surface && cached) RasterCache::Store(sprite.file, surface);
    }
  }
  if (!surface) {
    LogRasterError(sprite, IMG_GetError());
    return {};
  }
  CachedTexture entry;
  entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  entry.id = NewTextureId();
  entry.width = surface->w;
  entry.height = surface->h;
  entry.opaque = IsOpaque(surface);
  // Only large images hide enough beneath them to be worth the look.
  const bool large = entry.width * entry.height >= kCachedPixels;
  if (entry.opaque && large) entry.opaqueRadius = static_cast<float>(std::min(entry.width, entry.height)) * 0.5f;
  if (!entry.opaque) {
    entry.contentRadius = ContentRadius(surface);
    if (large) {
      entry.opaqueInterior = OpaqueInterior(surface);
      entry.opaqueRadius = OpaqueRadius(surface);
    }
  }
  SDL_FreeSurface(surface);
  if (!entry.texture) {
    LogRasterError(sprite, SDL_GetError());
    return {};
  }
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  return entry;
}

void SpriteTextures::Evict(std::int64_t oldestKept) {
  for (auto it = files_.begin(); it != files_.end();) {
    for (auto& [bucket, entry] : it->second.buckets) {
      if (entry.lastUsedFrame < oldestKept) textureBytes_ -= TextureBytesOf(entry);
    }
    EvictUnused(it->second.buckets, oldestKept, [](CachedTexture& entry) -> CachedTexture& { return entry; });
    it = it->second.buckets.empty() ? files_.erase(it) : std::next(it);
  }
}

void SpriteTextures::TrimToBudget(std::int64_t frame, std::size_t budget) {
  if (textureBytes_ <= budget) return;
  struct Candidate {
    std::int64_t lastUsed;
    std::size_t bytes;
  };
  std::vector<Candidate> candidates;
  for (const auto& [file, textures] : files_) {
    for (const auto& [bucket, entry] : textures.buckets) {
      if (entry.lastUsedFrame < frame) candidates.push_back({entry.lastUsedFrame, TextureBytesOf(entry)});
    }
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.lastUsed < b.lastUsed; });
  // Whole frames go together: the oldest frames' textures until the rest fit.
  std::size_t bytes = textureBytes_;
  std::int64_t oldestKept = std::numeric_limits<std::int64_t>::min();
  for (const Candidate& candidate : candidates) {
    if (bytes <= budget) break;
    bytes -= candidate.bytes;
    oldestKept = candidate.lastUsed + 1;
  }
  Evict(oldestKept);
}

std::size_t SpriteTextures::CachedCount() const {
  std::size_t count = 0;
  for (const auto& [file, textures] : files_) count += textures.buckets.size();
  return count;
}

}  // namespace engine
