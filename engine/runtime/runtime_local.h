#pragma once
// Per-session state for code the engine does not know (the game's managers, its settings): each
// runtime (engine/runtime/runtime.h) has its own value of every RuntimeLocal, made on first use in
// that runtime and destroyed with it, the last made first. It takes the place a function-local
// static would have for a whole process:
//
//   static engine::RuntimeLocal<std::map<std::string, int>> counts;   // one map per session
//   (*counts)["roll"]++;
#include <cstddef>
#include <memory>

namespace engine {

namespace detail {
std::size_t NextRuntimeLocalId();
// The current runtime's value in slot `id`, made by `make` when it has none yet.
void* RuntimeLocalValue(std::size_t id, std::shared_ptr<void> (*make)());
}  // namespace detail

template <typename T>
class RuntimeLocal {
 public:
  RuntimeLocal() : id_(detail::NextRuntimeLocalId()) {}
  RuntimeLocal(const RuntimeLocal&) = delete;
  RuntimeLocal& operator=(const RuntimeLocal&) = delete;

  T& Get() const {
    return *static_cast<T*>(detail::RuntimeLocalValue(id_, []() -> std::shared_ptr<void> { return std::make_shared<T>(); }));
  }
  T& operator*() const { return Get(); }
  T* operator->() const { return &Get(); }

 private:
  std::size_t id_;
};

// The one T of the current runtime, as a pointer: the managers' `Instance` members. The object sets
// it while it lives; it reads as the plain pointer it stands for.
template <typename T>
class RuntimeInstance {
 public:
  RuntimeInstance() = default;
  RuntimeInstance(const RuntimeInstance&) = delete;
  RuntimeInstance& operator=(const RuntimeInstance&) = delete;

  RuntimeInstance& operator=(T* instance) {
    *slot_ = instance;
    return *this;
  }
  operator T*() const { return *slot_; }
  T* operator->() const { return *slot_; }

 private:
  RuntimeLocal<T*> slot_;
};

}  // namespace engine
