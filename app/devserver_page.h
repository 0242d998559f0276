#pragma once
// The development server's web page: the players seen, the marks and the received events, newest
// first, filterable by token and a page at a time, with the forms that mark an advertising id as
// attributed or a package version as under review and that reset everything. Its script keeps it
// up to date as events and marks arrive.
#include <cstdint>
#include <map>
#include <string>

#include "app/devserver_store.h"

namespace tavrin::app {

struct PageView {
  std::string token;      // only this event token; empty: all
  std::int64_t page = 1;  // of kEventsPerPage, newest first
  std::string formToken;  // what every form posts back
};
inline constexpr std::int64_t kEventsPerPage = 200;

// The page's own style and script only (served at /page.css and /page.js), its fetches to itself,
// its forms to itself, and no framing by any other page.
inline constexpr const char* kDevServerPagePolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
    "form-action 'self'; base-uri 'none'; frame-ancestors 'none'";
extern const char* const kDevServerPageStyle;
extern const char* const kDevServerPageScript;

std::string HtmlEscape(const std::string& text);
// `names`: event token -> its name in the settings.
std::string DevServerPage(DevServerStore& store, const std::map<std::string, std::string>& names, const PageView& view);

}  // namespace tavrin::app
