#include "engine/platform/log.h"
#include "game/core/setting.h"
#include "game/core/tavrin_manager.h"
#include "game/services/ads_manager.h"

namespace tavrin {

namespace {

// Without the ads node (a scene built without it) the player is never left without the reward or
// the continuation: the request is treated as if no ad were ready.
bool RunWithoutAds(const std::function<void()>& callback, const char* operation) {
  engine::Log::Error(std::string(operation) + " Error : AdsManager is missing; the callback runs without an ad.");
  if (callback) callback();
  return false;
}

}  // namespace

bool TavrinManager::ShowRV(std::function<void()> callback, int clickTime, const std::string& des) {
  if (!Setting::setting().ad_open) {
    if (callback) callback();
    return true;
  }
  if (!AdsManager::_instance) return RunWithoutAds(callback, "ShowRV");
  return AdsManager::_instance->ShowRewardVideo(std::move(callback), clickTime, des);
}

void TavrinManager::ShowIV(std::function<void()> callback, const std::string& des) {
  if (!Setting::setting().ad_open) {
    if (callback) callback();
    return;
  }
  if (!AdsManager::_instance) {
    RunWithoutAds(callback, "ShowIV");
    return;
  }
  AdsManager::_instance->ShowInterstialAd(std::move(callback), des);
}

}  // namespace tavrin
