/*
 * Keeps one process-wide SDK in a function-local static and falls back to a log-only object, so a
 * caller gets something usable before any install and after Install(nullptr).
 */
#include "engine/platform/attribution_sdk.h"

namespace engine {

namespace {
std::shared_ptr<AttributionSdk>& Installed() {
  static std::shared_ptr<AttributionSdk> sdk;
  return sdk;
}
}  // namespace

AttributionSdk& AttributionSdk::Current() {
  static LogOnlyAttributionSdk offline;
  return Installed() ? *Installed() : offline;
}

void AttributionSdk::Install(std::shared_ptr<AttributionSdk> sdk) { Installed() = std::move(sdk); }

void LogOnlyAttributionSdk::Start(AttributionConfig) {
  // Repeated starts log nothing more.
  if (told_) return;
  told_ = true;
  Log::Info("Attribution : no collector address is set (attributionCollectorUrl); events are written to the log only.");
}

}  // namespace engine
