#pragma once

namespace tavrin {

// Registers every game component by its class name, so templates can name them. Call once at
// start-up, after engine::RegisterUiComponents().
void RegisterGameComponents();

}  // namespace tavrin
