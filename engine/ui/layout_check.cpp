#include "engine/ui/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/scene/node.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_label.h"

namespace engine {

namespace {

// A box in screen pixels, top-left origin.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  Box Intersect(const Box& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

// Edges that meet or graze each other by a pixel or two are not an overlap.
constexpr float kSlackPixels = 2.0f;
// Fades this faint are not in the way of anything.
constexpr float kMinVisibleAlpha = 0.2f;
// Backdrops, dimmers and full-screen effects cover everything by design.
constexpr float kFullScreenShare = 0.9f;
// A full-screen page this solid leaves nothing beneath it in sight.
constexpr float kOpaqueAlpha = 0.95f;
// A pixel the guide's bubble draws differs this much (summed over red, green, blue) from the frame
// without it; anti-aliasing at the bubble's rim stays below.
constexpr int kBubbleDiff = 60;

struct Item {
  const Node* node = nullptr;
  Box box;               // what it draws, clipped by the masks above it
  Box layout;            // its rect, for a text its laid-out lines
  const TextLabel* text = nullptr;
  bool drawsImage = false;
  bool isControl = false;  // a button, toggle or slider that can be used
  bool fullScreen = false;
  bool overlapIntended = false;
  bool inFront = false;
  float alpha = 1;
};

Box ToBox(const Letterbox& mapping, const Rect& design) {
  const Vec2 topLeft = mapping.ToPixels({design.x, design.y + design.height});
  const Vec2 bottomRight = mapping.ToPixels({design.x + design.width, design.y});
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

Rect WorldBoundsOf(const Node& node, const Rect& local) {
  const Affine world = node.LocalToWorld();
  const Vec2 corners[4] = {world.Apply({local.x, local.y}), world.Apply({local.x + local.width, local.y}),
                           world.Apply({local.x, local.y + local.height}),
                           world.Apply({local.x + local.width, local.y + local.height})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x), minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// Where the canvas puts the label's lines inside its rect (the canvas aligns them the same way).
Rect TextLinesRect(const TextLabel& label, const LayoutCheckInput& input) {
  const Rect local = label.GetNode()->LocalRect();
  const Vec2 size = input.measure(label.Runs(), label.Style(), local.width);
  float x = local.x;
  if (label.Style().horizontal == HorizontalAlign::Center) x += (local.width - size.x) * 0.5f;
  if (label.Style().horizontal == HorizontalAlign::Right) x += local.width - size.x;
  float top = local.y + local.height;
  if (label.Style().vertical == VerticalAlign::Middle) top = local.y + (local.height + size.y) * 0.5f;
  if (label.Style().vertical == VerticalAlign::Bottom) top = local.y + size.y;
  return WorldBoundsOf(*label.GetNode(), {x, top - size.y, size.x, size.y});
}

class Walk {
 public:
  explicit Walk(const LayoutCheckInput& input) : input_(input) {
    const Rect canvas = input.mapping.Viewport();
    screen_ = {canvas.x, canvas.y, canvas.x + canvas.width, canvas.y + canvas.height};
  }

  std::vector<Item> Collect() {
    Visit(*input_.root, screen_, 1.0f, false, input_.front == nullptr);
    return std::move(items_);
  }

 private:
  void Visit(const Node& node, Box clip, float alpha, bool intended, bool inFront) {
    if (!node.IsShown() || node.IsDestroyRequested()) return;
    if (const auto* group = node.GetComponent<Group>(); group && group->IsEnabled()) alpha *= group->alpha;
    if (alpha <= 0) return;
    intended = intended || node.GetComponent<OverlapIntended>() != nullptr;
    inFront = inFront || &node == input_.front || &node == input_.explained;
    const Box own = ToBox(input_.mapping, node.WorldBounds());
    Item item{&node, own.Intersect(clip), own};
    item.alpha = alpha;
    item.overlapIntended = intended;
    item.inFront = inFront;
    if (const auto* label = node.GetComponent<TextLabel>(); label && label->IsEnabled() && !label->PlainText().empty()) {
      item.text = label;
      item.layout = ToBox(input_.mapping, TextLinesRect(*label, input_));
      item.box = item.layout.Intersect(clip);
      item.alpha *= label->DrawColor(1).a;
    } else if (const auto* image = node.GetComponent<Image>(); image && image->IsEnabled()) {
      item.drawsImage = true;
      item.alpha *= image->DrawColor(1).a;
    }
    if (const auto* control = node.GetComponent<Selectable>(); control && control->IsEnabled() && control->interactable) {
      item.isControl = true;
    }
    const float share = own.Intersect(screen_).Width() * own.Intersect(screen_).Height() /
                        std::max(1.0f, screen_.Width() * screen_.Height());
    item.fullScreen = share >= kFullScreenShare;
    if (!item.box.Empty() && (item.text || item.drawsImage || item.isControl)) items_.push_back(item);
    if (node.GetComponent<RectMask>()) clip = clip.Intersect(own);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) Visit(*node.Child(i), clip, alpha, intended, inFront);
  }

  const LayoutCheckInput& input_;
  Box screen_;
  std::vector<Item> items_;
};

bool Overlaps(const Box& a, const Box& b) {
  const Box both = a.Intersect(b);
  return both.Width() > kSlackPixels && both.Height() > kSlackPixels;
}

bool Contains(const Box& outer, const Box& inner) {
  return inner.x0 >= outer.x0 - kSlackPixels && inner.y0 >= outer.y0 - kSlackPixels &&
         inner.x1 <= outer.x1 + kSlackPixels && inner.y1 <= outer.y1 + kSlackPixels;
}

// The unit a text or button belongs to: the control it is part of, or itself.
const Node* ControlOf(const Node& node) {
  for (const Node* n = &node; n; n = n->Parent()) {
    if (const auto* control = n->GetComponent<Selectable>(); control && control->IsEnabled()) return n;
  }
  return &node;
}

bool PartOf(const Node& node, const Node* unit) { return unit == &node || unit->IsAncestorOf(&node); }

std::string Pixels(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f px", value);
  return text;
}

float Luminance(Color c) {
  const auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

// A rim this wide and solid is what the glyphs stand out from, whatever lies behind it.
constexpr float kReadableOutlineUnits = 2.0f;

// The contrast that most of the text's area reaches: a fifth of the pixels behind it may be
// closer to its colour (a highlight, a stroke of the art), the rest must stand apart. An outlined
// text stands against its outline.
float TextContrast(const Item& item, const PixelImage& background) {
  const TextLabel& label = *item.text;
  if (label.outlineWidth >= kReadableOutlineUnits && label.outlineColor.a >= 0.9f) {
    float lowest = 21;
    for (const TextRun& run : label.Runs()) {
      const float a = std::clamp(run.color.a * item.alpha, 0.0f, 1.0f);
      const Color rim = label.outlineColor;
      const Color shown{run.color.r * a + rim.r * (1 - a), run.color.g * a + rim.g * (1 - a), run.color.b * a + rim.b * (1 - a), 1};
      lowest = std::min(lowest, ContrastRatio(shown, rim));
    }
    return lowest;
  }
  const int x0 = std::clamp(static_cast<int>(item.box.x0), 0, background.width);
  const int x1 = std::clamp(static_cast<int>(std::ceil(item.box.x1)), 0, background.width);
  const int y0 = std::clamp(static_cast<int>(item.box.y0), 0, background.height);
  const int y1 = std::clamp(static_cast<int>(std::ceil(item.box.y1)), 0, background.height);
  std::vector<float> ratios;
  for (const TextRun& run : item.text->Runs()) {
    if (run.text.find_first_not_of(" \n") == std::string::npos) continue;
    const float a = std::clamp(run.color.a * item.alpha, 0.0f, 1.0f);
    for (int y = y0; y < y1; y += 2) {
      for (int x = x0; x < x1; x += 2) {
        const std::uint8_t* p = &background.rgba[(static_cast<std::size_t>(y) * background.width + x) * 4];
        const Color behind{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
        const Color shown{run.color.r * a + behind.r * (1 - a), run.color.g * a + behind.g * (1 - a),
                          run.color.b * a + behind.b * (1 - a), 1};
        ratios.push_back(ContrastRatio(shown, behind));
      }
    }
  }
  if (ratios.empty()) return 21;
  const auto fifth = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 5);
  std::nth_element(ratios.begin(), fifth, ratios.end());
  return *fifth;
}

bool IsLargeText(const TextLabel& label) {
  const float size = label.Style().fontSize * label.GetNode()->LocalToWorld().d;
  return size >= kLargeTextUnits || (label.Style().bold && size >= kLargeBoldTextUnits);
}

class Checker {
 public:
  Checker(const LayoutCheckInput& input, std::vector<Item> items) : input_(input), items_(std::move(items)) {
    const Rect canvas = input.mapping.Viewport();
    screen_ = {canvas.x, canvas.y, canvas.x + canvas.width, canvas.y + canvas.height};
  }

  std::vector<LayoutFinding> Run() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const Item& item = items_[i];
      // A backdrop that closes its pop-up when tapped is no button a layout places.
      if ((!item.text && !item.isControl) || item.fullScreen) continue;
      if (item.inFront) {
        if (item.text) CheckHolder(i), CheckContrast(item);
        if (item.isControl) CheckFingerSize(item);
        CheckCovered(i);
      } else {
        CheckBeneath(i);
      }
    }
    if (input_.explained) CheckGuideStep();
    return std::move(findings_);
  }

 private:
  void Report(const Node& node, std::string problem) { findings_.push_back({node.Path(), std::move(problem)}); }

  // The panel or pill a text is printed on: the nearest image it sits in.
  void CheckHolder(std::size_t index) {
    const Item& text = items_[index];
    for (std::size_t j = index; j-- > 0;) {
      const Item& holder = items_[j];
      if (!holder.drawsImage || holder.fullScreen || holder.alpha < kMinVisibleAlpha ||
          !holder.node->IsAncestorOf(text.node)) {
        continue;
      }
      const float out = OutBy(holder.layout, text.layout);
      if (out > kSlackPixels) Report(*text.node, "runs " + Pixels(out) + " outside " + holder.node->Name());
      return;
    }
    const float off = OutBy(screen_, text.layout);
    if (off > kSlackPixels) Report(*text.node, "runs " + Pixels(off) + " off the screen");
  }

  // How far `inner` reaches past `outer` on its worst side.
  static float OutBy(const Box& outer, const Box& inner) {
    return std::max({outer.x0 - inner.x0, inner.x1 - outer.x1, outer.y0 - inner.y0, inner.y1 - outer.y1});
  }

  void CheckContrast(const Item& item) {
    if (!input_.background || item.alpha < kMinVisibleAlpha) return;
    const float needed = IsLargeText(*item.text) ? kMinContrastLarge : kMinContrast;
    const float ratio = TextContrast(item, *input_.background);
    if (ratio < needed) {
      char text[96];
      std::snprintf(text, sizeof text, "contrast %.2f:1 against what is behind it (needs %.1f:1)", ratio, needed);
      Report(*item.node, text);
    }
  }

  void CheckFingerSize(const Item& item) {
    const float points = std::min(item.layout.Width(), item.layout.Height()) / input_.mapping.scale / kUnitsPerPoint;
    if (points + 0.5f < kFingerPoints) {
      char text[96];
      std::snprintf(text, sizeof text, "%.0f points across, smaller than a finger (%.0f)", points, kFingerPoints);
      Report(*item.node, text);
    }
  }

  // Anything drawn after a text or button, over it, that is not part of it.
  void CheckCovered(std::size_t index) {
    const Item& target = items_[index];
    if (target.overlapIntended) return;
    const Node* unit = ControlOf(*target.node);
    for (std::size_t j = index + 1; j < items_.size(); ++j) {
      const Item& over = items_[j];
      if (over.fullScreen || over.overlapIntended || over.alpha < kMinVisibleAlpha || !(over.text || over.drawsImage)) {
        continue;
      }
      if (PartOf(*over.node, unit) || !Overlaps(target.box, over.box)) continue;
      Report(*target.node, "covered by " + over.node->Path());
      return;
    }
  }

  // A text or button beneath the front layer, dimmed but in sight, that a text or button of the
  // front layer lands on. A front layer with an opaque page of its own hides everything beneath.
  void CheckBeneath(std::size_t index) {
    const Item& target = items_[index];
    if (target.overlapIntended || target.alpha < kMinVisibleAlpha || FrontHidesBeneath()) return;
    for (std::size_t j = index + 1; j < items_.size(); ++j) {
      const Item& over = items_[j];
      if (!over.inFront || over.overlapIntended || over.fullScreen || !(over.text || over.isControl)) continue;
      if (!Overlaps(target.box, over.box) || HiddenByFront(target.box.Intersect(over.box))) continue;
      Report(*ControlOf(*over.node), "lies over " + target.node->Path() + " beneath it");
      return;
    }
  }

  // Out of sight under a solid panel of the front layer (a panel, not one of its controls).
  bool HiddenByFront(const Box& area) const {
    return std::any_of(items_.begin(), items_.end(), [&area](const Item& item) {
      return item.inFront && item.drawsImage && !item.fullScreen && item.alpha >= kOpaqueAlpha &&
             ControlOf(*item.node) == item.node && !item.isControl && Contains(item.box, area);
    });
  }

  bool FrontHidesBeneath() const {
    return std::any_of(items_.begin(), items_.end(), [](const Item& item) {
      return item.inFront && item.fullScreen && item.drawsImage && item.alpha >= kOpaqueAlpha;
    });
  }

  // The explained control drawn above the mask, and the bubble's arrow ending at it.
  void CheckGuideStep() {
    const auto indexOf = [this](const Node* node) {
      const auto found = std::find_if(items_.begin(), items_.end(), [node](const Item& item) { return item.node == node; });
      return found == items_.end() ? std::optional<std::size_t>() : std::optional<std::size_t>(found - items_.begin());
    };
    const std::optional<std::size_t> control = indexOf(input_.explained), mask = indexOf(input_.front);
    if (!control) {
      Report(*input_.explained, "is what the guide explains, but it is not on the screen");
      return;
    }
    if (mask && *control < *mask) Report(*input_.explained, "lies under the guide's mask, out of the finger's reach");
    if (!input_.bubble || !input_.background || !input_.withoutBubble) return;
    const Box target = items_[*control].box;
    const std::optional<Vec2> tip = ArrowTip(target);
    if (!tip) {
      Report(*input_.bubble, "draws nothing where the guide's bubble should be");
      return;
    }
    const std::string name = input_.explained->Name();
    if (tip->x < target.x0 - kSlackPixels) Report(*input_.bubble, "points " + Pixels(target.x0 - tip->x) + " left of " + name);
    if (tip->x > target.x1 + kSlackPixels) Report(*input_.bubble, "points " + Pixels(tip->x - target.x1) + " right of " + name);
    const float gap = tip->y >= target.y1 ? tip->y - target.y1 : tip->y <= target.y0 ? target.y0 - tip->y : 0;
    const float reach = kGuideReachPoints * kUnitsPerPoint * input_.mapping.scale;
    if (gap > reach) Report(*input_.bubble, "stops " + Pixels(gap) + " short of " + name);
  }

  // The bubble's pixel nearest the control, along the side that faces it: the arrow's tip.
  std::optional<Vec2> ArrowTip(const Box& target) const {
    const PixelImage& with = *input_.background;
    const PixelImage& without = *input_.withoutBubble;
    if (with.width != without.width || with.height != without.height) return std::nullopt;
    const Box area = ToBox(input_.mapping, input_.bubble->WorldBounds()).Intersect(screen_);
    const int x0 = std::max(0, static_cast<int>(area.x0)), x1 = std::min(with.width, static_cast<int>(std::ceil(area.x1)));
    const int y0 = std::max(0, static_cast<int>(area.y0)), y1 = std::min(with.height, static_cast<int>(std::ceil(area.y1)));
    const bool fromTop = (target.y0 + target.y1) < (area.y0 + area.y1);
    for (int step = 0; step < y1 - y0; ++step) {
      const int y = fromTop ? y0 + step : y1 - 1 - step;
      float sum = 0;
      int count = 0;
      for (int x = x0; x < x1; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * with.width + x) * 4;
        const int diff = std::abs(with.rgba[at] - without.rgba[at]) + std::abs(with.rgba[at + 1] - without.rgba[at + 1]) +
                         std::abs(with.rgba[at + 2] - without.rgba[at + 2]);
        if (diff > kBubbleDiff) sum += static_cast<float>(x), ++count;
      }
      if (count > 0) return Vec2{sum / static_cast<float>(count), static_cast<float>(y)};
    }
    return std::nullopt;
  }

  const LayoutCheckInput& input_;
  std::vector<Item> items_;
  std::vector<LayoutFinding> findings_;
  Box screen_;
};

}  // namespace

float ContrastRatio(Color a, Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<LayoutFinding> CheckLayout(const LayoutCheckInput& input) {
  if (!input.root || !input.measure) return {};
  return Checker(input, Walk(input).Collect()).Run();
}

}  // namespace engine
