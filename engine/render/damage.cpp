/*
 * Keeps a short list of pixel rectangles that need redrawing, and pairs up the entries of an old
 * and a new list so that those left unmatched can be taken as changed. The rectangle operations
 * give bounding boxes and overlaps, and the region builds on the union to decide which rectangles
 * to merge. Matching is separate: it works on indices through the caller's comparison and reports
 * through two flag lists.
 */
#include "engine/render/damage.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// A table this large would cost more than redrawing what it could save: the changed middle of the
// two lists is then taken as changed whole.
constexpr std::size_t kMaxTableCells = std::size_t{1} << 22;

}  // namespace

PixelRect PixelRect::Intersect(const PixelRect& other) const {
  const int left = std::max(x, other.x), top = std::max(y, other.y);
  const int right = std::min(Right(), other.Right()), bottom = std::min(Bottom(), other.Bottom());
  // Rects that only share an edge overlap in nothing, so they too give the default rect rather
  // than one of zero or negative size.
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

PixelRect PixelRect::Union(const PixelRect& other) const {
  // An empty rect must not count, or its position would stretch the bounding box.
  if (Empty()) return other;
  if (other.Empty()) return *this;
  const int left = std::min(x, other.x), top = std::min(y, other.y);
  return {left, top, std::max(Right(), other.Right()) - left, std::max(Bottom(), other.Bottom()) - top};
}

bool PixelRect::Contains(const PixelRect& other) const {
  return other.Empty() ||
         (!Empty() && other.x >= x && other.y >= y && other.Right() <= Right() && other.Bottom() <= Bottom());
}

void DamageRegion::Add(const PixelRect& rect) {
  if (rect.Empty()) return;
  rects_.push_back(rect);
  // A join can make the joined rect worth joining with another: go on until no pair pays.
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < rects_.size() && !joined; ++i) {
      for (std::size_t j = i + 1; j < rects_.size() && !joined; ++j) {
        const PixelRect both = rects_[i].Union(rects_[j]);
        // Two 10 x 10 rects shifted by 5 along x join, as 150 is less than 200; side by side they
        // make exactly 200 and stay apart. A rect inside another is absorbed. Each join removes
        // one rect, so the loop ends.
        if (both.Area() < rects_[i].Area() + rects_[j].Area()) {
          rects_[i] = both;
          rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        }
      }
    }
  }
  // Over the cap, the pair whose bounding box adds the least area is merged, even at a loss.
  while (rects_.size() > kMaxRects) {
    std::size_t bestI = 0, bestJ = 1;
    std::int64_t bestGrowth = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < rects_.size(); ++i) {
      for (std::size_t j = i + 1; j < rects_.size(); ++j) {
        const std::int64_t growth = rects_[i].Union(rects_[j]).Area() - rects_[i].Area() - rects_[j].Area();
        if (growth < bestGrowth) bestGrowth = growth, bestI = i, bestJ = j;
      }
    }
    rects_[bestI] = rects_[bestI].Union(rects_[bestJ]);
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestJ));
  }
}

// Rects left in the list may still overlap, and shared pixels are then counted once per rect.
std::int64_t DamageRegion::Area() const {
  std::int64_t area = 0;
  for (const PixelRect& rect : rects_) area += rect.Area();
  return area;
}

void MatchInOrder(std::size_t oldCount, std::size_t newCount, const std::function<bool(std::size_t, std::size_t)>& same,
                  std::vector<bool>& oldMatched, std::vector<bool>& newMatched) {
  oldMatched.assign(oldCount, false);
  newMatched.assign(newCount, false);
  std::size_t head = 0;
  while (head < oldCount && head < newCount && same(head, head)) {
    oldMatched[head] = newMatched[head] = true;
    ++head;
  }
  std::size_t tail = 0;
  // Stopping short of the head keeps an entry from being matched twice.
  while (tail < oldCount - head && tail < newCount - head && same(oldCount - 1 - tail, newCount - 1 - tail)) {
    oldMatched[oldCount - 1 - tail] = newMatched[newCount - 1 - tail] = true;
    ++tail;
  }
  const std::size_t rows = oldCount - head - tail, columns = newCount - head - tail;
  // A middle of 2047 by 2047 just fits: 2048 * 2048 is 1 << 22.
  if (rows == 0 || columns == 0 || (rows + 1) * (columns + 1) > kMaxTableCells) return;
  // lengths[i][j]: the longest common subsequence of the middles' suffixes from i and j.
  const std::size_t stride = columns + 1;
  // The extra row and column stay zero: they stand for an exhausted list.
  std::vector<std::uint32_t> lengths((rows + 1) * stride, 0);
  for (std::size_t i = rows; i-- > 0;) {
    for (std::size_t j = columns; j-- > 0;) {
      lengths[i * stride + j] = same(head + i, head + j)
                                    ? lengths[(i + 1) * stride + j + 1] + 1
                                    : std::max(lengths[(i + 1) * stride + j], lengths[i * stride + j + 1]);
    }
  }
  for (std::size_t i = 0, j = 0; i < rows && j < columns;) {
    if (same(head + i, head + j) && lengths[i * stride + j] == lengths[(i + 1) * stride + j + 1] + 1) {
      oldMatched[head + i] = newMatched[head + j] = true;
      ++i, ++j;
    } else if (lengths[(i + 1) * stride + j] >= lengths[i * stride + j + 1]) {
      // A tie skips the old entry: from A B to B A, B is matched and A is not.
      ++i;
    } else {
      ++j;
    }
  }
}

}  // namespace engine
