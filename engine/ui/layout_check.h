#pragma once
// A designer's check of what a screen shows, run on the live scene and its pixels: every text that
// runs outside the panel or pill it sits on, every text or button that another control (not part of
// it) is drawn over, every label whose colour stands out too little from the pixels behind it, and
// every control too small for a finger. A template marks an overlap it means with an
// "OverlapIntended" component on either node (or an ancestor). A guide step's mask covers
// everything by design; what such a step must show is the control it explains within reach, above
// the mask, and its bubble pointing at that control.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/letterbox.h"
#include "engine/scene/component.h"

namespace engine {

class Node;

// The template's mark on a node whose subtree may lie over other controls or under them.
class OverlapIntended : public Component {};

struct LayoutFinding {
  std::string control;  // the node's path
  std::string problem;
};

struct LayoutCheckInput {
  const Node* root = nullptr;
  // The controls in front, the ones checked: the top pop-up, or the whole scene (nullptr). Texts and
  // buttons beneath it are reported only when one of its texts or buttons lies over them.
  const Node* front = nullptr;
  // The frame as drawn without any text label, in the pixels of `mapping`.
  const PixelImage* background = nullptr;
  Letterbox mapping;
  // A guide step in front (`front` is then its mask): the control it explains, raised above the
  // mask, the bubble that points at it, and `background` drawn again without the bubble (where the
  // two differ is what the bubble draws, its arrow included).
  const Node* explained = nullptr;
  const Node* bubble = nullptr;
  const PixelImage* withoutBubble = nullptr;
  // Measures a label's text as the canvas lays it out.
  std::function<Vec2(const std::vector<TextRun>&, const TextStyle&, float maxWidth)> measure;
};

// Design units a point of a phone's screen takes: the 1080-unit canvas is a 360-point phone.
inline constexpr float kUnitsPerPoint = 3.0f;
inline constexpr float kFingerPoints = 44.0f;
// Text of at least 18 pt (24 points), or 14 pt bold, may stand out less.
inline constexpr float kLargeTextUnits = 24.0f * kUnitsPerPoint;
inline constexpr float kLargeBoldTextUnits = 18.67f * kUnitsPerPoint;
inline constexpr float kMinContrast = 4.5f;
inline constexpr float kMinContrastLarge = 3.0f;
// How far a guide bubble's arrow may stop short of the control it points at.
inline constexpr float kGuideReachPoints = 16.0f;

std::vector<LayoutFinding> CheckLayout(const LayoutCheckInput& input);

// WCAG's contrast ratio of two opaque colours, 1 to 21.
float ContrastRatio(Color a, Color b);

}  // namespace engine
