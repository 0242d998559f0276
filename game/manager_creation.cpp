// TavrinManager's creation step. It sits at the top of game/, beside the component registry,
// because it is where the rooms meet: it brings up the panel manager, the audio and the texts that
// the state in core/ never names.
#include <utility>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"
#include "engine/ui/animation/particle_effect.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/wheel_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/services/audio_manager.h"
#include "game/services/localizations.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

void TavrinManager::OnCreate() {
  Instance = this;
  engine::Time::SetTargetFrameRate(60);
  engine::Node* node = GetNode();
  node->AddComponent<UIManager>()->Init(node->Child(0), node->Child(1), node->Child(2));
  node->AddComponent<AudioManager>()->Init(node->Find("AudioRoot"));
  // The celebration effects are nodes of the scene; bound by name like a template reference.
  if (engine::Scene* scene = node->GetScene()) {
    for (auto [name, effect] : {std::pair{"ps_effectL", &ps_effectL}, std::pair{"ps_effectR", &ps_effectR}}) {
      if (engine::Node* found = scene->Find(name)) *effect = found->GetComponent<engine::ParticleEffect>();
    }
  }
  ReadGameConfigs();
  InitReporter();
  QueueGuide(GuideType::Null);
  hasGift = DiceSaver::DiceHasGift();
  onWheelRefill_ = WheelSaver::Refilled().Connect(
      [this](std::int32_t before, std::int32_t after) {
        events_.balanceChanged.Emit(BalanceChange{Balance::WheelTickets, after - before, after});
      });
}

void TavrinManager::ReadGameConfigs() {
  Game_Config = LoadTavrinConfig();
  Localizations::Agent().Init();
}

}  // namespace tavrin
