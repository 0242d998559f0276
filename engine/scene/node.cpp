/*
 * Keeps the node tree and works out where each node lies. A parent owns its children through
 * unique_ptr, in sibling order; parent_ is a plain pointer. Layout is computed on demand: a size
 * or transform query climbs to the root, whose size is its sizeDelta, and applies anchors, pivot,
 * rotation and scale on the way back. Whether a node is shown is cached instead, against a version
 * number kept by the scene. Destroy only marks the node and tells the scene, and the lookups by
 * name skip marked nodes.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/scene/scene.h"

namespace engine {

Node::Node(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

Node::~Node() = default;

Node* Node::CreateChild(std::string name) {
  auto child = std::make_unique<Node>(scene_, std::move(name));
  child->parent_ = this;
  children_.push_back(std::move(child));
  scene_->StructureChanged();
  return children_.back().get();
}

void Node::SetName(std::string name) {
  name_ = std::move(name);
  scene_->StructureChanged();
}

std::unique_ptr<Node> Node::DetachChild(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  scene_->StructureChanged();
  return owned;
}

void Node::SetParent(Node* parent) {
  // A root stays where it is, and IsAncestorOf, which counts a node as its own ancestor, keeps a
  // node from being put under itself or its descendants. rect is left alone, so a node that
  // changes parent may move in the world.
  if (parent == nullptr || parent == parent_ || IsAncestorOf(parent) || parent_ == nullptr) {
    if (parent == parent_ && parent) SetAsLastSibling();
    return;
  }
  std::unique_ptr<Node> self = parent_->DetachChild(this);
  self->parent_ = parent;
  parent->children_.push_back(std::move(self));
}

std::size_t Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
  return static_cast<std::size_t>(it - siblings.begin());
}

void Node::SetSiblingIndex(std::size_t index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const std::size_t from = SiblingIndex();
  index = std::min(index, siblings.size() - 1);
  if (from == index) return;
  std::unique_ptr<Node> self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  // index is the final place, so it needs no correction after the erase: A at 0 of A B C D sent to
  // 2 gives B C A D.
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->children_.size() - 1);
}

// Takes the first match at each level and never goes back: with two children named a, of which
// only the second holds b, the path a/b gives null. An empty path gives null too.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty() && current) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->name_ == part && !child->destroyRequested_) {
        next = child.get();
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(current == this ? nullptr : current);
}

Node* Node::FindInDescendants(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->destroyRequested_) continue;
    if (child->name_ == name) return child.get();
    if (Node* found = child->FindInDescendants(name)) return found;
  }
  return nullptr;
}

std::string Node::Path() const {
  if (!parent_) return {};
  const std::string above = parent_->Path();
  return above.empty() ? name_ : above + "/" + name_;
}

bool Node::IsAncestorOf(const Node* node) const {
  for (const Node* n = node; n; n = n->parent_) {
    if (n == this) return true;
  }
  return false;
}

bool Node::IsShownInHierarchy() const {
  const std::uint64_t version = scene_->ShownVersion();
  // A matching stamp means the cached answer is current, so asking many siblings walks their
  // shared ancestors once per version.
  if (shownSeenAt_ != version) {
    shownInHierarchy_ = shown_ && (!parent_ || parent_->IsShownInHierarchy());
    shownSeenAt_ = version;
  }
  return shownInHierarchy_;
}

void Node::SetShown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  scene_->ShownChanged();
}

void Node::Attach(std::unique_ptr<Component> component) {
  component->node_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  scene_->StructureChanged();
  scene_->Register(raw);
}

void Node::Destroy() {
  if (destroyRequested_) return;
  destroyRequested_ = true;
  scene_->RequestDestroy(this);
}

Vec2 Node::Size() const { return parent_ ? SizeIn(parent_->Size()) : rect.sizeDelta; }

Vec2 Node::SizeIn(Vec2 parentSize) const {
  // Anchors that lie apart stretch with the parent: 0 to 1 in a width of 800 with a sizeDelta of
  // -40 gives 760. Equal anchors give sizeDelta itself.
  return {(rect.anchorMax.x - rect.anchorMin.x) * parentSize.x + rect.sizeDelta.x,
          (rect.anchorMax.y - rect.anchorMin.y) * parentSize.y + rect.sizeDelta.y};
}

// Local space has its origin at the pivot: a 100 by 40 node with pivot 0.5, 0.5 starts at -50,
// -20.
Rect Node::RectOfSize(Vec2 size) const { return {-rect.pivot.x * size.x, -rect.pivot.y * size.y, size.x, size.y}; }

Rect Node::LocalRect() const { return RectOfSize(Size()); }

Rect Node::LocalRectIn(Vec2 parentSize) const { return RectOfSize(SizeIn(parentSize)); }

Affine Node::LocalToParent() const {
  if (!parent_) {
    return Affine::Translate(rect.anchoredPosition.x, rect.anchoredPosition.y) * Affine::RotateDegrees(rect.rotation) *
           Affine::Scale(rect.localScale.x, rect.localScale.y);
  }
  return LocalToParentIn(parent_->LocalRect());
}

Affine Node::LocalToParentIn(const Rect& p) const {
  // The pivot sits between the two anchor points at `pivot`, moved by anchoredPosition.
  const Vec2 anchorLow{p.x + rect.anchorMin.x * p.width, p.y + rect.anchorMin.y * p.height};
  const Vec2 anchorHigh{p.x + rect.anchorMax.x * p.width, p.y + rect.anchorMax.y * p.height};
  // For a parent rect from x -400, 800 wide, and anchors 0.25 and 0.75, the anchor points are -200
  // and 200; pivot 0.5 gives 0, and an anchoredPosition of 30 moves that to 30.
  const Vec2 pivotInParent = Vec2{anchorLow.x + (anchorHigh.x - anchorLow.x) * rect.pivot.x,
                                  anchorLow.y + (anchorHigh.y - anchorLow.y) * rect.pivot.y} +
                             rect.anchoredPosition;
  return Affine::Translate(pivotInParent.x, pivotInParent.y) * Affine::RotateDegrees(rect.rotation) *
         Affine::Scale(rect.localScale.x, rect.localScale.y);
}

// Carries the size along with the transform in one climb; calling LocalToParent at each level
// would climb to the root again for the parent's size.
Affine Node::WorldAndSize(Vec2& size) const {
  if (!parent_) {
    size = rect.sizeDelta;
    return LocalToParent();
  }
  Vec2 parentSize;
  const Affine parentWorld = parent_->WorldAndSize(parentSize);
  size = SizeIn(parentSize);
  return parentWorld * LocalToParentIn(parent_->RectOfSize(parentSize));
}

Affine Node::LocalToWorld() const {
  Vec2 size;
  return WorldAndSize(size);
}

Affine Node::LocalToWorld(Rect& localRect) const {
  Vec2 size;
  const Affine world = WorldAndSize(size);
  localRect = RectOfSize(size);
  return world;
}

Vec3 Node::WorldPosition() const {
  const Vec2 p = LocalToWorld().Apply({0, 0});
  return {p.x, p.y, 0};
}

void Node::SetWorldPosition(Vec3 position) {
  if (!parent_) {
    rect.anchoredPosition = position.XY();
    return;
  }
  // Solve for anchoredPosition: the parent's inverse maps the world point into the parent's space.
  const Vec2 inParent = parent_->LocalToWorld().Inverse().Apply(position.XY());
  const Vec2 current = LocalToParent().Apply({0, 0});
  // anchoredPosition is a plain offset in the parent's space, so the difference can be added: 10,
  // with the pivot at 30 and the target at 100, becomes 80.
  rect.anchoredPosition = rect.anchoredPosition + (inParent - current);
}

Rect Node::WorldBounds() const {
  Rect local;
  const Affine world = LocalToWorld(local);
  return TransformedBounds(world, local);
}

}  // namespace engine
