#pragma once
// The scene: the node tree and the frame that runs it. One frame is
//   input -> first-frame steps -> per-frame steps -> routines -> tweens -> deferred destroys
// and the caller renders after Tick. Input and tweens plug in as phase hooks so the scene knows
// neither.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/signal.h"

namespace engine {

enum class FramePhase { Input, Tweens };

class Scene {
 public:
  static constexpr float kCanvasWidth = 1080.0f;
  static constexpr float kCanvasHeight = 1920.0f;

  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The canvas: an invisible root whose rect is the design canvas.
  Node& Root() { return *root_; }
  const Node& Root() const { return *root_; }
  // A node by path from the root, or the first node of that name anywhere.
  Node* Find(std::string_view pathOrName) const;

  // Runs one frame that lasted `unscaledDelta` real seconds.
  void Tick(float unscaledDelta);

  // While a batch is open, creation steps wait; EndBatch runs them in the order added. Template
  // instantiation opens one so that every creation step sees the whole template.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

  void AddPhaseHook(FramePhase phase, std::function<void()> hook);
  // Called for each node just before it is freed (tweens drop their targets with it).
  void AddDestroyListener(std::function<void(Node*)> listener);

  // Frame phases, public so a test can drive them one at a time.
  void RunFirstFrameSteps();
  void RunUpdateSteps();
  void RunDeferredDestroys();
  // Frees `node` and its subtree now instead of at the end of the frame, without destroy steps for
  // components whose creation step has not run: undoes a half-built template.
  void DestroyImmediate(Node* node);

  // Counters for answers worth caching about the tree. The shown version moves when a node's shown
  // flag changes or a node moves; the structure version when a node is made, moves, is renamed,
  // gains or loses a component, or is freed. An answer computed at a version holds while that
  // version stays.
  std::uint64_t ShownVersion() const { return shownVersion_; }
  std::uint64_t StructureVersion() const { return structureVersion_; }

  // The scene the session on this thread runs in (its runtime's; set by the session, tests set their own).
  static Scene* Current();
  static void SetCurrent(Scene* scene);

 private:
  friend class Node;
  friend class Component;
  void Register(Component* component);
  void RequestDestroy(Node* node);
  void RequestDestroy(Component* component);
  void DestroyNow(Node* node);
  void DestroyComponent(Component* component);
  void ShownChanged() { ++shownVersion_; }
  void StructureChanged() {
    ++structureVersion_;
    ++shownVersion_;
  }

  std::uint64_t shownVersion_ = 1;
  std::uint64_t structureVersion_ = 1;
  std::unique_ptr<Node> root_;
  std::vector<Component*> components_;      // every live component, in creation order
  std::vector<Component*> pendingCreate_;   // waiting for the open batch to close
  std::vector<Node*> pendingDestroyNodes_;
  std::vector<Component*> pendingDestroyComponents_;
  std::vector<std::function<void()>> inputHooks_;
  std::vector<std::function<void()>> tweenHooks_;
  Signal<Node*> destroyListeners_;
  int batchDepth_ = 0;
};

}  // namespace engine
