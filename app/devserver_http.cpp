#include "app/devserver_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavrin::app {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until `sock` has `events` or `deadline` passes; false on time-out or error.
bool WaitFor(int sock, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd entry{sock, events, 0};
    const int ready = poll(&entry, 1, static_cast<int>(left));
    if (ready > 0) return (entry.revents & (events | POLLHUP | POLLERR)) != 0;
    if (ready == 0) return false;
    if (errno != EINTR) return false;
  }
}

void AddressOf(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

// A connection whose reads share one deadline per request: each read waits only for what is left
// of it, so a client cannot stretch a request by sending a byte just before every read time-out.
class DeadlineStream : public httplib::Stream {
 public:
  explicit DeadlineStream(socket_t sock) : sock_(sock) {}
  void StartRequest(Clock::time_point deadline) { readDeadline_ = deadline; }

  bool is_readable() const override { return WaitFor(sock_, POLLIN, readDeadline_); }
  bool is_writable() const override { return WaitFor(sock_, POLLOUT, Clock::now() + kWriteTime); }
  // The request parser reads its lines a byte at a time: serve those from a buffer, one receive
  // for many bytes.
  ssize_t read(char* ptr, size_t size) override {
    if (bufferStart_ == bufferEnd_) {
      if (size >= sizeof buffer_) return Receive(ptr, size);
      const ssize_t got = Receive(buffer_, sizeof buffer_);
      if (got <= 0) return got;
      bufferStart_ = 0;
      bufferEnd_ = static_cast<size_t>(got);
    }
    const size_t count = std::min(size, bufferEnd_ - bufferStart_);
    std::memcpy(ptr, buffer_ + bufferStart_, count);
    bufferStart_ += count;
    return static_cast<ssize_t>(count);
  }
  // Bytes of a next request already received, which the idle wait must not wait for again.
  bool HasBuffered() const { return bufferStart_ != bufferEnd_; }
  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t sent;
    do sent = send(sock_, ptr, size, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent;
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) AddressOf(address, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) AddressOf(address, ip, port);
  }
  socket_t socket() const override { return sock_; }

 private:
  static constexpr std::chrono::seconds kWriteTime{5};

  ssize_t Receive(char* ptr, size_t size) {
    if (!is_readable()) return -1;
    ssize_t got;
    do got = recv(sock_, ptr, size, 0);
    while (got < 0 && errno == EINTR);
    return got;
  }

  socket_t sock_;
  Clock::time_point readDeadline_;
  char buffer_[4096];
  size_t bufferStart_ = 0, bufferEnd_ = 0;
};

}  // namespace

BoundedHttpServer::BoundedHttpServer() {
  new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
  DeadlineStream stream(sock);
  bool served = false;
  // The first request has the read time from now; each next one has to start within the idle time,
  // then arrive whole within the read time.
  stream.StartRequest(Clock::now() + kRequestReadTime);
  for (int request = 0; request < kRequestsPerConnection && svr_sock_ != INVALID_SOCKET; ++request) {
    if (request > 0) {
      if (!stream.HasBuffered() && !WaitFor(sock, POLLIN, Clock::now() + kIdleTime)) break;
      stream.StartRequest(Clock::now() + kRequestReadTime);
    }
    bool closed = false;
    served = process_request(stream, request + 1 == kRequestsPerConnection, closed, nullptr);
    if (!served || closed) break;
  }
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return served;
}

}  // namespace tavrin::app
