// Linked into the test programs of the sanitizer build only (TAVRIN_SANITIZE).
//
// LeakSanitizer looks for leaks as the process exits. By then SDL has closed the GL libraries that the
// offscreen window tests load (glvnd's libEGL and libGL, Mesa's libEGL_mesa and swrast_dri with
// llvmpipe), so their globals are unmapped: every block Mesa still keeps there looks lost, from frames
// of an "unknown module" that no suppression could name. A dlclose that unloads nothing keeps every
// library and its globals in place until the exit: what a driver holds is reachable as it really is,
// and a block the game itself loses is still reported.
#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept { return 0; }
