#pragma once
// An event with listeners that come and go one by one. Connect hands back a Connection that the
// listener keeps for as long as it wants the calls; dropping it (or calling Disconnect) removes that
// one listener and no other. Either side may go first: a connection outliving its signal
// disconnects to nothing, a signal outliving its listeners forgets them.
//
//   engine::Connection onCash = events.cashChanged.Connect([this](int cash) { Show(cash); });
//
// A widget's own click and value handlers, which are only ever dropped all together, are added
// with Add and need no connection: they stay until DisconnectAll or the end of the signal.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace signal_detail {
struct SlotState {
  bool connected = true;
};
}  // namespace signal_detail

class Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<signal_detail::SlotState> state) : state_(std::move(state)) {}
  Connection(Connection&& other) noexcept : state_(std::exchange(other.state_, {})) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      state_ = std::exchange(other.state_, {});
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto state = state_.lock()) state->connected = false;
    state_.reset();
  }
  bool Connected() const {
    auto state = state_.lock();
    return state && state->connected;
  }

 private:
  std::weak_ptr<signal_detail::SlotState> state_;
};

template <typename... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal() = default;
  // Listeners belong to one signal; a copy would share their connections.
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] Connection Connect(Listener listener) { return Connection(Attach(std::move(listener))); }
  void Add(Listener listener) {
    if (listener) Attach(std::move(listener));
  }
  // Every listener, connected or added; one not yet called by an emit under way is not called.
  void DisconnectAll() {
    for (const std::shared_ptr<Slot>& slot : slots_) slot->connected = false;
    slots_.clear();
  }

  // Calls the listeners in the order they connected. It runs over a snapshot, so a listener
  // connected from inside a call hears the next emit, not this one; one disconnected from inside a
  // call (a screen closed by an earlier listener) is not called again, not even by this emit.
  void Emit(Args... args) const {
    if (slots_.empty()) return;
    const std::vector<std::shared_ptr<Slot>> snapshot = slots_;
    for (const std::shared_ptr<Slot>& slot : snapshot) {
      if (slot->connected && slot->listener) slot->listener(args...);
    }
    Prune();
  }

  std::size_t ListenerCount() const {
    std::size_t count = 0;
    for (const std::shared_ptr<Slot>& slot : slots_) count += slot->connected;
    return count;
  }

 private:
  struct Slot : signal_detail::SlotState {
    Listener listener;
  };

  std::shared_ptr<Slot> Attach(Listener listener) {
    Prune();
    auto slot = std::make_shared<Slot>();
    slot->listener = std::move(listener);
    slots_.push_back(slot);
    return slot;
  }

  void Prune() const {
    std::erase_if(slots_, [](const std::shared_ptr<Slot>& slot) { return !slot->connected; });
  }

  mutable std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace engine
