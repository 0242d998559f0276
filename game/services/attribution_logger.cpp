/*
 * Decides between package A and B along two independent paths that both end in Set_Save_isPackB:
 * the SDK's attribution callback, and a routine that asks a server. The routine needs the
 * advertising id, which arrives asynchronously through SetAdId, so it sleeps until setOver is
 * raised. Callbacks handed to the platform find this component through Instance and do nothing
 * once it is gone. Each stage of the check is written to the status text, which is kept even
 * without a label.
 */
#include "game/services/attribution_logger.h"

#include "engine/platform/device.h"
#include "engine/platform/http_client.h"
#include "engine/platform/log.h"
#include "engine/platform/url.h"
#include "engine/scene/node.h"
#include "engine/ui/text_label.h"
#include "game/core/setting.h"
#include "game/core/tavrin_manager.h"
#include "game/core/track_event.h"

namespace tavrin {

AttributionLogger::~AttributionLogger() {
  if (Instance == this) Instance = nullptr;
}

void AttributionLogger::OnCreate() {
  Instance = this;
  if (engine::Node* line = GetNode()->FindInDescendants("teshu")) {
    teshu = line->GetComponent<engine::TextLabel>();
    // The status line speaks Chinese, like the log, and only the log's face has those glyphs.
    if (teshu) teshu->Style().face = engine::FontFace::Log;
    line->SetShown(Setting::setting().isDebug);
  }
  engine::AttributionConfig config(Setting::setting().attributionTokens.APP_TOKEN,
                                   engine::AttributionEnvironment::Production);
  config.sendInBackground = true;
  config.eventBufferingEnabled = true;
  config.launchDeferredDeeplink = true;
  config.logLevel = engine::LogLevel::Info;
  // Set before Start takes the config, so an attribution reported early is not lost.
  config.onAttributionChanged = [](const engine::Attribution& attribution) {
    if (Instance) Instance->OnAttributionChangedCallback(attribution);
  };
  engine::AttributionSdk::Current().Start(std::move(config));
}

void AttributionLogger::OnFirstFrame() {
  engine::Log::Info("开始设置ifa");
  engine::Device::Current().RequestAdvertisingId(
      [](const std::string& id, bool tracking, const std::string& error) {
        if (Instance) Instance->SetAdId(id, tracking, error);
      });
  StartRoutine(CheckAttributeTo(), "CheckAttributeTo");
  if (TavrinManager::Instance) TavrinManager::Instance->SendGameStartEvent();
}

void AttributionLogger::SetAdId(std::string advertisingId, bool trackingEnabled, std::string errorMsg) {
  engine::Log::Info("结果：" + std::string(trackingEnabled ? "True" : "False") + "adid: " + advertisingId +
                    "error:" + errorMsg);
  // The id is stored before setOver is raised, because CheckAttributeTo reads it once the flag is
  // up. The flag goes up whatever the tracking setting or error text, so a refused request also
  // ends the wait.
  ifa = std::move(advertisingId);
  setOver = true;
  engine::AttributionSdk::Current().SetAdvertisingId(ifa);
  SetStatus("有deviceId:....." + ifa);
}

// An empty name is treated like "Organic". Any other spelling, such as "organic", counts as a
// campaign and selects package B.
void AttributionLogger::OnAttributionChangedCallback(const engine::Attribution& attribution) {
  // Case matters: only the SDK's own word for no campaign keeps package A.
  if (attribution.network.empty() || attribution.network == "Organic") return;
  if (TavrinManager::Instance) TavrinManager::Instance->Set_Save_isPackB();
}

void AttributionLogger::TrackEventNoParam(const std::string& token) { tavrin::TrackEvent(token, {}); }

void AttributionLogger::TrackEvent(const std::string& token,
                                   const std::vector<std::pair<std::string, std::string>>& pairs) {
  // The namespace qualifier is needed: without it the name would resolve to this member, which
  // would call itself without end.
  tavrin::TrackEvent(token, pairs);
}

void AttributionLogger::SetStatus(std::string text) {
  status_ = std::move(text);
  if (teshu) teshu->SetText(status_);
}

engine::Routine AttributionLogger::CheckAttributeTo() {
  AppName = Setting::setting().BI_APP_Name;
  SetStatus("Unity归因，区分ab包");
  // The wait has no time limit; it is skipped when the id arrived before the routine started.
  if (!setOver) co_await engine::WaitUntil([this] { return setOver; });
  SetStatus("成功设置ifa，进入下一步");
  const std::string& base = Setting::setting().attributionCheckBaseUrl;
  if (base.empty()) {
    engine::Log::Info("CheckAttributeTo : no attribution-check address is set; the check is skipped.");
    co_return;
  }
  // The id and the name are encoded: an "&", "#" or space in either would otherwise change the
  // request.
  const std::string url = engine::BuildUrl(base, "/adjust/is_unity_clicked", {{"ifa", ifa}, {"app_name", AppName}});
  SetStatus("归因地址为：" + url);
  const engine::HttpResponse response = co_await engine::HttpGet(url);
  SetStatus("发送消息成功，等待回执");
  // Both conditions are needed, as a response with code 200 can still carry an error; either way
  // the package stays as it is.
  if (response.code != 200 || !response.error.empty()) {
    SetStatus("收到回执消息不为200，url可能有误");
    co_return;
  }
  SetStatus("收到回执消息200");
  // The comparison is exact: a body of "true", or "1" followed by a line break, changes nothing.
  if (response.body != "1") co_return;
  SetStatus("收到回执数据1，可以设置为b包");
  if (TavrinManager::Instance) TavrinManager::Instance->Set_Save_isPackB();
  SetStatus("成功设置为b包，AppName=" + AppName + "\n ifa=" + ifa);
}

}  // namespace tavrin
