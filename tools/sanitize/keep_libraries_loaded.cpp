// Linked into every program of the sanitizer build only (TAVRIN_SANITIZE): the game, the development
// server and the test programs.
//
// LeakSanitizer looks for leaks as the process exits. By then SDL has closed the libraries it loaded
// itself: the GL stack of an offscreen or X11 window (glvnd's libEGL and libGL, Mesa's libEGL_mesa and
// swrast_dri with llvmpipe) and libdbus. Their globals are unmapped with them, so every block they still
// keep there looks lost, from frames of an "unknown module" that no suppression could name. A dlclose
// that unloads nothing keeps every library and its globals in place until the exit: what a driver
// holds is reachable as it really is, and a block the game itself loses is still reported.
#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept { return 0; }
