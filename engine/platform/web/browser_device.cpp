#include "engine/platform/web/browser_device.h"

#include <emscripten.h>

#include "engine/platform/log.h"

namespace engine {

namespace {

// navigator.language ("pt-BR"), the first of the user's preferred languages.
std::string BrowserLanguage() {
  char language[64] = {};  // a language tag is a few letters; a longer one is cut and matches nothing
  EM_ASM({ stringToUTF8(navigator.language || "", $0, $1); }, language, sizeof language);
  return language;
}

}  // namespace

void BrowserDevice::RequestAdvertisingId(AdvertisingIdCallback callback) {
  std::string error;
  if (!advertisingId_) advertisingId_ = KeptAdvertisingId(options_.dataDir, error);
  Post([id = *advertisingId_, error, callback = std::move(callback)] { callback(id, true, error); });
}

std::string BrowserDevice::SystemLanguage() const {
  return LanguageFromLocale(options_.languageOverride.empty() ? BrowserLanguage() : options_.languageOverride);
}

bool BrowserDevice::OpenURL(std::string_view url) {
  if (!IsWebUrl(url)) {
    Log::Error("Open URL Error : only http and https addresses are opened.");
    return false;
  }
  // noopener: the opened page gets no handle back on the game's tab.
  // With noopener the browser answers null even when the tab opened, so there is nothing to check:
  // a blocked pop-up is the browser's to report to the player.
  const std::string address(url);
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
  return true;
}

}  // namespace engine
