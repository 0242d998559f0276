#include "game/core/custom_expand.h"

#include "engine/ui/image.h"

namespace tavrin {

engine::Tween CustomExpand::Flash(engine::Image* image, float duration) {
  if (!image) return {};
  image->color = {1, 1, 1, 0};
  return engine::TweenFloat([image] { return image->color.a; }, [image](float a) { image->color.a = a; }, 1, duration)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetTarget(*image->GetNode());
}

}  // namespace tavrin
