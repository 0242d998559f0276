/*
 * Samples keyed curves and converts them to and from JSON. Evaluate finds the two keys around a
 * time and blends their values, asking Slope for tangents when the curve is smooth. ToJson uses
 * Slope as well, so a tangent it has to fill in equals the one Evaluate would use. The search for
 * a segment is binary and needs the keys in time order, which FromJson enforces and the
 * constructor leaves to its caller.
 */
#include "engine/ui/animation/curve.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

Curve::Curve(std::vector<CurveKey> keys, CurveMode mode) : keys_(std::move(keys)), mode_(mode) {}

// A tangent stored on the key wins. Otherwise, for keys (0, 0), (1, 5), (4, 8), the middle key
// gets (8 - 0) / (4 - 0) = 2; its own value plays no part.
float Curve::Slope(std::size_t index, bool outgoing) const {
  const CurveKey& key = keys_[index];
  if (outgoing && key.outTangent) return *key.outTangent;
  if (!outgoing && key.inTangent) return *key.inTangent;
  if (index == 0 || index + 1 == keys_.size()) return 0;
  const CurveKey& before = keys_[index - 1];
  const CurveKey& after = keys_[index + 1];
  const float span = after.time - before.time;
  return span > 0 ? (after.value - before.value) / span : 0;
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // For a finite time, these two returns leave one strictly inside the key range, so the search
  // below finds neither the first key nor the end, and both i and i + 1 are valid indices.
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key after `time`; the segment runs from the key before it.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const CurveKey& key) { return t < key.time; });
  // Of several inner keys at the same time, the last becomes the start of the segment. This allows
  // a jump: with values 2 and 5 both at time 1, the curve approaches 2 and reads 5 from time 1 on.
  const std::size_t i = static_cast<std::size_t>(next - keys_.begin()) - 1;
  const CurveKey& a = keys_[i];
  const CurveKey& b = keys_[i + 1];
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float t = (time - a.time) / span;
  if (mode_ == CurveMode::Linear) return a.value + (b.value - a.value) * t;
  const float t2 = t * t, t3 = t2 * t;
  // Slopes are per unit of time while t runs from 0 to 1 over the segment, hence the factor span.
  // With only the keys (0, 0) and (2, 10), time 0.5 gives t = 0.25 and 0.15625 * 10 = 1.5625,
  // where linear gives 2.5.
  return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * Slope(i, true) +
         (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * span * Slope(i + 1, false);
}

std::optional<Curve> Curve::FromJson(const json& value, std::string& error) {
  if (!value.is_object()) {
    error = "curve is not an object";
    return std::nullopt;
  }
  CurveMode mode = CurveMode::Smooth;
  if (auto it = value.find("mode"); it != value.end()) {
    // A mode that is not a string equals neither name, so it ends in the error too.
    if (*it == "linear") {
      mode = CurveMode::Linear;
    } else if (*it != "smooth") {
      error = "curve mode is not \"linear\" or \"smooth\"";
      return std::nullopt;
    }
  }
  auto keysIt = value.find("keys");
  if (keysIt == value.end() || !keysIt->is_array()) {
    error = "curve has no \"keys\" array";
    return std::nullopt;
  }
  std::vector<CurveKey> keys;
  for (const json& entry : *keysIt) {
    const bool numbers = entry.is_array() && std::all_of(entry.begin(), entry.end(), [](const json& n) {
      return n.is_number();
    });
    // An empty array passes the all_of test, so it is the size check that rejects it.
    if (!numbers || (entry.size() != 2 && entry.size() != 4)) {
      error = "curve key is not [time, value] or [time, value, inTangent, outTangent]";
      return std::nullopt;
    }
    CurveKey key{entry[0].get<float>(), entry[1].get<float>(), std::nullopt, std::nullopt};
    if (entry.size() == 4) {
      key.inTangent = entry[2].get<float>();
      key.outTangent = entry[3].get<float>();
    }
    // Equal times are accepted; only a step backwards is an error.
    if (!keys.empty() && key.time < keys.back().time) {
      error = "curve keys are not in time order";
      return std::nullopt;
    }
    keys.push_back(key);
  }
  return Curve(std::move(keys), mode);
}

json Curve::ToJson() const {
  json keys = json::array();
  for (const CurveKey& key : keys_) {
    // The format holds both tangents or neither, so a key with just one gets the other from Slope.
    // Once read back, that computed slope is a fixed tangent and no longer follows the
    // neighbouring keys.
    if (key.inTangent || key.outTangent) {
      keys.push_back({key.time, key.value, key.inTangent.value_or(Slope(&key - keys_.data(), false)),
                      key.outTangent.value_or(Slope(&key - keys_.data(), true))});
    } else {
      keys.push_back({key.time, key.value});
    }
  }
  return {{"mode", mode_ == CurveMode::Linear ? "linear" : "smooth"}, {"keys", std::move(keys)}};
}

}  // namespace engine
