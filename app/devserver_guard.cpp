#include "app/devserver_guard.h"

#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <random>

namespace tavrin::app {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string RandomToken() {
  std::random_device device;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 32; ++i) token += kDigits[device() % 16];
  return token;
}

// The numeric addresses of this machine's interfaces, IPv6 ones in brackets as a Host header has them.
std::set<std::string> MachineAddresses() {
  std::set<std::string> addresses;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return addresses;
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || (entry->ifa_addr->sa_family != AF_INET && entry->ifa_addr->sa_family != AF_INET6)) continue;
    const socklen_t length = entry->ifa_addr->sa_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    char text[NI_MAXHOST];
    if (getnameinfo(entry->ifa_addr, length, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0) continue;
    std::string address = text;
    if (address.find('%') != std::string::npos) continue;  // link-local with a zone: no browser names it so
    addresses.insert(entry->ifa_addr->sa_family == AF_INET6 ? "[" + address + "]" : address);
  }
  freeifaddrs(list);
  return addresses;
}

}  // namespace

DevServerGuard::DevServerGuard() : formToken_(RandomToken()) {}

void DevServerGuard::Listen(const std::string& host, int port) {
  std::set<std::string> names = {host.find(':') != std::string::npos ? "[" + host + "]" : host};
  const bool everyAddress = host == "0.0.0.0" || host == "::";
  if (everyAddress || host.rfind("127.", 0) == 0 || host == "::1" || host == "localhost") {
    names.insert({"127.0.0.1", "localhost", "[::1]"});
  }
  if (everyAddress) names.merge(MachineAddresses());
  hosts_.clear();
  for (const std::string& name : names) {
    hosts_.insert(Lower(name) + ":" + std::to_string(port));
    // A browser leaves the default port out of the Host header.
    if (port == 80) hosts_.insert(Lower(name));
  }
}

std::string DevServerGuard::HostNames() const {
  std::string names;
  for (const std::string& host : hosts_) names += (names.empty() ? "" : ", ") + host;
  return names;
}

bool DevServerGuard::HostAllowed(const httplib::Request& request) const {
  return hosts_.count(Lower(request.get_header_value("Host"))) > 0;
}

bool DevServerGuard::FromOwnSite(const httplib::Request& request) const {
  const auto own = [this](const std::string& origin) {
    const std::string scheme = "http://";
    return origin.rfind(scheme, 0) == 0 && hosts_.count(Lower(origin.substr(scheme.size()))) > 0;
  };
  // A browser sends Origin with every cross-site POST ("null" from a sandboxed or file page).
  if (request.has_header("Origin")) return own(request.get_header_value("Origin"));
  if (request.has_header("Referer")) {
    const std::string referer = request.get_header_value("Referer");
    const auto pathStart = referer.find('/', std::string("http://").size());
    return own(referer.substr(0, pathStart));
  }
  return true;
}

bool DevServerGuard::FormTokenValid(const httplib::Request& request) const {
  const std::string given = request.get_param_value("form_token");
  if (given.size() != formToken_.size()) return false;
  unsigned char difference = 0;  // the same time whatever the first wrong character
  for (std::size_t i = 0; i < given.size(); ++i) difference |= static_cast<unsigned char>(given[i] ^ formToken_[i]);
  return difference == 0;
}

}  // namespace tavrin::app
