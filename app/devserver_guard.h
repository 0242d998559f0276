#pragma once
// Who the development server answers. Every request has to name, in its Host header, one of the
// names the server listens on: a page elsewhere that points its own name at this machine (DNS
// rebinding) reads nothing. A request that changes state has to come from this server's own page
// or from no page at all (the game, curl): an Origin or Referer of another site is refused, and the
// page's forms carry a token that only this server's page knows.
#include <httplib.h>

#include <set>
#include <string>

namespace tavrin::app {

class DevServerGuard {
 public:
  DevServerGuard();  // draws the form token

  // The names to answer to once the server is bound to `host`:`port`: that address, and for a
  // loopback or every-address bind the loopback names (for every address, the machine's own too).
  void Listen(const std::string& host, int port);

  const std::string& FormToken() const { return formToken_; }
  // "127.0.0.1:8765, localhost:8765": for the refusal's text.
  std::string HostNames() const;

  bool HostAllowed(const httplib::Request& request) const;
  // No Origin and no Referer (a program), or this server's own.
  bool FromOwnSite(const httplib::Request& request) const;
  bool FormTokenValid(const httplib::Request& request) const;

 private:
  std::string formToken_;
  std::set<std::string> hosts_;  // "name:port", lower case
};

}  // namespace tavrin::app
