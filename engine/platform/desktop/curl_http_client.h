#pragma once
// The desktop HTTP client: one libcurl multi handle driven by Poll(), so no thread of ours waits on
// the network and many requests run side by side. Only http and https are spoken, redirects
// included, and a response body has a size cap so a hostile server cannot eat the game's memory.
#include <memory>

#include "engine/platform/http_client.h"

namespace engine {

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(HttpLimits options = {});
  // Abandons whatever is still in flight; no callback runs.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpRequestId Get(std::string url, Callback callback) override;
  void Cancel(HttpRequestId id) override;
  void Poll() override;

  // Requests started and not yet delivered or cancelled.
  std::size_t PendingCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
