#pragma once
// Opening a shared library at run time, for the ones a run may never need (libcurl) or need only
// off the main thread (SDL_mixer): each costs tens of milliseconds and a dozen or more libraries of
// its own when linked, all paid before main.
#include <dlfcn.h>

#include <string>

namespace engine {

// The library, kept loaded for the rest of the run; nullptr with `error` saying why.
inline void* OpenSharedLibrary(const char* soname, std::string& error) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    error = std::string(soname) + " cannot be loaded (" + (reason ? reason : "not found") + ")";
  }
  return handle;
}

// Points `function` at `name` in the library; false, with the first missing name in `error`, if absent.
template <typename Function>
bool ResolveSymbol(void* handle, const char* name, Function& function, std::string& error) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (!function && error.empty()) error = std::string("no ") + name + " in the library";
  return function != nullptr;
}

// A library's functions once resolved, or why they could not be.
template <typename Functions>
struct LoadedLibrary {
  Functions library{};
  std::string error;
  bool ok = false;

  const Functions* Get(std::string& why) const {
    if (!ok) why = error;
    return ok ? &library : nullptr;
  }
};

}  // namespace engine
