/*
 * Runs the scene's frame and the life of its components and nodes. Components sit in one flat list
 * and pass through creation, a first-frame step, updates and destruction, with flags on each
 * component deciding which step it may take. Tick runs the phases in a fixed order. Destroy
 * requests made along the way only queue up, and the last phase serves them, so a requested node
 * stays valid for the rest of the frame.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/runtime/runtime.h"
#include "engine/time/frame_time.h"

namespace engine {

Scene* Scene::Current() { return Runtime::Current().scene; }
void Scene::SetCurrent(Scene* scene) { Runtime::Current().scene = scene; }

Scene::Scene() : root_(std::make_unique<Node>(this, "")) {
  root_->rect.sizeDelta = {kCanvasWidth, kCanvasHeight};
}

Scene::~Scene() {
  // Tear down children first so components see a whole tree in their destroy steps.
  while (root_->ChildCount() > 0) DestroyNow(root_->Child(root_->ChildCount() - 1));
  // The root has no parent to detach it, so its components are ended here and their memory goes
  // with root_.
  for (auto& component : root_->components_) DestroyComponent(component.get());
  if (Runtime::Current().scene == this) Runtime::Current().scene = nullptr;
}

Node* Scene::Find(std::string_view pathOrName) const {
  if (Node* byPath = root_->Find(pathOrName)) return byPath;
  // Text with a slash is only ever a path; the search by bare name is for single names.
  if (pathOrName.find('/') != std::string_view::npos) return nullptr;
  return root_->FindInDescendants(pathOrName);
}

void Scene::Register(Component* component) {
  // Listed even while a batch is open; the frame steps pass over it until created_ is set.
  components_.push_back(component);
  if (batchDepth_ > 0) {
    pendingCreate_.push_back(component);
    return;
  }
  component->created_ = true;
  component->OnCreate();
}

void Scene::EndBatch() {
  // Batches nest: at depth 2 this call only drops to 1, and the next one runs the creation steps.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  // Creation steps may add components themselves; those run at once (no batch is open now).
  std::vector<Component*> pending;
  pending.swap(pendingCreate_);
  for (Component* component : pending) {
    if (component->destroyed_ || component->created_) continue;
    component->created_ = true;
    component->OnCreate();
  }
}

void Scene::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  (phase == FramePhase::Input ? inputHooks_ : tweenHooks_).push_back(std::move(hook));
}

void Scene::AddDestroyListener(std::function<void(Node*)> listener) {
  destroyListeners_.Add(std::move(listener));
}

void Scene::Tick(float unscaledDelta) {
  Time::BeginFrame(unscaledDelta);
  for (auto& hook : inputHooks_) hook();
  RunFirstFrameSteps();
  RunUpdateSteps();
  RoutineScheduler::Main().Tick();
  for (auto& hook : tweenHooks_) hook();
  RunDeferredDestroys();
}

void Scene::RunFirstFrameSteps() {
  // Index loop: a first-frame step may create components, which wait for the next frame.
  const std::size_t count = components_.size();
  // The second bound covers a list that shrinks during the pass: with count 5 and two components
  // destroyed at once, the loop ends at 3.
  for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
    Component* component = components_[i];
    if (component->firstFrameDone_ || component->destroyed_ || component->destroyRequested_ || !component->created_ ||
        !component->enabled_) {
      continue;
    }
    // A hidden component keeps firstFrameDone_ false, so its first-frame step waits until it is
    // shown.
    if (!component->node_->IsShownInHierarchy()) continue;
    component->firstFrameDone_ = true;
    component->OnFirstFrame();
  }
}

void Scene::RunUpdateSteps() {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
    Component* component = components_[i];
    // firstFrameDone_ also implies that creation ran. A component can get its first-frame step and
    // its first update in the same Tick.
    if (!component->firstFrameDone_ || component->destroyed_ || component->destroyRequested_ || !component->enabled_) {
      continue;
    }
    if (!component->node_->IsShownInHierarchy()) continue;
    component->OnUpdate();
  }
}

void Scene::RequestDestroy(Node* node) { pendingDestroyNodes_.push_back(node); }

void Scene::RequestDestroy(Component* component) { pendingDestroyComponents_.push_back(component); }

void Scene::RunDeferredDestroys() {
  // Destroy steps may request more destroys; keep going until none are left.
  while (!pendingDestroyNodes_.empty() || !pendingDestroyComponents_.empty()) {
    std::vector<Component*> components;
    components.swap(pendingDestroyComponents_);
    for (Component* component : components) {
      Node* node = component->node_;
      if (component->destroyed_) continue;
      DestroyComponent(component);
      // The node owns the component, so this frees it; the pointer must not be used afterwards.
      std::erase_if(node->components_, [&](const auto& c) { return c.get() == component; });
      StructureChanged();
    }
    std::vector<Node*> nodes;
    // Taken after the component loop, so nodes requested by those destroy steps go in this same
    // round.
    nodes.swap(pendingDestroyNodes_);
    // A node whose ancestor is also going is freed with that ancestor.
    std::erase_if(nodes, [&](Node* node) {
      return std::any_of(nodes.begin(), nodes.end(),
                         [&](Node* other) { return other != node && other->IsAncestorOf(node); });
    });
    for (Node* node : nodes) DestroyNow(node);
  }
}

void Scene::DestroyComponent(Component* component) {
  if (component->destroyed_) return;
  // Set before OnDestroy runs, so a nested call for the same component returns at once.
  component->destroyed_ = true;
  RoutineScheduler::Main().StopAll(component);
  // A component still waiting in a batch never had OnCreate, so it gets no OnDestroy.
  if (component->created_) component->OnDestroy();
  std::erase(components_, component);
  std::erase(pendingCreate_, component);
  // Its node may be freed before the queued request is served.
  std::erase(pendingDestroyComponents_, component);
}

void Scene::DestroyImmediate(Node* node) {
  if (node && node != root_.get()) DestroyNow(node);
}

void Scene::DestroyNow(Node* node) {
  // Children first, deepest last-added first, then the node's own components.
  while (node->ChildCount() > 0) DestroyNow(node->Child(node->ChildCount() - 1));
  for (auto& component : node->components_) DestroyComponent(component.get());
  // Listeners get the node while it is still allocated, but already without children and with its
  // components' destroy steps done.
  destroyListeners_.Emit(node);
  // Drops a queued request for this node, which would otherwise point at freed memory.
  std::erase(pendingDestroyNodes_, node);
  if (Node* parent = node->parent_) parent->DetachChild(node);  // frees it
}

}  // namespace engine
