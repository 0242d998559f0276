#pragma once
// A hand-driven HTTP client for tests: requests are recorded and wait until the test answers them;
// an answer is delivered at the next Poll(), as a real one would be.
//
//   auto http = std::make_shared<FakeHttpClient>();
//   HttpClient::Install(http);
//   ... code under test calls Get ...
//   http->Respond("http://127.0.0.1/adjust/is_unity_clicked?ifa=x&app_name=y", 200, "1");
//   scene.Tick(dt);  // the frame loop polls
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/http_client.h"

namespace engine {

class FakeHttpClient final : public HttpClient {
 public:
  struct Request {
    HttpRequestId id = kNoHttpRequest;
    std::string url;
    bool answered = false;   // Respond was called for it
    bool delivered = false;  // its callback has run
    bool cancelled = false;  // Cancel came before delivery
  };

  HttpRequestId Get(std::string url, Callback callback) override {
    const HttpRequestId id = requests_.size() + 1;
    requests_.push_back({id, std::move(url)});
    callbacks_.push_back(std::move(callback));
    return id;
  }

  void Cancel(HttpRequestId id) override {
    if (Request* request = Find(id); request && !request->delivered && !request->cancelled) {
      request->cancelled = true;
      callbacks_[id - 1] = nullptr;
    }
  }

  void Poll() override {
    std::vector<std::pair<HttpRequestId, HttpResponse>> due;
    due.swap(answers_);
    for (auto& [id, response] : due) {
      if (requests_[id - 1].cancelled) continue;
      requests_[id - 1].delivered = true;
      // Taken out before the call, so a callback that issues new requests cannot move it.
      Callback callback = std::exchange(callbacks_[id - 1], nullptr);
      if (callback) callback(response);
    }
  }

  // Answers one request; false when it is unknown, already answered or cancelled.
  bool Respond(HttpRequestId id, long code, std::string body, std::string error = {}) {
    Request* request = Find(id);
    if (!request || request->answered || request->cancelled) return false;
    request->answered = true;
    answers_.emplace_back(id, HttpResponse{code, std::move(body), std::move(error)});
    return true;
  }
  // Answers the oldest open request for exactly this URL.
  bool Respond(std::string_view url, long code, std::string body, std::string error = {}) {
    for (const Request& request : requests_) {
      if (request.url == url && !request.answered && !request.cancelled)
        return Respond(request.id, code, std::move(body), std::move(error));
    }
    return false;
  }

  const std::vector<Request>& Requests() const { return requests_; }

 private:
  Request* Find(HttpRequestId id) {
    return id >= 1 && id <= requests_.size() ? &requests_[id - 1] : nullptr;
  }

  std::vector<Request> requests_;    // by id - 1
  std::vector<Callback> callbacks_;  // by id - 1; empty once delivered or cancelled
  std::vector<std::pair<HttpRequestId, HttpResponse>> answers_;
};

}  // namespace engine
