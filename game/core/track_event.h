#pragma once
// The one way out for analytics events: a token and its callback parameters, in order.
#include <string>
#include <utility>
#include <vector>

namespace tavrin {

using EventParams = std::vector<std::pair<std::string, std::string>>;

void TrackEvent(const std::string& token, const EventParams& params);

}  // namespace tavrin
