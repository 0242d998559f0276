/*
 * Opens libcurl at run time and fills a table with the functions found in it, so a machine without
 * the library gets an error text instead of a program that cannot start. The first LoadCurl call
 * does the work through Load and Resolve; its outcome, good or bad, is kept, and later calls
 * return the same table or the same error without trying again.
 */
#include "engine/platform/curl_library.h"

#include <dlfcn.h>

namespace engine {

namespace {

// The library table is complete and initialised only when ok is true; otherwise error holds the
// reason.
struct Loaded {
  CurlLibrary library{};
  std::string error;
  bool ok = false;
};

// Records only the first missing name, so later failures do not overwrite it.
template <typename Function>
bool Resolve(void* handle, const char* name, Function& function, std::string& error) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (!function && error.empty()) error = std::string("libcurl has no ") + name;
  return function != nullptr;
}

Loaded Load() {
  Loaded loaded;
  // Kept loaded for the rest of the run: handles and its global state outlive any one client.
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror also clears the message it returns, so it is read once and kept; it may be null.
    const char* reason = dlerror();
    loaded.error = std::string("libcurl cannot be loaded (") + (reason ? reason : "libcurl.so.4 not found") + ")";
    return loaded;
  }
  CurlLibrary& c = loaded.library;
  std::string& e = loaded.error;
  // The single & looks up each function even after one is missing, where && would stop early.
  const bool all = Resolve(handle, "curl_global_init", c.global_init, e) &
                   Resolve(handle, "curl_easy_strerror", c.easy_strerror, e) &
                   Resolve(handle, "curl_multi_strerror", c.multi_strerror, e) &
                   Resolve(handle, "curl_easy_init", c.easy_init, e) &
                   Resolve(handle, "curl_easy_setopt", c.easy_setopt, e) &
                   Resolve(handle, "curl_easy_getinfo", c.easy_getinfo, e) &
                   Resolve(handle, "curl_easy_perform", c.easy_perform, e) &
                   Resolve(handle, "curl_easy_cleanup", c.easy_cleanup, e) &
                   Resolve(handle, "curl_multi_init", c.multi_init, e) &
                   Resolve(handle, "curl_multi_cleanup", c.multi_cleanup, e) &
                   Resolve(handle, "curl_multi_add_handle", c.multi_add_handle, e) &
                   Resolve(handle, "curl_multi_remove_handle", c.multi_remove_handle, e) &
                   Resolve(handle, "curl_multi_perform", c.multi_perform, e) &
                   Resolve(handle, "curl_multi_info_read", c.multi_info_read, e) &
                   Resolve(handle, "curl_slist_append", c.slist_append, e) &
                   Resolve(handle, "curl_slist_free_all", c.slist_free_all, e);
  if (!all) return loaded;
  // curl_global_init is not thread-safe: it runs here, under the once-only initialisation of the
  // caller's static, and nowhere else.
  const CURLcode result = c.global_init(CURL_GLOBAL_DEFAULT);
  if (result != CURLE_OK) {
    loaded.error = std::string("libcurl could not be initialised: ") + c.easy_strerror(result);
    return loaded;
  }
  loaded.ok = true;
  return loaded;
}

}  // namespace

// Writes to error only on failure. The returned pointer stays valid because the table is static.
const CurlLibrary* LoadCurl(std::string& error) {
  static const Loaded loaded = Load();
  if (!loaded.ok) error = loaded.error;
  return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace engine
