#pragma once
// `tavrin devserver`: one local server that plays every outside service the game talks to, for
// testers: the attribution-check server, the remote switch endpoint and the event collector, with a
// web page at "/" to watch the events and to mark advertising ids and versions.
#include <filesystem>
#include <string>

namespace httplib {
class Server;
}

namespace tavrin::app {

class DevServerStore;

// The services and the page on `server`, remembering in `store` (which must outlive the server).
void AddDevServerRoutes(httplib::Server& server, DevServerStore& store);

// Serves on 127.0.0.1 (or `host`) until SIGINT or SIGTERM; port 0 takes a free port. Prints
// "tavrin devserver: listening on http://HOST:PORT" once it accepts connections.
int RunDevServer(const std::string& host, int port, const std::filesystem::path& stateFile);

}  // namespace tavrin::app
