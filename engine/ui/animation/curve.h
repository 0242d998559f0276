#pragma once
// A keyed curve: a value over time, for entrance scales and alphas and for animator clips.
// Before the first key and after the last the curve holds the end values. Between keys it is
// linear, or smooth: a cubic Hermite segment whose slope at each key is the key's own tangent when
// given, else the slope between its neighbours (zero at the two ends, so a two-key curve eases in
// and out).
//
// JSON form: { "mode": "smooth" | "linear", "keys": [ [time, value], [time, value, inTangent,
// outTangent], ... ] }, keys in time order; "mode" defaults to "smooth".
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class CurveMode { Linear, Smooth };

struct CurveKey {
  float time = 0;
  float value = 0;
  std::optional<float> inTangent;
  std::optional<float> outTangent;
};

class Curve {
 public:
  Curve() = default;
  // Keys must be in time order (FromJson checks; code that builds keys keeps them so).
  explicit Curve(std::vector<CurveKey> keys, CurveMode mode = CurveMode::Smooth);

  // 0 for a curve without keys.
  float Evaluate(float time) const;
  // Time of the first and of the last key; 0 without keys.
  float StartTime() const { return keys_.empty() ? 0 : keys_.front().time; }
  float EndTime() const { return keys_.empty() ? 0 : keys_.back().time; }
  const std::vector<CurveKey>& Keys() const { return keys_; }
  CurveMode Mode() const { return mode_; }

  // nullopt with `error` naming the fault.
  static std::optional<Curve> FromJson(const nlohmann::json& value, std::string& error);
  nlohmann::json ToJson() const;

 private:
  float Slope(std::size_t index, bool outgoing) const;

  std::vector<CurveKey> keys_;
  CurveMode mode_ = CurveMode::Smooth;
};

}  // namespace engine
