#pragma once
// The overlay that flies reward icons from where a reward was shown into the menu bar: the icons
// burst out sideways, hop once, rest, then fly one after another to the target, each arrival with
// a sound and one run of the caller's callback. One fly at a time: a new request cancels the
// running one, whose remaining icons never arrive. While icons are out the overlay takes every tap.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/math.h"
#include "engine/scene/signal.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "game/core/reward_types.h"

namespace tavrin {

class Pop_FlyReward : public engine::Component {
 public:
  using ArrivalCallback = std::function<void(MenuFlyTarget)>;
  static constexpr int maxFlyNum = 8;

  void Init();
  // Flies min(num, 8) icons (none for num <= 0) between two world positions.
  void FlyToTarget(engine::Vec3 startWorldPos, engine::Vec3 targetWorldPos, int num, MenuFlyTarget flyType,
                   ArrivalCallback callback);

  // For tests and the automation dump.
  bool IsFlying() const { return cor_fly.IsRunning(); }
  int FlyNum() const { return flyNum; }
  float OffsetX() const { return OffsetX_EachPart; }
  const std::vector<engine::Node*>& Icons() const { return list_allFly; }
  const std::vector<engine::Vec3>& SpreadPositions() const { return list_allEndPos; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void RandomSpawnPos();
  engine::SpritePtr IconSprite(MenuFlyTarget type);
  engine::Routine StartMove(MenuFlyTarget _flyTarget, ArrivalCallback callback);
  void SetShowing(bool showing);

  engine::Group* canvasGroup = nullptr;
  engine::Node* go_FlyOne = nullptr;
  std::vector<engine::Node*> list_allFly;
  std::vector<engine::Image*> list_allFlyImage;
  std::vector<engine::Vec3> list_allEndPos;
  float OffsetX_EachPart = 0;
  std::shared_ptr<engine::SpriteAtlas> FlyRewardAtlas;
  MenuFlyTarget flyType = MenuFlyTarget::Gold;
  engine::Vec3 StartPos{};
  engine::Vec3 TargetPos{};
  int flyNum = 0;
  engine::RoutineHandle cor_fly;
  std::map<int, engine::SpritePtr> dic_flytype_sp;
  // The overlay the manager knows readies itself when loading ends.
  engine::Connection onLoadingEnded_;
};

// "Gold" for MenuFlyTarget::Gold; the number for a value outside the enumeration.
std::string MenuFlyTargetName(MenuFlyTarget type);

}  // namespace tavrin
