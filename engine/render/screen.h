#pragma once
// The screen size as layout code asks for it, in real pixels. The app attaches its window; without
// one (headless runs, tests) the screen is the design canvas, unless a fixed size was set to try a
// layout on another shape.
namespace engine {

class Window;

class Screen {
 public:
  static int Width();
  static int Height();
  // The design canvas this screen shows: 1080 units wide, taller than 1920 on a tall screen.
  static float CanvasHeight();

  // The window whose pixels answer from now on; nullptr detaches it. The window must outlive the
  // attachment.
  static void Attach(const Window* window);
  // Answers this size while no window is attached; a size without area goes back to the canvas.
  static void SetFixedSize(int width, int height);
};

}  // namespace engine
