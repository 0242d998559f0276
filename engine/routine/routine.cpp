/*
 * Drives coroutines from the frame loop. Start takes the frame out of a Routine, lists it and runs
 * its first step; Tick then resumes the listed routines whose condition holds. A co_await leaves
 * that condition in the promise as resumeWhen, and Resume, where frames are entered, ends a
 * routine that is done and wakes those waiting for it. Ended entries stay in routines_ until
 * Sweep, which erases nothing while a routine is being resumed, so the index loops keep their
 * places.
 */
#include "engine/routine/routine.h"

#include "engine/runtime/runtime.h"

#include <exception>

#include "engine/platform/log.h"
#include "engine/time/frame_time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    // Rethrows the exception in flight to reach its message. The coroutine then goes on to its
    // final suspend, so a failed routine counts as completed and its waiters still resume.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine Error : ") + e.what());
  } catch (...) {
    Log::Error("Routine Error : unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool RoutineHandle::IsRunning() const { return state_ && !state_->finished; }

RoutineHandle::Awaiter RoutineHandle::operator co_await() const { return Awaiter{state_}; }

detail::ConditionAwaiter operator co_await(WaitSeconds wait) {
  // Fixed when the wait begins: 0.5 s awaited at 10.0 holds from 10.5 on. A wait of zero still
  // suspends until a tick tests it.
  const double until = Time::Seconds() + wait.seconds;
  return {[until] { return Time::Seconds() >= until; }};
}

detail::ConditionAwaiter operator co_await(WaitRealSeconds wait) {
  const double until = Time::RealtimeSinceStartup() + wait.seconds;
  return {[until] { return Time::RealtimeSinceStartup() >= until; }};
}

detail::ConditionAwaiter operator co_await(NextFrame) {
  const std::int64_t frame = Time::FrameCount();
  return {[frame] { return Time::FrameCount() > frame; }};
}

detail::ConditionAwaiter operator co_await(NextFixedStep) {
  const std::int64_t step = Time::FixedStepCount();
  return {[step] { return Time::FixedStepCount() > step; }};
}

detail::ConditionAwaiter WaitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

RoutineScheduler& RoutineScheduler::Main() { return Runtime::Current().scheduler; }

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, std::string name) {
  auto state = std::make_shared<RoutineState>();
  state->frame = routine.Release();
  state->owner = owner;
  state->name = std::move(name);
  if (!state->frame) {
    state->finished = true;
    return RoutineHandle(state);
  }
  state->frame.promise().state = state.get();
  // Listed before the first step, so that a StopAll made by that step finds it.
  routines_.push_back(state);
  // The first step runs now; the tick that is under way (if any) will not resume it again.
  state->lastTickResumed = tick_;
  Resume(*state);
  return RoutineHandle(state);
}

void RoutineScheduler::Resume(RoutineState& state) {
  state.executing = true;
  ++depth_;
  state.frame.resume();
  --depth_;
  state.executing = false;
  // Read before Finish, which destroys the frame that done() looks at. A stopped routine does not
  // wake its waiters here; they go on when Tick next tests their condition and sees finished.
  const bool completed = state.frame.done() && !state.stopRequested;
  if (state.frame.done() || state.stopRequested) Finish(state);
  if (completed) WakeWaiters(state);
}

void RoutineScheduler::WakeWaiters(RoutineState& state) {
  std::vector<std::weak_ptr<RoutineState>> waiters;
  waiters.swap(state.waiters);
  for (const auto& weak : waiters) {
    const std::shared_ptr<RoutineState> waiter = weak.lock();
    if (!waiter || waiter->finished || waiter->executing || !waiter->frame) continue;
    auto& promise = waiter->frame.promise();
    if (promise.resumeWhen && !promise.resumeWhen()) continue;
    promise.resumeWhen = nullptr;
    // Keeps the tick under way from resuming the waiter again when it reaches its entry.
    waiter->lastTickResumed = tick_;
    Resume(*waiter);
  }
}

void RoutineScheduler::Finish(RoutineState& state) {
  if (state.finished) return;
  // Set before destroy(), so a destructor in the frame that stops this routine again returns at
  // the check above.
  state.finished = true;
  if (state.executing) return;  // the frame is on the stack; it is destroyed when it suspends
  if (state.frame) {
    state.frame.destroy();
    state.frame = {};
  }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (!handle) return;
  RoutineState& state = *handle.State();
  state.stopRequested = true;
  Finish(state);
}

void RoutineScheduler::Stop(const void* owner, std::string_view name) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineState& state = *routines_[i];
    if (state.owner == owner && state.name == name) {
      state.stopRequested = true;
      Finish(state);
    }
  }
}

void RoutineScheduler::StopAll(const void* owner) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineState& state = *routines_[i];
    if (state.owner == owner) {
      state.stopRequested = true;
      Finish(state);
    }
  }
}

void RoutineScheduler::Tick() {
  ++tick_;
  // Routines started during the tick are appended; their first step already ran.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    // A copy of the pointer, because a routine started during Resume may reallocate routines_.
    std::shared_ptr<RoutineState> state = routines_[i];
    if (state->finished || state->executing || state->lastTickResumed == tick_) continue;
    auto& promise = state->frame.promise();
    if (promise.resumeWhen && !promise.resumeWhen()) continue;
    // Cleared before resuming, since the next co_await stores its new condition during Resume.
    promise.resumeWhen = nullptr;
    state->lastTickResumed = tick_;
    Resume(*state);
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  if (depth_ > 0) return;
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& state) {
    if (!state->finished) return false;
    // A routine stopped during its own step still has its frame, as Finish returned early; it goes
    // here.
    if (state->frame) {
      state->frame.destroy();
      state->frame = {};
    }
    return true;
  });
}

void RoutineScheduler::Clear() {
  for (auto& state : routines_) {
    state->stopRequested = true;
    Finish(*state);
  }
  Sweep();
}

std::size_t RoutineScheduler::RunningCount() const {
  std::size_t count = 0;
  for (const auto& state : routines_) count += state->finished ? 0 : 1;
  return count;
}

}  // namespace engine
