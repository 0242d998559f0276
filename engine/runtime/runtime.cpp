#include "engine/runtime/runtime.h"

#include <atomic>

#include "engine/runtime/runtime_local.h"

#include "engine/platform/ad_network.h"
#include "engine/platform/attribution_sdk.h"
#include "engine/platform/device.h"
#include "engine/platform/http_client.h"
#include "engine/time/wall_clock.h"

namespace engine {

namespace {
thread_local Runtime* t_bound = nullptr;
}  // namespace

Runtime::Runtime() : random(std::random_device{}()) {}

Runtime::~Runtime() {
  // What ends now (routines, the game's managers, the services) still logs and reads the clock of
  // this runtime, whichever thread lets it go.
  Scope bound(*this);
  scheduler.Clear();
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) locals_[*it].reset();
  audio.reset();
  ads.reset();
  attribution.reset();
  http.reset();
  device.reset();
  logSinks.clear();
}

Runtime& Runtime::Current() {
  if (t_bound) return *t_bound;
  thread_local Runtime own;
  return own;
}

Runtime::Scope::Scope(Runtime& runtime) : previous_(t_bound) { t_bound = &runtime; }

Runtime::Scope::~Scope() { t_bound = previous_; }

void* Runtime::Local(std::size_t id, std::shared_ptr<void> (*make)()) {
  if (id >= locals_.size() || !locals_[id]) {
    // Made before it is put in place: a constructor may itself ask for another slot.
    std::shared_ptr<void> made = make();
    if (id >= locals_.size()) locals_.resize(id + 1);
    locals_[id] = std::move(made);
    made_.push_back(id);
  }
  return locals_[id].get();
}

namespace detail {

std::size_t NextRuntimeLocalId() {
  // Slot numbers are handed out to RuntimeLocal objects (statics) as the program starts.
  static std::atomic<std::size_t> next{0};
  return next++;
}

void* RuntimeLocalValue(std::size_t id, std::shared_ptr<void> (*make)()) { return Runtime::Current().Local(id, make); }

}  // namespace detail

}  // namespace engine
