#pragma once
// The development server's web page: the received events, newest first and filterable by token,
// with the forms that mark an advertising id as attributed or a package version as under review.
#include <string>

#include "app/devserver_store.h"

namespace tavrin::app {

std::string HtmlEscape(const std::string& text);
std::string DevServerPage(DevServerStore& store, const std::string& tokenFilter);

}  // namespace tavrin::app
