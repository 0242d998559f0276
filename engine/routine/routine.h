#pragma once
// Frame routines: C++20 coroutines resumed by the frame loop. A routine yields with co_await on one
// of the waits below; starting one runs its first step at once, before Start returns, which callers
// rely on (a panel's enter routine has set its first state by the time the caller goes on).
//
//   Routine Blink(Node* n) {
//     while (true) { n->SetShown(!n->IsShown()); co_await WaitSeconds{0.5f}; }
//   }
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct RoutineState;

// A routine in flight, shared by the scheduler and whoever started it. Empty when nothing runs.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool IsRunning() const;
  explicit operator bool() const { return state_ != nullptr; }
  bool operator==(const RoutineHandle& other) const { return state_ == other.state_; }
  const std::shared_ptr<RoutineState>& State() const { return state_; }

  // co_await handle: wait until that routine has ended (at once if it already has).
  struct Awaiter;
  Awaiter operator co_await() const;

 private:
  std::shared_ptr<RoutineState> state_;
};

class Routine {
 public:
  struct promise_type {
    std::function<bool()> resumeWhen;  // empty: resume at the next tick
    RoutineState* state = nullptr;     // set by the scheduler when the routine starts
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine frame to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_{};
};

// Shared between the scheduler and the handles.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
  Routine::Handle frame{};
  // Routines that co_await this one; they resume as soon as it ends, in the same frame, so a chain
  // of routines that wait for each other costs no frame per link.
  std::vector<std::weak_ptr<RoutineState>> waiters;
  const void* owner = nullptr;
  std::string name;
  bool finished = false;
  bool stopRequested = false;
  bool executing = false;
  std::int64_t lastTickResumed = -1;
};

// Waits. Each resumes the routine at the first tick on which it holds.
struct WaitSeconds {  // scaled seconds
  float seconds;
};
struct WaitRealSeconds {  // unscaled seconds
  float seconds;
};
struct NextFrame {};
struct NextFixedStep {};

namespace detail {
struct ConditionAwaiter {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) { handle.promise().resumeWhen = std::move(condition); }
  void await_resume() const noexcept {}
};
}  // namespace detail

detail::ConditionAwaiter operator co_await(WaitSeconds wait);
detail::ConditionAwaiter operator co_await(WaitRealSeconds wait);
detail::ConditionAwaiter operator co_await(NextFrame);
detail::ConditionAwaiter operator co_await(NextFixedStep);
// co_await WaitUntil([&] { return done; }). A function rather than an aggregate on purpose: GCC 12
// copies a braced temporary in a co_await expression bitwise and destroys both copies, which
// frees an owning capture twice.
detail::ConditionAwaiter WaitUntil(std::function<bool()> condition);

struct RoutineHandle::Awaiter {
  std::shared_ptr<RoutineState> awaited;
  bool await_ready() const noexcept { return !awaited || awaited->finished; }
  void await_suspend(Routine::Handle handle) {
    handle.promise().resumeWhen = [awaited = awaited] { return awaited->finished; };
    if (RoutineState* waiter = handle.promise().state) awaited->waiters.push_back(waiter->weak_from_this());
  }
  void await_resume() const noexcept {}
};

// Runs every routine of the process, in the order started. One tick per frame resumes each routine
// whose wait holds, at most once.
class RoutineScheduler {
 public:
  static RoutineScheduler& Main();

  RoutineHandle Start(Routine routine, const void* owner = nullptr, std::string name = {});
  void Stop(const RoutineHandle& handle);
  // Stops every routine of `owner` started under `name`.
  void Stop(const void* owner, std::string_view name);
  void StopAll(const void* owner);
  void Tick();
  // Ends every routine (tests, shut-down).
  void Clear();
  std::size_t RunningCount() const;

 private:
  void Resume(RoutineState& state);
  void Finish(RoutineState& state);
  void WakeWaiters(RoutineState& state);
  void Sweep();

  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::int64_t tick_ = 0;
  int depth_ = 0;  // > 0 while a tick is resuming routines
};

}  // namespace engine
