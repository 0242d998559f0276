/*
 * Connects HTTP routes to one DevServerStore and serves them until a signal stops the server. The
 * handlers keep no state of their own: they read the request, call the store and format the answer
 * as JSON, plain text or HTML. Events enter through the collect route and are read back as a JSON
 * list or on the page, while the two mark routes change what the attribution and review routes
 * answer. RunDevServer opens the store, adds the routes and binds the port before it installs the
 * signal handlers and listens.
 */
#include "app/devserver.h"

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/devserver_page.h"
#include "app/devserver_store.h"
#include "app/options.h"

namespace tavrin::app {

namespace {

// A signal handler takes no user pointer, so StopServer reaches the server through this. It is
// null except while RunDevServer is serving.
httplib::Server* g_server = nullptr;

void StopServer(int) {
  if (g_server) g_server->stop();
}

// Wall clock rather than a steady one, because the value is stored and later shown as a UTC date.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Not attributed, the collector answers like the SDK does for an install from no campaign.
std::string NetworkFor(DevServerStore& store, const std::string& ifa) {
  return store.AttributedNetwork(ifa).value_or("Organic");
}

// A bad envelope is answered with 400 before the store is touched. Past that point a malformed
// event is skipped on its own, and its absence from the acknowledged ids is how the sender can
// tell.
void Collect(DevServerStore& store, const httplib::Request& request, httplib::Response& response) {
  // With exceptions turned off, a parse error gives a discarded value, which is not an object and
  // so ends in the 400 branch.
  const nlohmann::json batch = nlohmann::json::parse(request.body, nullptr, false);
  if (!batch.is_object() || !batch.contains("events") || !batch["events"].is_array()) {
    response.status = 400;
    response.set_content("a batch is {\"app_token\", \"ifa\", \"events\": [...]}", "text/plain");
    return;
  }
  const std::string ifa = batch.value("ifa", std::string());
  std::vector<ReceivedEvent> events;
  // Read once, so all events of a batch carry the same receive time.
  const std::int64_t now = NowMs();
  for (const auto& item : batch["events"]) {
    if (!item.is_object() || !item.contains("id") || !item["id"].is_string() || !item.contains("token") ||
        !item["token"].is_string()) {
      continue;
    }
    ReceivedEvent event;
    event.id = item["id"].get<std::string>();
    event.ifa = ifa;
    event.token = item["token"].get<std::string>();
    if (item.contains("parameters") && item["parameters"].is_array()) {
      for (const auto& pair : item["parameters"]) {
        // A parameter is an array of two strings, such as ["level", "3"]. A pair of another shape
        // is left out, but its event is still kept.
        if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string()) {
          event.parameters.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
        }
      }
    }
    event.trackedAtMs = item.value("tracked_at_ms", std::int64_t{0});
    event.receivedAtMs = now;
    events.push_back(std::move(event));
  }
  // An id already kept is acknowledged again and not kept twice.
  response.set_content(nlohmann::json{{"acknowledged", store.Keep(events)}, {"network", NetworkFor(store, ifa)}}.dump(),
                       "application/json");
}

nlohmann::json EventsJson(DevServerStore& store, const std::string& token) {
  nlohmann::json events = nlohmann::json::array();
  for (const ReceivedEvent& event : store.Events(token, false)) {
    nlohmann::json pairs = nlohmann::json::array();
    // As pairs is already an array, each push adds a two-element array, the shape Collect accepts.
    for (const auto& [key, value] : event.parameters) pairs.push_back({key, value});
    events.push_back({{"seq", event.seq}, {"id", event.id}, {"ifa", event.ifa}, {"token", event.token},
                      {"parameters", pairs}, {"tracked_at_ms", event.trackedAtMs}, {"received_at_ms", event.receivedAtMs}});
  }
  return events;
}

}  // namespace

// The handlers hold the store by reference and can run on several worker threads at once; they
// rely on the store's own locking.
void AddDevServerRoutes(httplib::Server& server, DevServerStore& store) {
  server.Get("/adjust/is_unity_clicked", [&store](const httplib::Request& request, httplib::Response& response) {
    response.set_content(store.AttributedNetwork(request.get_param_value("ifa")) ? "1" : "0", "text/plain");
  });
  server.Get("/event/switch", [&store](const httplib::Request& request, httplib::Response& response) {
    const bool review = store.UnderReview(request.get_param_value("package"), request.get_param_value("version"));
    response.set_content(review ? "{\"store_review\": true}" : "{\"store_review\": false}", "application/json");
  });
  server.Post("/collect", [&store](const httplib::Request& request, httplib::Response& response) {
    Collect(store, request, response);
  });
  server.Get("/events.json", [&store](const httplib::Request& request, httplib::Response& response) {
    response.set_content(EventsJson(store, request.get_param_value("token")).dump(), "application/json");
  });
  server.Get("/", [&store](const httplib::Request& request, httplib::Response& response) {
    response.set_content(DevServerPage(store, request.get_param_value("token")), "text/html; charset=utf-8");
  });
  server.Post("/mark/attributed", [&store](const httplib::Request& request, httplib::Response& response) {
    const std::string ifa = request.get_param_value("ifa");
    std::string network = request.get_param_value("network");
    // The page's unmark form sends no network, and a mark without one gets this name.
    if (network.empty()) network = "devserver";
    // The same route marks and unmarks: remove=1 deletes the entry. An empty id changes nothing
    // but is still redirected.
    if (!ifa.empty()) store.MarkAttributed(ifa, network, request.get_param_value("remove") != "1");
    // Status 303 makes the browser fetch the page with GET, so reloading it does not send the form
    // again.
    response.set_redirect("/", 303);
  });
  server.Post("/mark/review", [&store](const httplib::Request& request, httplib::Response& response) {
    const std::string package = request.get_param_value("package");
    const std::string version = request.get_param_value("version");
    if (!package.empty() && !version.empty()) store.MarkReview(package, version, request.get_param_value("remove") != "1");
    response.set_redirect("/", 303);
  });
}

int RunDevServer(const std::string& host, int port, const std::filesystem::path& stateFile) {
  std::string error;
  std::unique_ptr<DevServerStore> store = DevServerStore::Open(stateFile, error);
  if (!store) {
    std::cerr << "tavrin devserver: " << error << '\n';
    return kExitFailure;
  }
  httplib::Server server;
  // Caps a request body at 8 MiB (8,388,608 bytes).
  server.set_payload_max_length(8 * 1024 * 1024);
  AddDevServerRoutes(server, *store);
  // For port 0 the system picks a port and bound holds the one picked; a fixed port that cannot be
  // taken gives -1.
  const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  if (bound < 0) {
    std::cerr << "tavrin devserver: cannot listen on " << host << ":" << port << " (in use, or not allowed)\n";
    return kExitFailure;
  }
  g_server = &server;
  std::signal(SIGINT, StopServer);
  std::signal(SIGTERM, StopServer);
  // std::endl flushes, so a program reading this through a pipe learns the port before the next
  // call blocks.
  std::cout << "tavrin devserver: state in " << stateFile.string() << '\n'
            << "tavrin devserver: listening on http://" << host << ":" << bound << std::endl;
  const bool served = server.listen_after_bind();
  // Cleared while the server still exists, so a later signal finds null and not a destroyed
  // object.
  g_server = nullptr;
  return served ? kExitOk : kExitFailure;
}

}  // namespace tavrin::app
