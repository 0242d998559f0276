/*
 * Turns game moments into tracking events: the Send methods pick a token from the settings, and
 * the play and ad events add the balances as they stand at the call, so a change meant to show in
 * an event must be stored before it is sent. They all end in TrackEvent, which serves both the
 * attribution SDK and the log. Set_Save_isPackB also stores its flag and signals listeners.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/attribution_sdk.h"
#include "engine/platform/log.h"
#include "engine/platform/url.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "game/core/savers/slots_saver.h"
#include "game/core/savers/wheel_saver.h"
#include "game/core/setting.h"
#include "game/core/tavrin_manager.h"
#include "game/core/track_event.h"

namespace tavrin {

// Every event is written to the log (token and parameters in query form) and handed to the
// attribution SDK, which keeps and delivers it.
void TrackEvent(const std::string& token, const EventParams& params) {
  engine::AttributionEvent event(token);
  for (const auto& [key, value] : params) event.AddCallbackParameter(key, value);
  std::string line = "TrackEvent " + token;
  // A space precedes the first pair and "&" the later ones: token "abc" with id 7 and type 1 logs
  // "TrackEvent abc id=7&type=1". The encoding is for the log line; the SDK gets the plain texts.
  char separator = ' ';
  for (const auto& [key, value] : params) {
    line += separator;
    line += engine::UrlEncode(key) + "=" + engine::UrlEncode(value);
    separator = '&';
  }
  engine::AttributionSdk::Current().TrackEvent(event);
  engine::Log::Info(line);
}

namespace {

// The balances every play event carries, read now; `type` goes between "id" and the token counts.
EventParams BalanceParams(std::string id, std::optional<std::string> type = std::nullopt) {
  EventParams params{
      {"value", std::to_string(RewardSaver::Cash())},
      {"new_value", std::to_string(RewardSaver::Gold())},
      {"stage_id", std::to_string(SDKSaver::TotalPlayTimes())},
      {"id", std::move(id)},
  };
  // Without a type the parameter is left out, not sent empty.
  if (type) params.emplace_back("type", std::move(*type));
  params.emplace_back("other_int1", std::to_string(RewardSaver::Diamond()));
  params.emplace_back("other_int2", std::to_string(RewardSaver::SpecialToken_777()));
  params.emplace_back("other_str1", std::to_string(RewardSaver::Amazon()));
  params.emplace_back("other_str2", std::to_string(RewardSaver::SpecialToken_Fruits()));
  return params;
}

const AttributionTokens& Tokens() { return Setting::setting().attributionTokens; }

}  // namespace

void TavrinManager::Set_Save_isPackB() {
  // Whichever trigger comes first switches; the others find it done.
  if (SDKSaver::PackB()) return;
  // Stored before the event and the signal go out, so a listener that calls back in here returns
  // at the test above.
  ledger_.Set(Flag::PackB, true);
  SendPackBEvent();
  engine::Log::Info("setpackageB");
  events_.packageBStarted.Emit();
}

void TavrinManager::SendPackBEvent() { TrackEvent(Tokens().TOKEN_packb, {}); }

void TavrinManager::SendGameStartEvent() { TrackEvent(Tokens().TOKEN_open, {}); }

void TavrinManager::SendPlayAdEvent(bool hasAd, bool isRewardAd, const std::string& adByWay) {
  // The "id" slot carries the ad's `adByWay` instead of a play count.
  TrackEvent(hasAd ? Tokens().TOKEN_ad : Tokens().TOKEN_noads, BalanceParams(adByWay, isRewardAd ? "1" : "0"));
}

void TavrinManager::SendDiceEvent() {
  TrackEvent(Tokens().TOKEN_stage_end, BalanceParams(std::to_string(DiceSaver::DiceTotalPlayTimes())));
}

void TavrinManager::SendWheelEvent() {
  TrackEvent(Tokens().TOKEN_wheel, BalanceParams(std::to_string(WheelSaver::WheelTotalPlayTimes())));
}

void TavrinManager::SendSlotsEvent() {
  // Slots take no ticket; this count is raised by Ledger::CountSlotsSpin, while the other games'
  // counts rise when their tickets or energy are spent.
  TrackEvent(Tokens().TOKEN_slots, BalanceParams(std::to_string(SlotsSaver::SlotsTotalPlayTimes())));
}

void TavrinManager::SendScratchEvent() {
  TrackEvent(Tokens().TOKEN_ggl, BalanceParams(std::to_string(ScratchSaver::ScratchTotalPlayTimes())));
}

}  // namespace tavrin
