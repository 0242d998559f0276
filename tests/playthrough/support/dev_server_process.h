#pragma once
// `tavrin devserver` run by a test on a free loopback port (or a given one), stopped with the test.
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/res/resources.h"
#include "run_tavrin.h"

namespace tavrin::test_support {

class DevServer {
 public:
  // Port 0: a free one, read back from the server's "listening on" line.
  DevServer(const std::filesystem::path& folder, int port = 0)
      : output_(folder / ("devserver-" + std::to_string(port) + ".out")),
        child_({"devserver", "--port", std::to_string(port), "--state", (folder / "devserver.db").string()}, output_) {
    const std::string marker = "listening on http://127.0.0.1:";
    for (int i = 0; i < 1000 && port_ == 0; ++i) {
      const std::string text = Output();
      if (const auto at = text.find(marker); at != std::string::npos) {
        port_ = std::stoi(text.substr(at + marker.size()));
      } else {
        usleep(10000);
      }
    }
  }
  int Port() const { return port_; }
  // What the server printed so far.
  std::string Output() const { return engine::ReadFileText(output_).value_or(""); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Stop() { child_.Stop(SIGTERM); }

  nlohmann::json Events(const std::string& token = {}) const {
    httplib::Client client("127.0.0.1", port_);
    const auto answer = client.Get(("/events.json?token=" + token).c_str());
    return answer && answer->status == 200 ? nlohmann::json::parse(answer->body) : nlohmann::json::array();
  }
  // A form of the page, posted as the page posts it: with the token the page carries.
  bool Post(const std::string& path, httplib::Params form) const {
    form.emplace("form_token", FormToken());
    httplib::Client client("127.0.0.1", port_);
    const auto answer = client.Post(path.c_str(), form);
    return answer && (answer->status == 303 || answer->status == 200);
  }
  std::string FormToken() const {
    const std::string page = Get("/");
    const std::string marker = "name=\"form_token\" value=\"";
    const auto at = page.find(marker);
    return at == std::string::npos ? std::string() : page.substr(at + marker.size(), page.find('"', at + marker.size()) - at - marker.size());
  }
  std::string Get(const std::string& path) const {
    httplib::Client client("127.0.0.1", port_);
    const auto answer = client.Get(path.c_str());
    return answer ? answer->body : std::string();
  }

 private:
  std::filesystem::path output_;
  Child child_;
  int port_ = 0;
};

// A test with a folder of its own and a development server on a free port, its state kept in that
// folder; `Base` is the gtest fixture (::testing::TestWithParam<Case> for a table of cases).
template <typename Base = ::testing::Test>
class WithDevServer : public Base {
 protected:
  void SetUp() override {
    ASSERT_GT(server.Port(), 0) << "the development server did not start: " << server.Output();
  }

  TempFolder folder;
  DevServer server{folder.Path()};
};

}  // namespace tavrin::test_support
