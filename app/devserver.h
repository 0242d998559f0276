#pragma once
// `tavrin devserver`: one local server that plays every outside service the game talks to, for
// testers: the attribution-check server, the remote switch endpoint and the event collector, with a
// web page at "/" to watch the events and to mark advertising ids and versions.
#include <filesystem>
#include <map>
#include <string>

#include "app/devserver_guard.h"
#include "app/devserver_http.h"

namespace tavrin::app {

class DevServerStore;

// Event token -> its name in the settings ("q4nw7e" -> "TOKEN_open"), for the page.
using EventNames = std::map<std::string, std::string>;
// The names in the "attributionTokens" of a settings file; none when it cannot be read.
EventNames ReadEventNames(const std::filesystem::path& settingFile);

// The services and the page, remembering in `store` (which must outlive the server).
class DevServer {
 public:
  DevServer(DevServerStore& store, EventNames names);
  // The bound port (`port` 0 takes a free one), or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop; false when it could not.
  bool Listen() { return server_.listen_after_bind(); }
  void Stop() { server_.stop(); }
  bool Running() const { return server_.is_running(); }

 private:
  void AddRoutes();

  DevServerStore& store_;
  EventNames names_;
  DevServerGuard guard_;
  BoundedHttpServer server_;
};

// Serves on 127.0.0.1 (or `host`) until SIGINT or SIGTERM; port 0 takes a free port. Prints
// "tavrin devserver: listening on http://HOST:PORT" once it accepts connections.
int RunDevServer(const std::string& host, int port, const std::filesystem::path& stateFile,
                 const std::filesystem::path& settingFile);

}  // namespace tavrin::app
