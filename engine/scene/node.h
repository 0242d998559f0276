#pragma once
// A scene node: a named rect in the 2D hierarchy that owns its children and its components. The
// rect follows the familiar anchor/pivot model: a node sits at anchoredPosition from its anchor
// point in the parent's rect, sized by sizeDelta (plus the anchor span when the anchors differ).
// Design units, y up; the scene root is the 1080 x 1920 canvas centred on the origin.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace engine {

struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
  Vec3 localScale{1, 1, 1};
  float rotation = 0;  // degrees, counter-clockwise
};

class Node {
 public:
  Node(Scene* scene, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  Scene* GetScene() const { return scene_; }

  // Hierarchy.
  Node* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  Node* Child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  Node* CreateChild(std::string name);
  // Moves this node under `parent`, last among its children; keeps the local rect.
  void SetParent(Node* parent);
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsLastSibling();
  // A direct child by name, or a path of names joined with "/" below this node.
  Node* Find(std::string_view path) const;
  // The first node named `name` in this subtree (depth first, this node excluded).
  Node* FindInDescendants(std::string_view name) const;
  // The names from the scene root down to this node, joined with "/".
  std::string Path() const;
  bool IsAncestorOf(const Node* node) const;

  // Shown flag: a hidden node hides its whole subtree; hidden nodes take no per-frame step.
  bool IsShown() const { return shown_; }
  // Cached until a shown flag changes or a node moves, as the scene's frame asks it per component.
  bool IsShownInHierarchy() const;
  void SetShown(bool shown);

  // Components.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->destroyed_) return typed;
    }
    return nullptr;
  }
  template <typename T>
  T* GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
      if (T* found = child->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    if (T* own = GetComponent<T>()) out.push_back(own);
    for (const auto& child : children_) child->GetComponentsInChildren(out);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Destroys this node and its subtree at the end of the frame.
  void Destroy();
  bool IsDestroyRequested() const { return destroyRequested_; }

  // Rect and transform.
  RectTransform rect;
  Vec2 Size() const;  // resolved size in local units
  Rect LocalRect() const;  // own rect in its local space, pivot at the origin
  Affine LocalToParent() const;
  // The same for a node with a parent, given the parent's resolved size or rect: a walk down the
  // tree passes them along instead of each node resolving its ancestors again.
  Vec2 SizeIn(Vec2 parentSize) const;
  Rect LocalRectIn(Vec2 parentSize) const;
  Affine LocalToParentIn(const Rect& parentRect) const;
  Affine LocalToWorld() const;
  // LocalToWorld with LocalRect beside it, both from one climb to the root.
  Affine LocalToWorld(Rect& localRect) const;
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 position);
  Vec3 LocalPosition() const { return {rect.anchoredPosition.x, rect.anchoredPosition.y, 0}; }
  void SetLocalPosition(Vec3 position) { rect.anchoredPosition = position.XY(); }
  Vec3 LocalScale() const { return rect.localScale; }
  void SetLocalScale(Vec3 scale) { rect.localScale = scale; }
  // The world-space corners' bounding box.
  Rect WorldBounds() const;

 private:
  Rect RectOfSize(Vec2 size) const;  // own rect of that size, pivot at the origin
  // LocalToWorld and Size in one climb to the root: asking each ancestor its LocalRect would climb
  // again from every one of them.
  Affine WorldAndSize(Vec2& size) const;
  friend class Scene;
  void Attach(std::unique_ptr<Component> component);
  std::unique_ptr<Node> DetachChild(Node* child);

  Scene* scene_;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool shown_ = true;
  mutable bool shownInHierarchy_ = true;
  mutable std::uint64_t shownSeenAt_ = 0;  // the scene's shown version shownInHierarchy_ was found at
  bool destroyRequested_ = false;
};

}  // namespace engine
