#pragma once
// The listeners of a widget event (click, value change).
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;

  void Add(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
  }
  void RemoveAll() { listeners_.clear(); }
  std::size_t Count() const { return listeners_.size(); }

  // Runs a snapshot, so a listener that rebinds the widget's listeners (a panel replacing a
  // button's handler from inside it) changes the next call, not this one.
  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& listener : snapshot) listener(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine
