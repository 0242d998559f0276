/*
 * Keeps the SDK in use in a slot of the current Runtime. Install replaces what the slot holds, and
 * Current fills an empty slot with the log-only SDK, so callers get a reference without a null
 * check.
 */
#include "engine/platform/attribution_sdk.h"

#include "engine/runtime/runtime.h"

namespace engine {

AttributionSdk& AttributionSdk::Current() {
  std::shared_ptr<AttributionSdk>& sdk = Runtime::Current().attribution;
  if (!sdk) sdk = std::make_shared<LogOnlyAttributionSdk>();
  return *sdk;
}

void AttributionSdk::Install(std::shared_ptr<AttributionSdk> sdk) { Runtime::Current().attribution = std::move(sdk); }

void LogOnlyAttributionSdk::Start(AttributionConfig) {
  if (told_) return;
  told_ = true;
  Log::Info("Attribution : no collector address is set (attributionCollectorUrl); events are written to the log only.");
}

}  // namespace engine
