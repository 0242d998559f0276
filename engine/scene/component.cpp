/*
 * Ties a component to the main scheduler by passing its own address as owner, which is how stops
 * by name or in bulk find its routines.
 */
#include "engine/scene/component.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  return RoutineScheduler::Main().Start(std::move(routine), this, std::move(name));
}

void Component::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Main().Stop(handle); }

void Component::StopRoutine(std::string_view name) { RoutineScheduler::Main().Stop(this, name); }

void Component::StopAllRoutines() { RoutineScheduler::Main().StopAll(this); }

// Does nothing without a node or once a request was made, so the scene is asked once.
void Component::Destroy() {
  if (destroyed_ || destroyRequested_ || !node_) return;
  destroyRequested_ = true;
  node_->GetScene()->RequestDestroy(this);
}

}  // namespace engine
