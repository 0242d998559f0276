#pragma once
// Binding a panel's template references by node name in its creation step. Every name that finds
// no node (or a node without the wanted component) is collected, and the panel reports them all
// in one error line, so a template fault names every missing control at once.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/node.h"

namespace tavrin {

class PanelBinding {
 public:
  PanelBinding(const engine::Node& root, std::string_view panelName) : root_(root), panelName_(panelName) {}
  PanelBinding(const PanelBinding&) = delete;
  PanelBinding& operator=(const PanelBinding&) = delete;
  // Logs "<panel> Error : template lacks a, b." when anything was missing.
  ~PanelBinding() {
    if (missing_.empty()) return;
    std::string names;
    for (const std::string& name : missing_) names += (names.empty() ? "" : ", ") + name;
    engine::Log::Error(panelName_ + " Error : template lacks " + names + ".");
  }

  engine::Node* Node(std::string_view name) {
    engine::Node* node = root_.FindInDescendants(name);
    if (!node) missing_.emplace_back(name);
    return node;
  }

  template <typename T>
  T* Get(std::string_view name) {
    engine::Node* node = root_.FindInDescendants(name);
    T* component = node ? node->GetComponent<T>() : nullptr;
    if (!component) missing_.emplace_back(name);
    return component;
  }

 private:
  const engine::Node& root_;
  std::string panelName_;
  std::vector<std::string> missing_;
};

}  // namespace tavrin
