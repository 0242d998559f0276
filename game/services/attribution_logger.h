#pragma once
// Starts the attribution SDK and sends every analytics event through it; asks the attribution-check
// server once a run whether this advertising id came from our campaign. Either the SDK naming a
// network other than "Organic" or the server answering "1" switches the game to package B.
//
// `teshu` is a status line of the check; it prints the advertising id, so it is shown only with the
// debug setting on.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/attribution_sdk.h"
#include "engine/routine/routine.h"
#include "engine/runtime/runtime_local.h"
#include "engine/scene/component.h"

namespace engine {
class TextLabel;
}

namespace tavrin {

class AttributionLogger : public engine::Component {
 public:
  engine::TextLabel* teshu = nullptr;
  static inline engine::RuntimeInstance<AttributionLogger> Instance;

  ~AttributionLogger() override;

  void SetAdId(std::string advertisingId, bool trackingEnabled, std::string errorMsg);
  void OnAttributionChangedCallback(const engine::Attribution& attribution);
  static void TrackEventNoParam(const std::string& token);
  static void TrackEvent(const std::string& token, const std::vector<std::pair<std::string, std::string>>& pairs);

  // The status line's current text (also when the line is hidden).
  const std::string& Status() const { return status_; }

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  engine::Routine CheckAttributeTo();
  void SetStatus(std::string text);

  std::string AppName;
  std::string ifa;
  bool setOver = false;
  std::string status_;
};

}  // namespace tavrin
