#pragma once
// Loopback servers for tests: one that hands each connection to a function of the test, the faults a
// client must live through (a port nobody listens on, a server that hangs, resets or answers
// garbage).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavrin::test_support {

// A socket bound to a free port of 127.0.0.1 (its number in `port`), or -1.
inline int OpenLoopbackSocket(std::uint16_t& port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// A port on which nobody listens: bound once to learn a free number, then closed.
inline std::uint16_t ClosedPort() {
  std::uint16_t port = 0;
  close(OpenLoopbackSocket(port));
  return port;
}

// Serves 127.0.0.1 with one thread a connection, each handed to `serve` (which answers and may
// close it; what it leaves open is closed after). Everything stops with the object.
class LoopbackServer {
 public:
  using Serve = std::function<void(int connection, LoopbackServer& server)>;

  explicit LoopbackServer(Serve serve) : serve_(std::move(serve)) {
    listener_ = OpenLoopbackSocket(port_);
    if (listener_ >= 0 && listen(listener_, 16) == 0) acceptor_ = std::thread([this] { Accept(); });
  }
  ~LoopbackServer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& worker : workers_) worker.join();
    if (listener_ >= 0) close(listener_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool Running() const { return acceptor_.joinable(); }
  std::string Url(const std::string& path = {}) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Connections handed to `serve` so far, so a test knows the client did ask.
  int Connections() const { return connections_.load(); }
  // Every connection the clients made, once they are gone: also those still in the listen queue,
  // which a busy acceptor thread had not taken yet when the client ended.
  int ConnectionsMade() {
    for (;;) {
      {
        std::lock_guard lock(acceptMutex_);
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 0) <= 0) return connections_.load();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Holds the calling handler until the server stops or `timeout` has passed.
  void WaitForStop(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, timeout, [this] { return stop_; });
  }

  // The request's text up to the end of its headers (less if the client gives up).
  static std::string ReadRequest(int connection) {
    std::string request;
    char buffer[4096];
    for (int attempt = 0; attempt < 100 && request.find("\r\n\r\n") == std::string::npos; ++attempt) {
      pollfd ready{connection, POLLIN, 0};
      if (poll(&ready, 1, 20) <= 0) continue;
      const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    return request;
  }

 private:
  bool Stopping() {
    std::lock_guard lock(mutex_);
    return stop_;
  }

  void Accept() {
    while (!Stopping()) {
      pollfd ready{listener_, POLLIN, 0};
      if (poll(&ready, 1, 20) <= 0) continue;
      std::unique_lock accepting(acceptMutex_);
      const int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      ++connections_;
      accepting.unlock();
      workers_.emplace_back([this, connection] {
        serve_(connection, *this);
        close(connection);
      });
    }
  }

  Serve serve_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<int> connections_{0};
  std::thread acceptor_;
  std::vector<std::thread> workers_;  // touched only by the acceptor until it has been joined
  std::mutex mutex_;
  std::mutex acceptMutex_;  // an accept and its count, as one step
  std::condition_variable wake_;
  bool stop_ = false;
};

enum class Misbehaviour { Hang, Reset, Garbage };

// Takes each request, then holds the connection without a word, resets it, or answers bytes that
// are no HTTP at all.
inline LoopbackServer::Serve Misbehaving(Misbehaviour way) {
  return [way](int connection, LoopbackServer& server) {
    LoopbackServer::ReadRequest(connection);
    switch (way) {
      case Misbehaviour::Hang: server.WaitForStop(std::chrono::hours(1)); break;
      case Misbehaviour::Reset: {
        // A zero linger makes close() send a reset instead of an orderly end.
        const linger abort{1, 0};
        setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        break;
      }
      case Misbehaviour::Garbage: {
        // Not a status line, though the words a client looks for are in it.
        static constexpr char kNoise[] = "\x16\x03\x01\x00\xa5garbage 1\r\n\x00\xff{\"store_review\": true}";
        send(connection, kNoise, sizeof kNoise - 1, MSG_NOSIGNAL);
        break;
      }
    }
  };
}

}  // namespace tavrin::test_support
