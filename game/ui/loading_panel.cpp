#include "game/ui/loading_panel.h"

#include <algorithm>

#include "engine/platform/device.h"
#include "engine/platform/http_client.h"
#include "engine/platform/log.h"
#include "engine/platform/url.h"
#include "engine/scene/node.h"
#include "engine/time/frame_time.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "game/core/setting.h"
#include "game/core/tavrin_manager.h"
#include "game/services/localizations.h"
#include "game/ui/panel_binding.h"

namespace tavrin {

void LoadingPanel::OnCreate() {
  PanelBinding bind(*GetNode(), "LoadingPanel");
  text_loading = bind.Get<engine::TextLabel>("text_loading");
  slider_loading = bind.Get<engine::Slider>("slider_loading");
  text_Des = bind.Get<engine::TextLabel>("text_Des");
}

void LoadingPanel::SetAdId(std::string advertisingId, bool, std::string) {
  // No line of its own: the attribution logger asks for the same answer at the same start and logs
  // it whole ("结果：" with the id and the error), so a second line here only repeated it without the id.
  ifa = std::move(advertisingId);
}

void LoadingPanel::ShowProgress(int percent) {
  if (text_loading) text_loading->SetText(Localizations::GetTXT("Loading") + "..." + std::to_string(percent) + "%");
}

void LoadingPanel::OnFirstFrame() {
  if (slider_loading) slider_loading->SetValue(0);
  // The callback holds the token weakly on purpose: a shared pointer in the capture would itself
  // keep the token alive, and the expired() test could not detect that the panel is gone.
  engine::Device::Current().RequestAdvertisingId([this, alive = std::weak_ptr<const bool>(lifetime_)](
                                                     std::string id, bool tracking, std::string error) {
    if (!alive.expired()) SetAdId(std::move(id), tracking, std::move(error));
  });
  if (text_Des) text_Des->SetText(TavrinManager::Instance->Get_Save_PackB() ? Localizations::GetTXT("GoogleTips") : "");
  ShowProgress(0);
  StartRoutine(WaitLoad(), "WaitLoad");
}

engine::Routine LoadingPanel::WaitLoad() {
  TavrinManager& manager = *TavrinManager::Instance;
  engine::RoutineHandle switchCheck;
  if (!manager.Get_Save_PackB()) switchCheck = StartRoutine(WaitFor(), "WaitFor");
  float maxWaitTime = 5.0f;
  int progress = 0;
  int speed = 1;
  // The bar's value as set in the previous frame, kept here too so a template without a slider
  // still finishes loading.
  float barValue = 0;
  co_await engine::NextFrame{};
  while (true) {
    // Tests the value set a frame earlier, so the full bar and "100%" get a frame on screen before
    // the panel goes.
    if (barValue >= 1) {
      manager.EndLoading();
      StopRoutine(switchCheck);
      manager.ShowMenuPanel();
      GetNode()->Destroy();
      // Leaves at once, so the routine touches no member of the panel after Destroy.
      co_return;
    }
    // Progress counts thousandths, and the clamp makes a last step such as 995 + 10 end at 1000,
    // which gives the bar value 1 that ends the loop. Speed 1 needs 1000 frames for the whole bar,
    // speed 10 needs 100 and speed 50 needs 20.
    progress = std::clamp(progress + speed, 0, 1000);
    barValue = progress * 0.001f;
    if (slider_loading) slider_loading->SetValue(barValue);
    ShowProgress(progress / 10);
    if (manager.Get_Save_PackB()) speed = 10;
    // Real seconds (frame time divided by the time scale), read unscaled so a time scale of 0
    // cannot divide by zero.
    maxWaitTime -= engine::Time::UnscaledDeltaTime();
    // Has to come after the package B line: both run every frame, and the later one lets 50 win
    // over 10 once the time is up. The new speed counts from the next frame on.
    if (maxWaitTime <= 0) speed = 50;
    co_await engine::NextFrame{};
  }
}

engine::Routine LoadingPanel::WaitFor() {
  const std::string& base = Setting::setting().remoteSwitchBaseUrl;
  if (base.empty()) {
    engine::Log::Info("WaitFor : no remote switch address is set; the check is skipped.");
    co_return;
  }
  const engine::Device& device = engine::Device::Current();
  const std::string url = engine::BuildUrl(base, "/event/switch",
                                           {{"package", device.PackageId()}, {"version", device.Version()}, {"os", "android"}});
  const engine::HttpResponse response = co_await engine::HttpGet(url);
  // The exact agreed answer, and only while the loading screen is still up.
  TavrinManager& manager = *TavrinManager::Instance;
  // The body is compared byte for byte, so other spacing or an extra field changes nothing. Both
  // flags are read after the await, so they tell the state when the answer arrives, not when the
  // request was sent.
  if (response.Ok() && response.body == "{\"store_review\": true}" && !manager.LoadEnd() && !manager.Get_Save_PackB()) {
    manager.Set_Save_isPackB();
  }
}

}  // namespace tavrin
