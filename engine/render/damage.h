#pragma once
// What a retained frame must redraw. Two frames' draw lists are matched in order; a draw of the
// new frame with no equal in the old one (a node that moved, changed, appeared) and a draw of the
// old one with no equal in the new one (a node that moved away, changed, went) damage the pixels
// they touch. Every pixel outside the damage is painted by the same draws in the same order in
// both frames, so it already holds the new frame's colour.
//
// The damaged rects are joined the way LVGL joins invalid areas: two rects become their union when
// the union has fewer pixels than the two apart, since each rect redrawn costs its pixels again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;

  bool Empty() const { return width <= 0 || height <= 0; }
  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
  std::int64_t Area() const { return Empty() ? 0 : std::int64_t{width} * height; }
  PixelRect Intersect(const PixelRect& other) const;
  // The smallest rect holding both; an empty rect adds nothing.
  PixelRect Union(const PixelRect& other) const;
  bool Contains(const PixelRect& other) const;
  bool operator==(const PixelRect&) const = default;
};

class DamageRegion {
 public:
  // Past this many rects the two whose union grows least are joined: each rect redrawn walks the
  // frame's draws again.
  static constexpr std::size_t kMaxRects = 12;

  void Add(const PixelRect& rect);
  void Clear() { rects_.clear(); }
  bool Empty() const { return rects_.empty(); }
  const std::vector<PixelRect>& Rects() const { return rects_; }
  std::int64_t Area() const;

 private:
  std::vector<PixelRect> rects_;
};

// Pairs items of two lists in order (a longest common subsequence under `same(oldIndex, newIndex)`)
// and sets `oldMatched[i]` / `newMatched[j]` for the paired ones. Lists that share a long head and
// tail, as two frames of one screen do, cost little more than their length.
void MatchInOrder(std::size_t oldCount, std::size_t newCount, const std::function<bool(std::size_t, std::size_t)>& same,
                  std::vector<bool>& oldMatched, std::vector<bool>& newMatched);

}  // namespace engine
