/*
 * Percent-encodes bytes and joins a base, a path and a query into one address. BuildUrl passes
 * keys and values through UrlEncode but appends the base and path as they are, so those two must
 * already be valid in an address.
 */
#include "engine/platform/url.h"

namespace engine {

std::string UrlEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    // Unsigned, so the shift below yields an index of 0 to 15 even above 0x7F: 0xC3 becomes "%C3".
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                            byte == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string BuildUrl(std::string_view base, std::string_view path,
                     std::initializer_list<std::pair<std::string_view, std::string_view>> query) {
  std::string url(base);
  if (!url.empty() && url.back() == '/' && !path.empty() && path.front() == '/') url.pop_back();
  url += path;
  char separator = '?';
  for (const auto& [key, value] : query) {
    url += separator;
    url += UrlEncode(key);
    url += '=';
    url += UrlEncode(value);
    separator = '&';
  }
  return url;
}

}  // namespace engine
