#pragma once
// What the window reports each frame, in engine terms. Pointer positions are design units already
// (through the letterbox), so input routing never sees window pixels.
#include "engine/scene/math.h"

namespace engine {

// Paused: the player turned away (the window lost focus); the game may be ended from there without
// another word. Hidden, minimised and sent to the background are AppEvents.
enum class WindowEventType { Quit, PointerDown, PointerMove, PointerUp, KeyDown, Resized, Paused };

// The app's life on a phone. Background: it is leaving the screen (another app, the screen off, a
// hidden browser tab, a minimised window); Foreground: it is back; LowMemory: the system asks it to
// give back what it can.
enum class AppEvent { Background, Foreground, LowMemory };

// The few keys the game reacts to (debug toggles, back); everything else is Other.
enum class Key { Other, Escape, Back, Backquote, Space, Enter, F1, F2, F3, F12 };

struct WindowEvent {
  WindowEventType type = WindowEventType::Quit;
  Vec2 position;      // pointer events: design units
  int pointerId = 0;  // pointer events: the mouse button (1 left, 2 middle, 3 right; touches arrive as
                      // left); a move carries the button held, 0 when none is
  Key key = Key::Other;
  int pixelWidth = 0, pixelHeight = 0;  // Resized: the new drawable size in pixels
};

}  // namespace engine
