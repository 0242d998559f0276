/*
 * Moves a small pool of icons from a start point to a target in one routine, reporting each
 * landing to the caller. FlyToTarget stores the request in members, RandomSpawnPos turns them into
 * icons and spread positions, and StartMove animates those frame by frame. list_allFly and
 * list_allFlyImage run in parallel, and only their first flyNum entries take part in a flight.
 * Icons are kept between flights and hidden by colour, while the canvas group shows the overlay
 * and blocks input. Init has to fetch the atlas before icons can get their sprites.
 */
#include "game/ui/pop_fly_reward.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/res/template.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"
#include "engine/time/random.h"
#include "game/core/tavrin_manager.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

constexpr engine::Color kOpaque{1, 1, 1, 1};
constexpr engine::Color kClear{1, 1, 1, 0};

// Does not clamp t, so callers limit it to 1 themselves to keep icons from overshooting.
engine::Vec3 Lerp(engine::Vec3 from, engine::Vec3 to, float t) { return from + (to - from) * t; }

}  // namespace

// The table is indexed by the enum's value, so its order must follow the enum. The strings also
// form the sprite names, as in "FlyReward_Gold", so a changed spelling asks the atlas for another
// sprite. A negative value becomes a huge index and takes the numeric branch.
std::string MenuFlyTargetName(MenuFlyTarget type) {
  static constexpr std::array<const char*, 10> kNames = {
      "Gold", "Cash", "Amazon", "ScratchTicket", "SSS", "Orange", "Cherry", "Watermalen", "Diamond", "WheelTicket"};
  const auto n = static_cast<std::size_t>(type);
  return n < kNames.size() ? kNames[n] : std::to_string(static_cast<int>(type));
}

void Pop_FlyReward::OnCreate() {
  // The overlay is a node of the game's scene under the manager, which is created first.
  if (TavrinManager::Instance && !TavrinManager::Instance->FlyReward()) {
    TavrinManager::Instance->SetFlyReward(this);
    onLoadingEnded_ = TavrinManager::Instance->Events().loadingEnded.Connect([this] { Init(); });
  }
  canvasGroup = GetNode()->GetComponent<engine::Group>();
  // Has to follow the group lookup, since SetShowing does nothing without a group.
  SetShowing(false);
  go_FlyOne = GetNode()->FindInDescendants("go_FlyOne");
  if (!go_FlyOne) {
    engine::Log::Error("Pop_FlyReward Error : template lacks go_FlyOne.");
  } else {
    list_allFly.push_back(go_FlyOne);
    // Pushed even when null, to keep both lists aligned by index.
    list_allFlyImage.push_back(go_FlyOne->GetComponent<engine::Image>());
    if (list_allFlyImage.back()) list_allFlyImage.back()->color = kClear;
  }
  // A tenth of the screen's width in the units the icons move in: the spread looks the same on
  // every pixel density.
  OffsetX_EachPart = engine::Scene::kCanvasWidth * 0.1f;
}

// Only the registered overlay clears the manager's pointer; a second one going away must not
// unregister the first.
void Pop_FlyReward::OnDestroy() {
  if (TavrinManager::Instance && TavrinManager::Instance->FlyReward() == this) {
    TavrinManager::Instance->SetFlyReward(nullptr);
  }
}

void Pop_FlyReward::Init() {
  if (UIManager::Instance) FlyRewardAtlas = UIManager::Instance->GetSpriteAtlas(SpriteAtlasType::FlyReward);
}

void Pop_FlyReward::SetShowing(bool showing) {
  if (!canvasGroup) return;
  canvasGroup->alpha = showing ? 1.0f : 0.0f;
  canvasGroup->blocksInput = showing;
}

// The members must be set before RandomSpawnPos, which reads StartPos, flyNum and flyType.
// Stopping the old routine also drops its callback, so icons still under way are never reported.
void Pop_FlyReward::FlyToTarget(engine::Vec3 startWorldPos, engine::Vec3 targetWorldPos, int num, MenuFlyTarget type,
                                ArrivalCallback callback) {
  flyType = type;
  StartPos = startWorldPos;
  TargetPos = targetWorldPos;
  flyNum = num;
  RandomSpawnPos();
  SetShowing(true);
  StopRoutine(cor_fly);
  cor_fly = StartRoutine(StartMove(flyType, std::move(callback)));
}

// Only found sprites are cached, so a request made before the atlas is there can succeed later.
engine::SpritePtr Pop_FlyReward::IconSprite(MenuFlyTarget type) {
  const int key = static_cast<int>(type);
  if (auto cached = dic_flytype_sp.find(key); cached != dic_flytype_sp.end()) return cached->second;
  engine::SpritePtr sprite =
      FlyRewardAtlas ? FlyRewardAtlas->GetSprite("FlyReward_" + MenuFlyTargetName(type)) : nullptr;
  if (!sprite) {
    engine::Log::Error("rewardsAtlas get sprite is null,type = " + MenuFlyTargetName(type));
    return nullptr;
  }
  dic_flytype_sp[key] = sprite;
  return sprite;
}

void Pop_FlyReward::RandomSpawnPos() {
  list_allEndPos.clear();
  flyNum = std::clamp(flyNum, 0, maxFlyNum);
  if (go_FlyOne && go_FlyOne->Parent()) {
    // The first icon is serialized once and serves as the pattern for every copy. The pool only
    // grows, up to maxFlyNum.
    const nlohmann::json copy = engine::Template::Serialize(*go_FlyOne);
    while (static_cast<int>(list_allFly.size()) < flyNum) {
      engine::Node* icon = engine::Template::InstantiateJson(copy, *go_FlyOne->Parent(), "go_FlyOne copy");
      if (!icon) break;
      list_allFly.push_back(icon);
      list_allFlyImage.push_back(icon->GetComponent<engine::Image>());
    }
  }
  // If copies could not be made, the flight shrinks to the icons that exist; with no go_FlyOne
  // that is zero.
  flyNum = std::min(flyNum, static_cast<int>(list_allFly.size()));

  // Odd counts: 0, +W, -W, +2W, ...; even counts: +W/2, -W/2, +3W/2, ...
  const float w = OffsetX_EachPart;
  std::vector<float> offsets;
  const float first = flyNum % 2 == 1 ? 0.0f : w * 0.5f;
  if (flyNum % 2 == 1) offsets.push_back(0);
  // Each pass adds a mirrored pair, so the list ends at exactly flyNum entries: 3 icons give 0, W,
  // -W and 4 give W/2, -W/2, 3W/2, -3W/2.
  for (int k = 0; static_cast<int>(offsets.size()) < flyNum; ++k) {
    offsets.push_back(first + w * (k + (flyNum % 2 == 1 ? 1 : 0)));
    offsets.push_back(-offsets.back());
  }

  const engine::SpritePtr sprite = flyNum > 0 ? IconSprite(flyType) : nullptr;
  for (int i = 0; i < flyNum; ++i) {
    // Each offset is drawn once and removed, so icons get their places in random order but no two
    // share one.
    const int pick = engine::Random::Range(0, static_cast<int>(offsets.size()));
    list_allEndPos.push_back(StartPos + engine::Vec3{offsets[pick], 0, 0});
    offsets.erase(offsets.begin() + pick);
    if (engine::Image* image = list_allFlyImage[i]) {
      image->color = kOpaque;
      image->sprite = sprite;
    }
  }
  // Hides icons left visible by a larger or cancelled flight.
  for (std::size_t i = flyNum; i < list_allFlyImage.size(); ++i) {
    if (list_allFlyImage[i]) list_allFlyImage[i]->color = kClear;
  }
}

engine::Routine Pop_FlyReward::StartMove(MenuFlyTarget _flyTarget, ArrivalCallback callback) {
  TavrinManager::Play_CaiDaiSound();
  float t = 0;
  const float height = 50;
  while (t <= 0.2f) {
    t += engine::Time::DeltaTime();
    // A parabola that is 0 at t = 0, 50 at 0.1 and 0 again at 0.2, just when 5 * t brings the
    // sideways move to its end.
    const float rise = height * (1 - 100 * (t - 0.1f) * (t - 0.1f));
    for (int i = 0; i < flyNum; ++i) {
      list_allFly[i]->SetWorldPosition(Lerp(StartPos, list_allEndPos[i], std::min(5 * t, 1.0f)) +
                                       engine::Vec3{0, rise, 0});
    }
    co_await engine::NextFrame{};
  }
  // The last frame usually passes 0.2, where rise is negative; this puts the icons exactly on
  // their spread positions.
  for (int i = 0; i < flyNum; ++i) list_allFly[i]->SetWorldPosition(list_allEndPos[i]);
  co_await engine::NextFrame{};

  while (t <= 0.3f) {
    t += engine::Time::DeltaTime();
    // Starts at 0 for t = 0.2, peaks at 20 for 0.25 and is back at 0 for 0.3.
    const float hop = 20 - 8000 * (t - 0.25f) * (t - 0.25f);
    for (int i = 0; i < flyNum; ++i) list_allFly[i]->SetWorldPosition(list_allEndPos[i] + engine::Vec3{0, hop, 0});
    co_await engine::NextFrame{};
  }
  co_await engine::WaitSeconds{0.5f * engine::Time::TimeScale()};

  float flight = 0;
  int firstWaiting = 0;
  while (firstWaiting < flyNum) {
    // One unit of flight is 0.2 seconds, the travel time of an icon. The 0.3 stagger below starts
    // each icon 0.06 seconds after the one before, so the last of 8 lands when flight reaches 3.1.
    flight += 5 * engine::Time::DeltaTime();
    for (int i = firstWaiting; i < flyNum; ++i) {
      const float progress = flight - 0.3f * i;
      // Progress falls as i rises, so icons land in order. After the increment the next i is the
      // first waiting one, which lets a long frame land several, each with its own callback.
      if (progress >= 1 && i == firstWaiting) {
        if (callback) callback(_flyTarget);
        if (list_allFlyImage[i]) list_allFlyImage[i]->color = kClear;
        TavrinManager::Play_FlyOver();
        ++firstWaiting;
        continue;
      }
      list_allFly[i]->SetWorldPosition(Lerp(list_allEndPos[i], TargetPos, std::clamp(progress, 0.0f, 1.0f)));
    }
    // No extra frame after the last landing, so the overlay gives input back at once.
    if (firstWaiting < flyNum) co_await engine::NextFrame{};
  }
  SetShowing(false);
}

}  // namespace tavrin
