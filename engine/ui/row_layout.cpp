/*
 * Measures the shown children first, as scaled widths plus gaps, then places them from the left in
 * a second pass.
 */
#include "engine/ui/row_layout.h"

#include "engine/scene/node.h"

namespace engine {

void RowLayout::Arrange() {
  Node& row = *GetNode();
  float width = 0;
  int shown = 0;
  for (std::size_t i = 0; i < row.ChildCount(); ++i) {
    const Node& child = *row.Child(i);
    if (!child.IsShown()) continue;
    width += child.Size().x * child.rect.localScale.x;
    ++shown;
  }
  if (shown == 0) return;
  width += spacing * static_cast<float>(shown - 1);
  // Widths 100 and 50 with spacing 10 make 160, so the row starts at -80; centre pivots land at
  // -30 and 55.
  float left = -width / 2;
  for (std::size_t i = 0; i < row.ChildCount(); ++i) {
    Node& child = *row.Child(i);
    if (!child.IsShown()) continue;
    const float w = child.Size().x * child.rect.localScale.x;
    // The pivot decides where in its width the child's position lies.
    child.rect.anchoredPosition.x = left + w * child.rect.pivot.x;
    left += w + spacing;
  }
}

}  // namespace engine
