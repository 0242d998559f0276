#pragma once
// Building web addresses: every value placed in a query is percent-encoded, so a value can never
// add parameters or change the path of the address it goes into.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// RFC 3986 unreserved characters stay; every other byte becomes %XX.
std::string UrlEncode(std::string_view value);

// base + path + "?" + key=value pairs joined with "&", each key and value encoded. A base that ends
// with "/" does not double the path's leading "/".
std::string BuildUrl(std::string_view base, std::string_view path,
                     std::initializer_list<std::pair<std::string_view, std::string_view>> query);

}  // namespace engine
