/*
 * Opens libcurl at run time, fills a table with its functions and initialises it, once per
 * process. LoadCurl keeps the result in a static, so a failure is kept as well and later calls
 * report it without another attempt.
 */
#include "engine/platform/desktop/curl_library.h"

#include "engine/platform/shared_library.h"

namespace engine {

namespace {

using Loaded = LoadedLibrary<CurlLibrary>;

Loaded Load() {
  Loaded loaded;
  // Kept loaded for the rest of the run: handles and its global state outlive any one client.
  void* handle = OpenSharedLibrary("libcurl.so.4", loaded.error);
  if (!handle) return loaded;
  CurlLibrary& c = loaded.library;
  std::string& e = loaded.error;
  // The single & is deliberate: unlike &&, it runs each lookup even after one has failed.
  const bool all = ResolveSymbol(handle, "curl_global_init", c.global_init, e) &
                   ResolveSymbol(handle, "curl_easy_strerror", c.easy_strerror, e) &
                   ResolveSymbol(handle, "curl_multi_strerror", c.multi_strerror, e) &
                   ResolveSymbol(handle, "curl_easy_init", c.easy_init, e) &
                   ResolveSymbol(handle, "curl_easy_setopt", c.easy_setopt, e) &
                   ResolveSymbol(handle, "curl_easy_getinfo", c.easy_getinfo, e) &
                   ResolveSymbol(handle, "curl_easy_perform", c.easy_perform, e) &
                   ResolveSymbol(handle, "curl_easy_cleanup", c.easy_cleanup, e) &
                   ResolveSymbol(handle, "curl_multi_init", c.multi_init, e) &
                   ResolveSymbol(handle, "curl_multi_cleanup", c.multi_cleanup, e) &
                   ResolveSymbol(handle, "curl_multi_add_handle", c.multi_add_handle, e) &
                   ResolveSymbol(handle, "curl_multi_remove_handle", c.multi_remove_handle, e) &
                   ResolveSymbol(handle, "curl_multi_perform", c.multi_perform, e) &
                   ResolveSymbol(handle, "curl_multi_info_read", c.multi_info_read, e) &
                   ResolveSymbol(handle, "curl_slist_append", c.slist_append, e) &
                   ResolveSymbol(handle, "curl_slist_free_all", c.slist_free_all, e);
  // Nothing may be called through the table before this check, as a pointer that was not found
  // cannot be used. `ok` is set only at the very end, after initialisation too.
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

const CurlLibrary* LoadCurl(std::string& error) {
  // C++ runs this initialiser once; threads that arrive meanwhile wait for it to end.
  static const Loaded loaded = Load();
  return loaded.Get(error);
}

}  // namespace engine
