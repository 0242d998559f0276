/*
 * Registers the lucky-draw panels and row items by type name, so that nodes can be given them from
 * JSON properties. Two templates supply the factories: one parses a pair of curves for the panel's
 * constructor, the other builds items without settings. A factory reports bad input by filling
 * `error` and returning null, before any component is added.
 */
#include "game/luckydraw/ld_components.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/res/component_registry.h"
#include "engine/scene/node.h"
#include "engine/ui/animation/curve.h"
#include "game/luckydraw/ld_main.h"
#include "game/luckydraw/ld_main_items.h"
#include "game/luckydraw/ld_pop.h"

namespace tavrin {

namespace {

// The factory keeps the `typeName` pointer, not a copy of the text, so callers must pass a string
// that outlives the registration, such as a literal.
template <typename Panel>
void RegisterCurvePanel(const char* typeName) {
  engine::ComponentRegistry::Register(
      typeName, [typeName](engine::Node& node, const nlohmann::json& properties, std::string& error) -> engine::Component* {
        engine::Curve curves[2];
        const char* keys[2] = {"scaleCurve", "alphaCurve"};
        for (int i = 0; i < 2; ++i) {
          const auto found = properties.find(keys[i]);
          if (found == properties.end()) {
            error = std::string(typeName) + ": \"" + keys[i] + "\" is required";
            return nullptr;
          }
          std::string fault;
          std::optional<engine::Curve> curve = engine::Curve::FromJson(*found, fault);
          if (!curve) {
            error = std::string(typeName) + ": \"" + keys[i] + "\" " + fault;
            return nullptr;
          }
          curves[i] = std::move(*curve);
        }
        // Rejecting unknown keys makes a misspelt property an error instead of silently ignoring
        // it.
        for (const auto& [key, value] : properties.items()) {
          if (key != "type" && key != keys[0] && key != keys[1]) {
            error = std::string(typeName) + ": unknown property \"" + key + "\"";
            return nullptr;
          }
        }
        // The order follows `keys`: scale first, then alpha.
        return node.AddComponent<Panel>(std::move(curves[0]), std::move(curves[1]));
      });
}

template <typename Row>
void RegisterRow(const char* typeName) {
  engine::ComponentRegistry::Register(
      typeName, [typeName](engine::Node& node, const nlohmann::json& properties, std::string& error) -> engine::Component* {
        // One entry is allowed, which leaves room for "type".
        if (properties.is_object() && properties.size() > 1) {
          error = std::string(typeName) + " takes no properties";
          return nullptr;
        }
        return node.AddComponent<Row>();
      });
}

}  // namespace

// Must run before anything looks these names up in the registry.
void RegisterLuckyDrawComponents() {
  RegisterCurvePanel<LD_Main>("LD_Main");
  RegisterCurvePanel<LD_Pop>("LD_Pop");
  RegisterRow<LD_Main_DialItem>("LD_Main_DialItem");
  RegisterRow<LD_Main_PrizeItem>("LD_Main_PrizeItem");
  RegisterRow<LD_Main_MoreTimesItem>("LD_Main_MoreTimesItem");
  RegisterRow<LD_Main_MoreDebrisItem>("LD_Main_MoreDebrisItem");
  RegisterRow<LD_Main_SignItem>("LD_Main_SignItem");
}

}  // namespace tavrin
