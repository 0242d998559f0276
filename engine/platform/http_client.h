#pragma once
// HTTP GET for the game's few web checks. Requests run in the background; their answers are handed
// out only by Poll(), which the frame loop calls once a frame on the main thread, so a callback never
// races the game's state and never runs inside the Get() that started it.
//
//   HttpClient::Current().Get(url, [](const HttpResponse& r) { if (r.Ok() && r.body == "1") ... });
//
// Frame routines await the answer instead:
//
//   Routine Check(std::string url) {
//     HttpResponse r = co_await HttpGet(url);
//     ...
//   }
//
// The frame loop polls from its input phase, so an answer that arrives is seen by routines the same
// frame: scene.AddPhaseHook(FramePhase::Input, [] { HttpClient::Current().Poll(); });
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/routine/routine.h"

namespace engine {

struct HttpResponse {
  // The HTTP status; 0 whenever the transfer did not complete (refused, timed out, cut off, too
  // large), so a half-received body is never mistaken for an answer.
  long code = 0;
  std::string body;
  // Why the transfer failed; empty when it completed, whatever the status.
  std::string error;

  bool Ok() const { return error.empty() && code == 200; }
};

// What every client holds a request to, whatever carries it.
struct HttpLimits {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 10000;
  std::size_t maxBodyBytes = std::size_t{1} << 20;
  long maxRedirects = 5;

  std::string TooLargeText() const { return "response body exceeds " + std::to_string(maxBodyBytes) + " bytes"; }
};

// True for an address that spells out http:// or https:// (any case). Transports would guess a
// scheme for "example.com/x" or resolve it against a page; we take only what is spelled out.
bool IsHttpUrl(std::string_view url);

using HttpRequestId = std::uint64_t;
inline constexpr HttpRequestId kNoHttpRequest = 0;

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  virtual ~HttpClient() = default;

  // Starts a GET; the callback runs exactly once from a later Poll() unless the request is
  // cancelled first. Never returns kNoHttpRequest.
  virtual HttpRequestId Get(std::string url, Callback callback) = 0;
  // Drops the request and its callback; unknown or finished ids are ignored.
  virtual void Cancel(HttpRequestId id) = 0;
  // Advances transfers and runs the callbacks of those that have finished, on the calling thread.
  virtual void Poll() = 0;

  // The client in use. With none installed every request fails (at the next Poll) with an error,
  // which callers treat like a network that is down.
  static HttpClient& Current();
  // Installs a client for the rest of the run; nullptr returns to the offline default. Requests of
  // the previous client are dropped with it, so never call this from one of its callbacks.
  static void Install(std::shared_ptr<HttpClient> client);
};

namespace detail {
struct HttpExchange;

class HttpAwaiter {
 public:
  explicit HttpAwaiter(std::string url) : url_(std::move(url)) {}
  HttpAwaiter(HttpAwaiter&&) = default;
  HttpAwaiter& operator=(HttpAwaiter&&) = delete;
  // A routine stopped while it waits destroys its awaiter here; the request is cancelled then.
  ~HttpAwaiter();

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle);
  HttpResponse await_resume();

 private:
  std::string url_;
  std::shared_ptr<HttpExchange> exchange_;
};
}  // namespace detail

// co_await HttpGet(url) in a frame routine: resumes with the response once it has been polled. A
// function rather than an aggregate to await: GCC 12 copies a braced temporary in a co_await
// expression bit by bit and then destroys both copies, which breaks a string member.
inline detail::HttpAwaiter HttpGet(std::string url) { return detail::HttpAwaiter(std::move(url)); }

}  // namespace engine
