#pragma once
// The base of every screen: the lifecycle the panel manager drives, the panel's group, its payload,
// and the two standard pop-up transitions.
#include <any>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/group.h"

namespace tavrin {

class UIBase : public engine::Component {
 public:
  virtual engine::Routine OnEnter() = 0;
  virtual void OnPause() = 0;
  virtual void OnResume() = 0;
  virtual engine::Routine OnExit() = 0;

  const std::any& Data() const { return data; }
  // True while the panel plays out something it was granted (a spin) that it ends by itself; a
  // close asked from outside leaves it alone meanwhile.
  virtual bool IsBusy() const { return false; }

 protected:
  // Derived panels that override this call it first, so canvasGroup is set before anything else.
  void OnCreate() override;

  // Grows the node (the panel's second child when none is given) from 80 % to full size while the
  // group fades in; the pop-up blocks input below from the first frame and takes taps only at the end.
  engine::Routine PopFadeIn(engine::Node* destTransfrom);
  engine::Routine PopFadeOut(engine::Node* destTransfrom);

  engine::Group* canvasGroup = nullptr;
  std::any data;

 private:
  friend class UIManager;
  engine::Node* FadeTarget(engine::Node* destTransfrom) const;
  unsigned showSerial = 0;  // which showing this is, given by the panel manager when it is pushed
};

}  // namespace tavrin
