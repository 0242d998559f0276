#pragma once
// The on-screen log console for debug builds of a deployment: the latest lines of the log ring on
// a dark translucent panel over its node's rect, errors in red and warnings in amber.
#include "engine/platform/log.h"
#include "engine/render/drawable.h"
#include "engine/scene/component.h"

namespace engine {

class LogViewer : public Component, public Drawable {
 public:
  // The ring the viewers of this runtime show; the app installs it (nullptr: nothing to show).
  static void SetSource(const RingLogSink* ring);

  int visibleLines = 14;
  float fontSize = 22;

  void Draw(Canvas2D& canvas, float alpha) const override;
};

}  // namespace engine
