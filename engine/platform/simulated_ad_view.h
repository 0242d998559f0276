#pragma once
// The full-screen test ad of the simulated network: built in code (the network ships without
// assets), as the last child of the scene root and kept there, so it is drawn above everything and
// takes every tap. It writes the player's taps into the shared session and shows the countdown.
#include <memory>
#include <string>

#include "engine/platform/simulated_ad_network.h"
#include "engine/scene/component.h"

namespace engine {

class Node;
class Scene;
class TextLabel;

class SimulatedAdView : public Component {
 public:
  void Bind(std::shared_ptr<SimulatedAdSession> session, TextLabel* countdown, Node* closeButton, Node* skipButton);

  void OnCloseClick();
  void OnSkipClick();
  void OnAdClick();

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Refresh();

  std::shared_ptr<SimulatedAdSession> session_;
  TextLabel* countdown_ = nullptr;
  Node* closeButton_ = nullptr;
  Node* skipButton_ = nullptr;
};

// Builds the ad's node tree under the scene root and returns its root node.
Node* CreateSimulatedAdView(Scene& scene, const std::string& name, std::shared_ptr<SimulatedAdSession> session);

}  // namespace engine
