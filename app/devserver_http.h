#pragma once
// The development server's HTTP server: cpp-httplib's routing and parsing, with connections that
// cannot hold a worker for long. A client gets a fixed time to send each request's headers and body,
// however it paces its bytes, and a fixed time between requests on a kept-alive connection; past
// either the connection is closed. So clients that drip a byte now and then (or open connections
// and say nothing) free their workers within seconds and cannot starve the game's own requests.
#include <httplib.h>

#include <chrono>

namespace tavrin::app {

class BoundedHttpServer : public httplib::Server {
 public:
  // Time to read a whole request, headers and body, from its first awaited byte; and the time a
  // kept-alive connection may wait for its next request.
  static constexpr std::chrono::milliseconds kRequestReadTime{5000};
  static constexpr std::chrono::milliseconds kIdleTime{5000};
  static constexpr int kRequestsPerConnection = 5;
  static constexpr int kWorkers = 32;

  BoundedHttpServer();

 private:
  bool process_and_close_socket(socket_t sock) override;
};

}  // namespace tavrin::app
