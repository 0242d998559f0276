/*
 * Runs HTTP GET requests on one curl multi handle, with progress made only when the caller polls.
 * Get stores a Transfer in the map and starts it; Poll first lets Advance move bytes and turn
 * ended transfers into responses, then lets Deliver hand them out, so a transfer that ends in a
 * poll is delivered in that same poll. Success, refused setup and network failure all pass through
 * Finish, which only queues the id, so Get itself never runs a callback. The map owns a transfer
 * until it is delivered, cancelled or the client is destroyed.
 */
#include "engine/platform/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/log.h"

namespace engine {

namespace {

bool CurlReady() {
  // curl_global_init is not thread-safe and must run once before any handle; the first client
  // created (on the main thread) does it for the process.
  static const bool ready = [] {
    const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) Log::Error(std::string("HTTP init Error : ") + curl_easy_strerror(result));
    return result == CURLE_OK;
  }();
  return ready;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           // tolower is undefined for negative values, which a plain char can hold for non-ASCII
           // bytes, hence the casts.
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// curl would guess a scheme for "example.com/x"; we take only what is spelled out.
bool IsHttpUrl(std::string_view url) { return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"); }

}  // namespace

struct CurlHttpClient::Impl {
  // One request from Get to delivery. Configure gives curl raw pointers to this object and to its
  // errorBuffer, so it must not move while easy is set; the map holds it by unique_ptr, which
  // keeps its address through a rehash.
  struct Transfer {
    HttpRequestId id = kNoHttpRequest;
    std::string url;
    Callback callback;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBody = 0;
    bool overflow = false;
    HttpResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
  };

  CurlHttpOptions options;
  CURLM* multi = nullptr;
  std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> transfers;
  std::vector<HttpRequestId> finished;  // in the order they finished, waiting for delivery
  HttpRequestId lastId = kNoHttpRequest;

  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The body never grows past maxBody, so the subtraction cannot wrap, whereas adding the sizes
    // could. With maxBody 10 and 8 bytes held, a chunk of 3 exceeds the 2 left and is refused
    // whole.
    if (bytes > transfer.maxBody - transfer.body.size()) {
      transfer.overflow = true;
      return 0;  // anything but `bytes` aborts the transfer
    }
    transfer.body.append(data, bytes);
    return bytes;
  }

  std::string TooLargeText() const {
    return "response body exceeds " + std::to_string(options.maxBodyBytes) + " bytes";
  }

  // The handle leaves the multi handle before it is freed, as curl requires. Clearing the pointer
  // makes a second call do nothing, so a finished transfer can still be cancelled or destroyed.
  void Detach(Transfer& transfer) {
    if (!transfer.easy) return;
    curl_multi_remove_handle(multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }

  void Finish(Transfer& transfer, HttpResponse response) {
    Detach(transfer);
    transfer.response = std::move(response);
    finished.push_back(transfer.id);
  }

  void Fail(Transfer& transfer, std::string error) { Finish(transfer, HttpResponse{0, {}, std::move(error)}); }

  // An HTTP status such as 404 is still CURLE_OK here and arrives with its code and body; error is
  // filled only when the exchange itself failed. The response code must be read before Finish
  // frees the handle.
  void Complete(Transfer& transfer, CURLcode result) {
    HttpResponse response;
    if (result == CURLE_OK) {
      curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.code);
      response.body = std::move(transfer.body);
    } else if (transfer.overflow || result == CURLE_FILESIZE_EXCEEDED) {
      response.error = TooLargeText();
    } else {
      // curl may fail without writing to the error buffer, so an empty one falls back to the
      // general text for the result.
      response.error = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(result);
    }
    Finish(transfer, std::move(response));
  }

  bool Configure(Transfer& transfer) {
    CURL* easy = transfer.easy;
    // With maxRedirects at 0 a redirect is not followed, and the 3xx answer itself becomes the
    // response.
    const long follow = options.maxRedirects > 0 ? 1L : 0L;
    // Every option is checked: a build of libcurl that refuses one (an old one without the
    // protocol lists, say) must not quietly run the request without that safeguard.
    const CURLcode results[] = {
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer),
        curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str()),
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L),
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer),
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::Write),
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer),
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L),
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs),
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs),
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, follow),
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects),
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes)),
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tavrin"),
    };
    for (CURLcode result : results) {
      if (result != CURLE_OK) {
        Fail(transfer, std::string("request setup failed: ") + curl_easy_strerror(result));
        return false;
      }
    }
    return true;
  }

  // Each refusal ends in Fail, so the caller still has an id and hears the error on a later
  // Deliver.
  void Start(Transfer& transfer) {
    if (!IsHttpUrl(transfer.url)) return Fail(transfer, "only http and https URLs are allowed");
    if (!multi) return Fail(transfer, "http client is not initialised");
    transfer.easy = curl_easy_init();
    if (!transfer.easy) return Fail(transfer, "out of curl handles");
    // Configure has already failed the transfer and freed its handle; failing it again would queue
    // its id twice.
    if (!Configure(transfer)) return;
    const CURLMcode added = curl_multi_add_handle(multi, transfer.easy);
    if (added != CURLM_OK) {
      // The handle never joined the multi handle, so it is freed directly; with the pointer
      // cleared, Detach inside Fail skips it.
      curl_easy_cleanup(transfer.easy);
      transfer.easy = nullptr;
      Fail(transfer, curl_multi_strerror(added));
    }
  }

  void Advance() {
    if (!multi) return;
    int running = 0;
    // Does what can be done now without waiting for the network, so it has to be called again and
    // again.
    const CURLMcode performed = curl_multi_perform(multi, &running);
    if (performed != CURLM_OK) Log::Error(std::string("HTTP poll Error : ") + curl_multi_strerror(performed));
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // The message dies with its handle, so take what is needed before Complete detaches it.
      const CURLcode result = message->data.result;
      // This is the Transfer pointer stored through CURLOPT_PRIVATE; curl hands it back as a
      // char*.
      char* privateData = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
      Complete(*reinterpret_cast<Transfer*>(privateData), result);
    }
  }

  void Deliver() {
    std::vector<HttpRequestId> due;
    // Callbacks may call Get, and a request refused at once adds to finished. Swapping first keeps
    // the list being walked unchanged and leaves such a request for the next poll.
    due.swap(finished);
    for (HttpRequestId id : due) {
      // Looked up one at a time: an earlier callback may have cancelled a later request.
      auto found = transfers.find(id);
      if (found == transfers.end()) continue;
      // Taken out of the map before the callback runs, so the callback can start requests or
      // cancel this same id without destroying the transfer in use.
      std::unique_ptr<Transfer> transfer = std::move(found->second);
      transfers.erase(found);
      if (!transfer->response.error.empty()) Log::Warning("HTTP GET " + transfer->url + " Error : " + transfer->response.error);
      if (transfer->callback) transfer->callback(transfer->response);
    }
  }
};

CurlHttpClient::CurlHttpClient(CurlHttpOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  if (CurlReady()) impl_->multi = curl_multi_init();
  if (!impl_->multi) Log::Error("HTTP init Error : no curl multi handle; every request will fail");
}

CurlHttpClient::~CurlHttpClient() {
  // Easy handles must be removed before the multi handle is cleaned up. Callbacks of requests
  // still held are dropped without being called.
  for (auto& [id, transfer] : impl_->transfers) impl_->Detach(*transfer);
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

HttpRequestId CurlHttpClient::Get(std::string url, Callback callback) {
  auto transfer = std::make_unique<Impl::Transfer>();
  transfer->id = ++impl_->lastId;
  transfer->url = std::move(url);
  transfer->callback = std::move(callback);
  transfer->maxBody = impl_->options.maxBodyBytes;
  // The reference stays valid after the move below, since only the unique_ptr moves. The transfer
  // is in the map before Start, which may already finish it.
  Impl::Transfer& started = *transfer;
  impl_->transfers.emplace(started.id, std::move(transfer));
  impl_->Start(started);
  return started.id;
}

// The callback will not run. An id that is unknown or already delivered is ignored, and one
// waiting in finished is skipped by Deliver when the lookup fails.
void CurlHttpClient::Cancel(HttpRequestId id) {
  auto found = impl_->transfers.find(id);
  if (found == impl_->transfers.end()) return;
  impl_->Detach(*found->second);
  impl_->transfers.erase(found);
}

void CurlHttpClient::Poll() {
  impl_->Advance();
  impl_->Deliver();
}

// Includes requests that have finished but are not yet delivered.
std::size_t CurlHttpClient::PendingCount() const { return impl_->transfers.size(); }

}  // namespace engine
