#include "app/devserver.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/devserver_page.h"
#include "app/devserver_store.h"
#include "app/options.h"
#include "engine/res/resources.h"

namespace tavrin::app {

namespace {

DevServer* g_server = nullptr;

void StopServer(int) {
  if (g_server) g_server->Stop();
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

// The events of a batch; on a field of the wrong kind, nothing and the field named in `error`.
std::vector<ReceivedEvent> ReadBatch(const nlohmann::json& batch, std::string& ifa, std::string& error) {
  using Json = nlohmann::json;
  const auto wrong = [&error](const std::string& field, const char* kind) {
    error = field + " must be " + kind;
    return std::vector<ReceivedEvent>{};
  };
  if (!batch.is_object()) return wrong("the batch", "an object {\"app_token\", \"ifa\", \"events\": [...]}");
  for (const char* field : {"app_token", "ifa"}) {
    if (batch.contains(field) && !batch[field].is_string()) return wrong(field, "text");
  }
  if (!batch.contains("events") || !batch["events"].is_array()) return wrong("events", "an array");
  ifa = batch.value("ifa", std::string());
  std::vector<ReceivedEvent> events;
  const std::int64_t now = NowMs();
  const Json& items = batch["events"];
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Json& item = items[i];
    const std::string at = "events[" + std::to_string(i) + "]";
    if (!item.is_object()) return wrong(at, "an object");
    for (const char* field : {"id", "token"}) {
      if (!item.contains(field) || !item[field].is_string()) return wrong(at + "." + field, "text");
    }
    if (item.contains("tracked_at_ms") && !item["tracked_at_ms"].is_number_integer()) {
      return wrong(at + ".tracked_at_ms", "a whole number");
    }
    if (item.contains("parameters") && !item["parameters"].is_array()) return wrong(at + ".parameters", "an array");
    ReceivedEvent event;
    event.id = item["id"].get<std::string>();
    event.ifa = ifa;
    event.token = item["token"].get<std::string>();
    for (const Json& pair : item.value("parameters", Json::array())) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        return wrong(at + ".parameters", "an array of [key, value] texts");
      }
      event.parameters.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    }
    event.trackedAtMs = item.value("tracked_at_ms", std::int64_t{0});
    event.receivedAtMs = now;
    events.push_back(std::move(event));
  }
  return events;
}

void Collect(DevServerStore& store, const httplib::Request& request, httplib::Response& response) {
  // A page elsewhere can post text/plain to any address without asking first; JSON it cannot.
  const std::string type = request.get_header_value("Content-Type");
  if (type.rfind("application/json", 0) != 0) {
    response.status = 415;
    response.set_content("a batch is posted as application/json", "text/plain");
    return;
  }
  const nlohmann::json batch = nlohmann::json::parse(request.body, nullptr, false);
  std::string ifa, error;
  const std::vector<ReceivedEvent> events = ReadBatch(batch, ifa, error);
  if (!error.empty()) {
    response.status = 400;
    response.set_content(error, "text/plain");
    return;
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

// "?page=N", counted from 1; anything else is the first page.
std::int64_t PageNumber(const httplib::Request& request) {
  const std::string text = request.get_param_value("page");
  std::int64_t page = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), page);
  return ec == std::errc{} && end == text.data() + text.size() && page >= 1 ? page : 1;
}

}  // namespace

EventNames ReadEventNames(const std::filesystem::path& settingFile) {
  EventNames names;
  const nlohmann::json setting = nlohmann::json::parse(engine::ReadFileText(settingFile).value_or(""), nullptr, false);
  if (!setting.is_object() || !setting.contains("attributionTokens") || !setting["attributionTokens"].is_object()) {
    return names;
  }
  for (const auto& [name, token] : setting["attributionTokens"].items()) {
    if (token.is_string() && name != "APP_TOKEN") names[token.get<std::string>()] = name;
  }
  return names;
}

DevServer::DevServer(DevServerStore& store, EventNames names) : store_(store), names_(std::move(names)) {
  server_.set_payload_max_length(8 * 1024 * 1024);
  AddRoutes();
}

int DevServer::Bind(const std::string& host, int port) {
  const int bound = port == 0 ? server_.bind_to_any_port(host) : (server_.bind_to_port(host, port) ? port : -1);
  if (bound > 0) guard_.Listen(host, bound);
  return bound;
}

void DevServer::AddRoutes() {
  // Nothing is answered to a name the server does not listen on, and nothing changes from a page
  // of another site.
  server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    if (!guard_.HostAllowed(request)) {
      response.status = 421;
      response.set_content("this server answers only to " + guard_.HostNames() + ", not to the host \"" +
                               request.get_header_value("Host") + "\"",
                           "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (request.method != "GET" && request.method != "HEAD" && !guard_.FromOwnSite(request)) {
      response.status = 403;
      response.set_content("refused: the request comes from another site's page", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // The page runs only its own script and style, and no other site may frame it.
  server_.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                               {"X-Frame-Options", "DENY"},
                               {"Content-Security-Policy", kDevServerPagePolicy},
                               {"Referrer-Policy", "same-origin"},
                               {"Cache-Control", "no-store"}});

  // A form of the page: only with the token the page carries.
  const auto form = [this](auto change) {
    return [this, change](const httplib::Request& request, httplib::Response& response) {
      if (!guard_.FormTokenValid(request)) {
        response.status = 403;
        response.set_content("refused: the form carries no valid token (reload the page: the server may have restarted)",
                             "text/plain");
        return;
      }
      change(request);
      response.set_redirect("/", 303);
    };
  };

  server_.Get("/adjust/is_unity_clicked", [this](const httplib::Request& request, httplib::Response& response) {
    response.set_content(store_.AttributedNetwork(request.get_param_value("ifa")) ? "1" : "0", "text/plain");
  });
  server_.Get("/event/switch", [this](const httplib::Request& request, httplib::Response& response) {
    const bool review = store_.UnderReview(request.get_param_value("package"), request.get_param_value("version"));
    response.set_content(review ? "{\"store_review\": true}" : "{\"store_review\": false}", "application/json");
  });
  server_.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
    Collect(store_, request, response);
  });
  server_.Get("/events.json", [this](const httplib::Request& request, httplib::Response& response) {
    response.set_content(EventsJson(store_, request.get_param_value("token")).dump(), "application/json");
  });
  server_.Get("/revision.json", [this](const httplib::Request&, httplib::Response& response) {
    response.set_content(nlohmann::json{{"revision", store_.Revision()}}.dump(), "application/json");
  });
  server_.Get("/", [this](const httplib::Request& request, httplib::Response& response) {
    const PageView view{request.get_param_value("token"), PageNumber(request), guard_.FormToken()};
    response.set_content(DevServerPage(store_, names_, view), "text/html; charset=utf-8");
  });
  server_.Get("/page.css", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(kDevServerPageStyle, "text/css; charset=utf-8");
  });
  server_.Get("/page.js", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(kDevServerPageScript, "text/javascript; charset=utf-8");
  });
  server_.Post("/mark/attributed", form([this](const httplib::Request& request) {
    const std::string ifa = request.get_param_value("ifa");
    std::string network = request.get_param_value("network");
    if (network.empty()) network = "devserver";
    if (!ifa.empty()) store_.MarkAttributed(ifa, network, request.get_param_value("remove") != "1");
  }));
  server_.Post("/mark/review", form([this](const httplib::Request& request) {
    const std::string package = request.get_param_value("package");
    const std::string version = request.get_param_value("version");
    if (!package.empty() && !version.empty()) store_.MarkReview(package, version, request.get_param_value("remove") != "1");
  }));
  server_.Post("/reset", form([this](const httplib::Request&) { store_.Reset(); }));
}

int RunDevServer(const std::string& host, int port, const std::filesystem::path& stateFile,
                 const std::filesystem::path& settingFile) {
  std::string error;
  std::unique_ptr<DevServerStore> store = DevServerStore::Open(stateFile, error);
  if (!store) {
    std::cerr << "tavrin devserver: " << error << '\n';
    return kExitFailure;
  }
  EventNames names = ReadEventNames(settingFile);
  if (names.empty()) {
    std::cerr << "tavrin devserver: no attributionTokens in " << settingFile.string()
              << "; the page shows the events' tokens without their names\n";
  }
  DevServer server(*store, std::move(names));
  const int bound = server.Bind(host, port);
  if (bound < 0) {
    std::cerr << "tavrin devserver: cannot listen on " << host << ":" << port << " (in use, or not allowed)\n";
    return kExitFailure;
  }
  g_server = &server;
  std::signal(SIGINT, StopServer);
  std::signal(SIGTERM, StopServer);
  std::cout << "tavrin devserver: state in " << stateFile.string() << '\n'
            << "tavrin devserver: event names from " << settingFile.string() << '\n'
            << "tavrin devserver: listening on http://" << host << ":" << bound << std::endl;
  const bool served = server.Listen();
  g_server = nullptr;
  return served ? kExitOk : kExitFailure;
}

}  // namespace tavrin::app
