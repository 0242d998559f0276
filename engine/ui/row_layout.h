#pragma once
// Lays the shown children of its node out as one row centred on the node, in child order, each as
// wide as its rect and `spacing` apart. A button's caption thus stays centred when the icon beside
// it is hidden, and moves over to make room when the icon shows. Children keep their own y.
#include "engine/scene/component.h"

namespace engine {

class RowLayout : public Component {
 public:
  float spacing = 0;

  void OnCreate() override { Arrange(); }
  void OnUpdate() override { Arrange(); }
  void Arrange();
};

}  // namespace engine
