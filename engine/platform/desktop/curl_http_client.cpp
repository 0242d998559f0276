/*
 * Runs HTTP GET requests side by side on one libcurl multi handle without blocking the caller. Get
 * files a Transfer in a map and starts it; Poll lets curl move the transfers on, turns the
 * completed ones into responses and hands the finished ids to DeliverFinished. A request that
 * fails while starting joins the same finished list, so its error also comes out of Poll and not
 * out of Get. The state in Impl has no lock, so calls on one client must not overlap.
 */
#include "engine/platform/desktop/curl_http_client.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/desktop/curl_library.h"
#include "engine/platform/http_delivery.h"
#include "engine/platform/log.h"

namespace engine {

struct CurlHttpClient::Impl {
  // curl keeps raw pointers to this object and its error buffer while the easy handle lives, so a
  // Transfer must not move. The map holds it by unique_ptr, which keeps the address fixed when the
  // table rehashes.
  struct Transfer {
    HttpRequestId id = kNoHttpRequest;
    std::string url;
    Callback callback;
    CURL* easy = nullptr;
    std::string body;
    // Copied from the options because Write is static and sees nothing but its Transfer.
    std::size_t maxBody = 0;
    // Tells Complete that Write stopped the transfer over its size; curl itself reports just a
    // write error.
    bool overflow = false;
    HttpResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
  };

  HttpLimits options;
  const CurlLibrary* curl = nullptr;
  CURLM* multi = nullptr;
  std::string initError;  // why there is no multi handle, once the first request found out
  std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> transfers;
  std::vector<HttpRequestId> finished;  // in the order they finished, waiting for delivery
  HttpRequestId lastId = kNoHttpRequest;

  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The subtraction cannot wrap, since the body never grows past maxBody. With a cap of 100 and
    // 90 bytes held, a chunk of 10 fits and a chunk of 11 aborts.
    if (bytes > transfer.maxBody - transfer.body.size()) {
      transfer.overflow = true;
      return 0;  // anything but `bytes` aborts the transfer
    }
    transfer.body.append(data, bytes);
    return bytes;
  }

  std::string TooLargeText() const { return options.TooLargeText(); }

  // Does nothing the second time, as the handle is nulled. The handle has to leave the multi
  // handle before it is cleaned up.
  void Detach(Transfer& transfer) {
    if (!transfer.easy) return;
    curl->multi_remove_handle(multi, transfer.easy);
    curl->easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }

  // The transfer stays in the map after this; its id in `finished` is what marks it ready for
  // delivery.
  void Finish(Transfer& transfer, HttpResponse response) {
    Detach(transfer);
    transfer.response = std::move(response);
    finished.push_back(transfer.id);
  }

  void Fail(Transfer& transfer, std::string error) { Finish(transfer, HttpResponse{0, {}, std::move(error)}); }

  void Complete(Transfer& transfer, CURLcode result) {
    HttpResponse response;
    // CURLE_OK means an answer arrived, whatever its status: a 404 lands here with its code and
    // body, not in `error`.
    if (result == CURLE_OK) {
      curl->easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.code);
      response.body = std::move(transfer.body);
    } else if (transfer.overflow || result == CURLE_FILESIZE_EXCEEDED) {
      // Two checks lead here: curl refuses a body whose announced length is over the cap, and
      // Write stops one that outgrows it while arriving.
      response.error = TooLargeText();
    } else {
      // The buffer has the more detailed text but may be empty, so the general text for the code
      // stands in.
      response.error = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl->easy_strerror(result);
    }
    Finish(transfer, std::move(response));
  }

  // On false the transfer has already been failed and its handle freed, so the caller just
  // returns.
  bool Configure(Transfer& transfer) {
    CURL* easy = transfer.easy;
    // A limit of zero or less turns following off, and a 3xx answer then reaches the caller as it
    // is.
    const long follow = options.maxRedirects > 0 ? 1L : 0L;
    // Every option is checked: a build of libcurl that refuses one (an old one without the
    // protocol lists, say) must not quietly run the request without that safeguard.
    const CURLcode results[] = {
        curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer),
        curl->easy_setopt(easy, CURLOPT_URL, transfer.url.c_str()),
        curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L),
        curl->easy_setopt(easy, CURLOPT_PRIVATE, &transfer),
        curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::Write),
        curl->easy_setopt(easy, CURLOPT_WRITEDATA, &transfer),
        curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L),
        curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs),
        curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs),
        curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"),
        curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
        curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, follow),
        curl->easy_setopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects),
        curl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes)),
        curl->easy_setopt(easy, CURLOPT_USERAGENT, "Tavrin"),
    };
    for (CURLcode result : results) {
      if (result != CURLE_OK) {
        Fail(transfer, std::string("request setup failed: ") + curl->easy_strerror(result));
        return false;
      }
    }
    return true;
  }

  // The address is checked before Ready, so a refused scheme does not cause libcurl to be loaded.
  void Start(Transfer& transfer) {
    if (!IsHttpUrl(transfer.url)) return Fail(transfer, "only http and https URLs are allowed");
    if (!Ready()) return Fail(transfer, initError);
    transfer.easy = curl->easy_init();
    if (!transfer.easy) return Fail(transfer, "out of curl handles");
    if (!Configure(transfer)) return;
    const CURLMcode added = curl->multi_add_handle(multi, transfer.easy);
    if (added != CURLM_OK) {
      // This handle never joined the multi handle, so it is freed here and nulled; Detach, reached
      // through Fail, then skips it.
      curl->easy_cleanup(transfer.easy);
      transfer.easy = nullptr;
      Fail(transfer, curl->multi_strerror(added));
    }
  }

  // The library is loaded and the multi handle made by the first request, not by the client: a
  // run that never asks for anything never loads libcurl.
  bool Ready() {
    // Either outcome is remembered: a failed load is not tried again, and its error is logged
    // once.
    if (multi || !initError.empty()) return multi != nullptr;
    curl = LoadCurl(initError);
    if (curl) multi = curl->multi_init();
    if (curl && !multi) initError = "no curl multi handle";
    if (!multi) Log::Error("HTTP init Error : " + initError + "; every request will fail");
    return multi != nullptr;
  }

  void Advance() {
    if (!multi) return;
    int running = 0;
    const CURLMcode performed = curl->multi_perform(multi, &running);
    // The loop below still runs after an error, so transfers that did complete are not held back.
    if (performed != CURLM_OK) Log::Error(std::string("HTTP poll Error : ") + curl->multi_strerror(performed));
    int left = 0;
    while (CURLMsg* message = curl->multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // The message dies with its handle, so take what is needed before Complete detaches it.
      const CURLcode result = message->data.result;
      // CURLOPT_PRIVATE was set to the Transfer in Configure, which saves a search of the map.
      char* privateData = nullptr;
      curl->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
      Complete(*reinterpret_cast<Transfer*>(privateData), result);
    }
  }

  void Deliver() { DeliverFinished(transfers, finished); }

};

CurlHttpClient::CurlHttpClient(HttpLimits options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
}

CurlHttpClient::~CurlHttpClient() {
  // Easy handles go first, because the multi handle must be cleaned up after those attached to it.
  for (auto& [id, transfer] : impl_->transfers) impl_->Detach(*transfer);
  if (impl_->multi) impl_->curl->multi_cleanup(impl_->multi);
}

HttpRequestId CurlHttpClient::Get(std::string url, Callback callback) {
  auto transfer = std::make_unique<Impl::Transfer>();
  transfer->id = ++impl_->lastId;
  transfer->url = std::move(url);
  transfer->callback = std::move(callback);
  transfer->maxBody = impl_->options.maxBodyBytes;
  Impl::Transfer& started = *transfer;
  // The entry must exist before Start, which can fail at once and queue the id. `started` stays
  // valid because the move transfers the pointer, not the object.
  impl_->transfers.emplace(started.id, std::move(transfer));
  impl_->Start(started);
  return started.id;
}

// An id that is not in the map is ignored. Cancelling a finished request leaves its id in
// `finished`, so delivery can meet an id with no map entry.
void CurlHttpClient::Cancel(HttpRequestId id) {
  auto found = impl_->transfers.find(id);
  if (found == impl_->transfers.end()) return;
  impl_->Detach(*found->second);
  impl_->transfers.erase(found);
}

void CurlHttpClient::Poll() {
  // Advancing first lets a transfer that completes in this call be delivered in the same call.
  impl_->Advance();
  impl_->Deliver();
}

std::size_t CurlHttpClient::PendingCount() const { return impl_->transfers.size(); }

}  // namespace engine
