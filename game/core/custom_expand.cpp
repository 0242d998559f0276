/*
 * Acts on scene nodes and images for the panels and splits text into numbers. The tween helpers
 * put the start state in place at once, where they have one, and return the running tween for the
 * caller to keep or extend; with no node or image they return an empty tween. FadeIn, FadeOut and
 * Flash share FadeImage, and the two array parsers share one template.
 */
#include "game/core/custom_expand.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/ui/image.h"

namespace tavrin {

namespace {

// The callbacks hold the raw image pointer, so the image must live for as long as the tween can
// call them.
engine::Tween FadeImage(engine::Image* image, float from, float to, float duration) {
  if (!image) return {};
  image->color = {1, 1, 1, from};
  return engine::TweenFloat([image] { return image->color.a; }, [image](float a) { image->color.a = a; }, to, duration)
      .SetEase(engine::Ease::Linear)
      .SetTarget(*image->GetNode());
}

template <typename T>
std::optional<std::vector<T>> ParseSeparated(std::string_view str, char separator) {
  std::vector<T> values;
  while (true) {
    const std::size_t end = str.find(separator);
    const std::string_view part = str.substr(0, end);
    T value{};
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // A part must be used up to its last character: "3,5" gives 3 and 5, but "3,", "3, 5" and, for
    // integers, "2.5" give nullopt, since from_chars skips no leading spaces.
    if (part.empty() || ec != std::errc{} || ptr != part.data() + part.size()) return std::nullopt;
    values.push_back(value);
    if (end == std::string_view::npos) return values;
    str.remove_prefix(end + 1);
  }
}

}  // namespace

void CustomExpand::HideAllChildren(engine::Node* node) {
  if (!node) return;
  for (std::size_t i = 0; i < node->ChildCount(); ++i) node->Child(i)->SetShown(false);
}

void CustomExpand::DestroyAllChildren(engine::Node* node) {
  if (!node) return;
  // The index only moves forward, so this relies on Destroy leaving the child list as it is during
  // the loop.
  for (std::size_t i = 0; i < node->ChildCount(); ++i) node->Child(i)->Destroy();
}

engine::Tween CustomExpand::PlayRotateAnimation(engine::Node* node, float anglePerSecond, bool forward, bool loop) {
  // The speed is a divisor below, so zero, negative and non-finite values are turned away. A speed
  // of 90 gives a turn of 4 seconds.
  if (!node || anglePerSecond <= 0 || !std::isfinite(anglePerSecond)) return {};
  engine::Tween turn = engine::TweenRotate(*node, forward ? -360.0f : 360.0f, 360.0f / anglePerSecond)
                           .SetRelative()
                           .SetEase(engine::Ease::Linear);
  if (loop) turn.SetLoops(-1, engine::LoopType::Restart);
  return turn;
}

engine::Tween CustomExpand::PlayScaleAnimation(engine::Node* node, engine::Vec3 startScale, engine::Vec3 endScale,
                                               float duration, bool yoyo, bool loop) {
  if (!node) return {};
  node->SetLocalScale(startScale);
  engine::Tween scale = engine::TweenScale(*node, endScale, duration).SetEase(engine::Ease::Linear);
  if (loop) scale.SetLoops(-1, yoyo ? engine::LoopType::Restart : engine::LoopType::Yoyo);
  return scale;
}

engine::Tween CustomExpand::FadeIn(engine::Image* image, float duration) { return FadeImage(image, 0, 1, duration); }

engine::Tween CustomExpand::FadeOut(engine::Image* image, float duration) { return FadeImage(image, 1, 0, duration); }

engine::Tween CustomExpand::Flash(engine::Image* image, float duration) {
  engine::Tween flash = FadeImage(image, 0, 1, duration);
  if (image) flash.SetLoops(-1, engine::LoopType::Yoyo);
  return flash;
}

std::optional<std::vector<int>> CustomExpand::ToIntArray(std::string_view str, char separator) {
  return ParseSeparated<int>(str, separator);
}

std::optional<std::vector<float>> CustomExpand::ToFloatArray(std::string_view str, char separator) {
  return ParseSeparated<float>(str, separator);
}

}  // namespace tavrin
