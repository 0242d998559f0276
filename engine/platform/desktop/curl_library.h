#pragma once
// libcurl, loaded the first time a request needs it rather than linked: with its TLS, IDN, LDAP,
// Kerberos and SSH libraries it is some 25 shared objects, and a game with no server address set
// makes no request at all. A machine without libcurl still plays; its requests fail with the reason.
#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  const char* (*easy_strerror)(CURLcode code);
  const char* (*multi_strerror)(CURLMcode code);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
  CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
  CURLcode (*easy_perform)(CURL* easy);
  void (*easy_cleanup)(CURL* easy);
  CURLM* (*multi_init)();
  CURLMcode (*multi_cleanup)(CURLM* multi);
  CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_perform)(CURLM* multi, int* running);
  CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
  curl_slist* (*slist_append)(curl_slist* list, const char* text);
  void (*slist_free_all)(curl_slist* list);
};

// The library, loaded and globally initialised once for the process (safe from any thread);
// nullptr, with `error` saying why, when it cannot be.
const CurlLibrary* LoadCurl(std::string& error);

}  // namespace engine
