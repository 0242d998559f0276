#include "game/panels/pop_panel_rateus.h"

#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/platform/url.h"
#include "engine/ui/button.h"
#include "game/core/savers/app_saver.h"
#include "game/core/setting.h"
#include "game/core/tavrin_manager.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

std::string PopPanel_Rateus::StorePageAddress(std::string_view base, std::string_view packageId) {
  std::string url(base);
  // A base that already carries a query gets the id as one more pair.
  const std::size_t query = url.find('?');
  if (query == std::string::npos) {
    url += '?';
  } else if (query != url.size() - 1 && url.back() != '&') {
    url += '&';
  }
  return url + "id=" + engine::UrlEncode(packageId);
}

void PopPanel_Rateus::OnCreate() {
  UIBase::OnCreate();
  PanelBinding bind(*GetNode(), "PopPanel_Rateus");
  btn_no = bind.Get<engine::Button>("btn_no");
  btn_yes = bind.Get<engine::Button>("btn_yes");
  if (btn_no) btn_no->AddListener([this] { OnNoClick(); });
  if (btn_yes) btn_yes->AddListener([this] { OnYesClick(); });
}

engine::Routine PopPanel_Rateus::OnEnter() {
  TavrinManager::Instance->Ledger().Set(Flag::HasRateus, true);
  co_await StartRoutine(PopFadeIn(nullptr));
}

engine::Routine PopPanel_Rateus::OnExit() { co_await StartRoutine(PopFadeOut(nullptr)); }

void PopPanel_Rateus::OnNoClick() {
  TavrinManager::Play_ButtonClick();
  Answer();
}

void PopPanel_Rateus::OnYesClick() {
  TavrinManager::Play_ButtonClick();
  engine::Device& device = engine::Device::Current();
  // The device knows the package it runs as; the settings name it when the device does not.
  std::string packageId = device.PackageId();
  if (packageId.empty()) packageId = Setting::setting().packageName;
  const std::string url = StorePageAddress(Setting::setting().storePageUrl, packageId);
  if (!device.OpenURL(url)) engine::Log::Error("Open store page Error : \"" + url + "\" could not be opened.");
  Answer();
}

void PopPanel_Rateus::Answer() {
  if (UIManager::Instance) UIManager::Instance->ClosePopPanelAsync(PopPanelType::Rateus);
  if (TavrinManager::Instance) TavrinManager::Instance->ShowPhonePanel();
}

}  // namespace tavrin
