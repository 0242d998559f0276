#pragma once
// The reward pop-up of the lucky draw: shows one reward's icon and amount and credits it on the
// claim, then refreshes the lucky-draw screen. Rewards requested in a row queue in the panel
// manager and are claimed one by one.
#include <map>
#include <memory>

#include "engine/render/sprite.h"
#include "engine/runtime/runtime_local.h"
#include "engine/ui/animation/curve.h"
#include "game/core/savers/ld_data.h"
#include "game/ui/ui_base.h"

namespace engine {
class Button;
class Image;
class TextLabel;
}  // namespace engine

namespace tavrin {

class LD_Pop : public UIBase {
 public:
  static inline engine::RuntimeInstance<LD_Pop> Instance;

  LD_Pop(engine::Curve scale, engine::Curve alpha) : scaleCurve(std::move(scale)), alphaCurve(std::move(alpha)) {}
  ~LD_Pop() override;

  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void ShowRewardPop();
  void OnClaim();

  LD_RewardType RewardType() const { return rewardType; }
  int RewardNum() const { return rewardNum; }

 protected:
  void OnCreate() override;

 private:
  engine::SpritePtr SpriteOf(LD_RewardType type);

  engine::Image* img_icon = nullptr;
  engine::TextLabel* text_num = nullptr;
  engine::TextLabel* text_claim = nullptr;
  engine::Button* btn_claim = nullptr;
  engine::Curve scaleCurve;
  engine::Curve alphaCurve;
  std::shared_ptr<engine::SpriteAtlas> PopAtlas;
  std::map<LD_RewardType, engine::SpritePtr> dic_type_sp;
  LD_RewardType rewardType = LD_RewardType::PhoneDebris;
  int rewardNum = 0;
  // Set by the claim: a second tap before the pop-up has left must not credit again.
  bool claimed = false;
};

}  // namespace tavrin
