#include "engine/platform/http_client.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "engine/runtime/runtime.h"

namespace engine {

namespace {

// Stands in until the app installs a real client: every request fails, as on a device without a
// network, and still only from Poll so callers see the same order of events as with a real client.
class OfflineHttpClient final : public HttpClient {
 public:
  HttpRequestId Get(std::string, Callback callback) override {
    pending_.push_back({++lastId_, std::move(callback)});
    return lastId_;
  }
  void Cancel(HttpRequestId id) override {
    std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
  }
  void Poll() override {
    std::vector<Pending> due;
    due.swap(pending_);
    const HttpResponse failed{0, {}, "no http client installed"};
    for (Pending& request : due) {
      if (request.callback) request.callback(failed);
    }
  }

 private:
  struct Pending {
    HttpRequestId id;
    Callback callback;
  };
  std::vector<Pending> pending_;
  HttpRequestId lastId_ = kNoHttpRequest;
};

std::shared_ptr<HttpClient>& Installed() {
  std::shared_ptr<HttpClient>& client = Runtime::Current().http;
  if (!client) client = std::make_shared<OfflineHttpClient>();
  return client;
}

}  // namespace

bool IsHttpUrl(std::string_view url) {
  const auto startsWith = [url](std::string_view prefix) {
    return url.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == b;
           });
  };
  return startsWith("http://") || startsWith("https://");
}

HttpClient& HttpClient::Current() { return *Installed(); }

void HttpClient::Install(std::shared_ptr<HttpClient> client) { Runtime::Current().http = std::move(client); }

namespace detail {

// Shared by the awaiter (in the routine's frame), the routine's resume test and, weakly, the
// request's callback: whichever of them goes first, nobody touches freed memory.
struct HttpExchange {
  bool done = false;
  HttpResponse response;
  HttpRequestId id = kNoHttpRequest;
  std::weak_ptr<HttpClient> client;
};

HttpAwaiter::~HttpAwaiter() {
  if (!exchange_ || exchange_->done) return;
  if (std::shared_ptr<HttpClient> client = exchange_->client.lock()) client->Cancel(exchange_->id);
}

void HttpAwaiter::await_suspend(Routine::Handle handle) {
  exchange_ = std::make_shared<HttpExchange>();
  std::shared_ptr<HttpClient> client = Installed();
  exchange_->client = client;
  exchange_->id = client->Get(std::move(url_), [weak = std::weak_ptr<HttpExchange>(exchange_)](const HttpResponse& r) {
    if (std::shared_ptr<HttpExchange> exchange = weak.lock()) {
      exchange->response = r;
      exchange->done = true;
    }
  });
  handle.promise().resumeWhen = [exchange = exchange_] { return exchange->done; };
}

HttpResponse HttpAwaiter::await_resume() { return std::move(exchange_->response); }

}  // namespace detail

}  // namespace engine
