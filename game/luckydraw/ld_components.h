#pragma once

namespace tavrin {

// Registers the lucky-draw panels and row views by class name. The two panels take their entrance
// curves from the template: "scaleCurve" and "alphaCurve" (engine::Curve JSON form).
void RegisterLuckyDrawComponents();

}  // namespace tavrin
