#include "engine/platform/web/fetch_http_client.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/http_delivery.h"
#include "engine/platform/log.h"

namespace engine {

struct FetchHttpClient::Impl {
  struct Transfer {
    Impl* owner = nullptr;
    HttpRequestId id = kNoHttpRequest;
    std::string url;
    Callback callback;
    emscripten_fetch_t* fetch = nullptr;
    HttpResponse response;
  };

  HttpLimits limits;
  std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> transfers;
  std::vector<HttpRequestId> finished;  // in the order they finished, waiting for delivery
  HttpRequestId lastId = kNoHttpRequest;

  void Finish(Transfer& transfer, HttpResponse response) {
    transfer.response = std::move(response);
    finished.push_back(transfer.id);
  }

  // The browser reads the whole body before it answers, so the cap is checked on what arrived: a
  // larger body is never handed to the game.
  static void Completed(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    // Closing a fetch still in flight (a cancel) calls back from inside the close: nothing to do.
    if (!transfer || transfer->fetch != fetch) return;
    HttpResponse response;
    if (fetch->status == 0) {
      response.error = fetch->statusText[0] != '\0' ? fetch->statusText : "network error or time-out";
    } else if (fetch->numBytes > transfer->owner->limits.maxBodyBytes) {
      response.error = transfer->owner->limits.TooLargeText();
    } else {
      response.code = fetch->status;
      response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    transfer->fetch = nullptr;
    emscripten_fetch_close(fetch);
    transfer->owner->Finish(*transfer, std::move(response));
  }

  void Start(Transfer& transfer) {
    if (!IsHttpUrl(transfer.url)) return Finish(transfer, HttpResponse{0, {}, "only http and https URLs are allowed"});
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The browser has no separate connect time-out: the whole exchange gets the total one.
    attributes.timeoutMSecs = static_cast<unsigned long>(limits.totalTimeoutMs);
    attributes.userData = &transfer;
    // Any answer with a status is a completed transfer, whatever the status; onerror carries both
    // those outside 2xx and the failures without one.
    attributes.onsuccess = &Impl::Completed;
    attributes.onerror = &Impl::Completed;
    transfer.fetch = emscripten_fetch(&attributes, transfer.url.c_str());
    if (!transfer.fetch) Finish(transfer, HttpResponse{0, {}, "the browser refused the request"});
  }

  void Abort(Transfer& transfer) {
    emscripten_fetch_t* fetch = std::exchange(transfer.fetch, nullptr);
    if (fetch) emscripten_fetch_close(fetch);
  }

  void Deliver() { DeliverFinished(transfers, finished); }

};

FetchHttpClient::FetchHttpClient(HttpLimits limits) : impl_(std::make_unique<Impl>()) { impl_->limits = limits; }

FetchHttpClient::~FetchHttpClient() {
  for (auto& [id, transfer] : impl_->transfers) impl_->Abort(*transfer);
}

HttpRequestId FetchHttpClient::Get(std::string url, Callback callback) {
  auto transfer = std::make_unique<Impl::Transfer>();
  transfer->owner = impl_.get();
  transfer->id = ++impl_->lastId;
  transfer->url = std::move(url);
  transfer->callback = std::move(callback);
  Impl::Transfer& started = *transfer;
  impl_->transfers.emplace(started.id, std::move(transfer));
  impl_->Start(started);
  return started.id;
}

void FetchHttpClient::Cancel(HttpRequestId id) {
  auto found = impl_->transfers.find(id);
  if (found == impl_->transfers.end()) return;
  impl_->Abort(*found->second);
  impl_->transfers.erase(found);
}

// The browser runs the transfers on its own; all that is left is handing out the answers.
void FetchHttpClient::Poll() { impl_->Deliver(); }

}  // namespace engine
