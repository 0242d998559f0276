#pragma once
// The entrance of the lucky-draw pop-ups: the panel grows along a scale curve while its group fades
// in along an alpha curve, in unscaled time (a long frame counts as 0.02 s, so a stall does not
// skip the animation), and takes taps once both curves have ended.
#include "engine/routine/routine.h"
#include "engine/scene/node.h"
#include "engine/ui/animation/curve.h"
#include "engine/ui/group.h"

namespace tavrin {

engine::Routine LD_CurveEntrance(engine::Node* panel, engine::Group* group, const engine::Curve* scaleCurve,
                                 const engine::Curve* alphaCurve);

// Group alpha 0, no input, for one frame: the lucky-draw pop-ups leave at once.
engine::Routine LD_QuickExit(engine::Group* group);

}  // namespace tavrin
