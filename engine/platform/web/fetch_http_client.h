#pragma once
// The browser's HTTP client: each GET is one fetch of the page's own networking, so the browser's
// same-origin and CORS rules apply on top of ours. Only http and https are spoken, the same time-out
// and body cap hold as on the desktop, and answers still wait for Poll() to be handed out on the
// main thread.
#include <memory>

#include "engine/platform/http_client.h"

namespace engine {

class FetchHttpClient final : public HttpClient {
 public:
  explicit FetchHttpClient(HttpLimits limits = {});
  // Aborts whatever is still in flight; no callback runs.
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  HttpRequestId Get(std::string url, Callback callback) override;
  void Cancel(HttpRequestId id) override;
  void Poll() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
