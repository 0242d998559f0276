// Template properties of the widgets. A component's JSON object carries its "type" and these
// keys; all are optional unless marked (required). Every component also takes "enabled" (bool).
// Unknown keys are logged as warnings and ignored; a key of the wrong kind fails the component.
// Colours are "#rrggbb" or "#rrggbbaa". A sprite is a resource path ("Sprites/Common/Button_Green")
// or {"atlas": "SpriteAtlas/Menu", "spriteName": "Icon_Gold"}. A node reference is a node name or
// a "/"-joined path, looked up below the component's node and then below each ancestor, nearest
// first (so within the template first); references are resolved in the creation step, when the
// whole template exists, and one that finds nothing is logged as an error and left empty.
//
//   Image       sprite (sprite) | atlas + spriteName (texts), color, raycastTarget (true),
//               preserveAspect, nativeSize (bool: size the rect to the sprite), imageType
//               "simple|filled", fillMethod "horizontal|vertical|radial", fillOrigin
//               "left|right|bottom|top" (default by method: left, bottom, top), fillAmount (0..1),
//               fillClockwise (true), textureOffset [x, y], textureScale [x, y], floats {"_Alpha": 1}
//   TextLabel   text, fontSize (40), bold, color, align "left|center|right", valign
//               "top|middle|bottom", wrap, lineSpacing (1), raycastTarget (false)
//   Button      interactable (true), target (node ref: its Image; default the Image on the button's
//               node), transition "none|colorTint|spriteSwap" (colorTint), normalColor,
//               pressedColor, disabledColor, normalSprite, pressedSprite, disabledSprite
//   Toggle      the Button keys, plus isOn, graphic (node ref: shown while on), group (node ref: the
//               node with the ToggleGroup)
//   ToggleGroup allowSwitchOff (false)
//   Slider      the Button keys (transition "none" by default), min (0), max (1), value (0),
//               fill (node ref: stretched from the left of its parent), handle (node ref)
//   ScrollView  content (node ref, required), viewport (node ref; default the view's node),
//               horizontal (false), vertical (true), inertia (true), decelerationRate (0.135)
//   Group       alpha (1), interactable (true), blocksInput (true)
//   EraseMask   sprite (the cover art), color (its tint, or the cover colour without art), brushRadius
//               (40), unitsPerPixel (4), raycastTarget (true)
//   RectMask    no properties
//   RowLayout   spacing (0): the shown children as one centred row
//   LogViewer   no properties (the on-screen log console)
#include "engine/ui/ui_components.h"

#include <functional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/res/component_registry.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/erase_mask.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_check.h"
#include "engine/ui/log_viewer.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/row_layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_properties.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Runs the reference bindings of the widget added after it, in its own creation step: creation
// steps run in the order components were added, so the widget's creation step already sees its
// references. It removes itself afterwards.
class ReferenceBinder : public Component {
 public:
  std::vector<std::function<void()>> bindings;

 protected:
  void OnCreate() override {
    for (const auto& bind : bindings) bind();
    bindings.clear();
    Destroy();
  }
};

// Keeps creation steps waiting until the factory has applied every property, also when no
// template batch is open (a factory called on its own).
class BatchScope {
 public:
  explicit BatchScope(Node& node) : scene_(*node.GetScene()) { scene_.BeginBatch(); }
  ~BatchScope() { scene_.EndBatch(); }
  BatchScope(const BatchScope&) = delete;
  BatchScope& operator=(const BatchScope&) = delete;

 private:
  Scene& scene_;
};

// The widget's node, its type name for messages, and the binder that resolves its references.
struct Building {
  Node& node;
  std::string_view typeName;
  const Properties& props;
  ReferenceBinder* binder = nullptr;

  // Adds `T` after a binder, so the binder's creation step runs first.
  template <typename T>
  T* Add() {
    binder = node.AddComponent<ReferenceBinder>();
    T* widget = node.AddComponent<T>();
    widget->SetEnabled(props.Bool("enabled", true));
    return widget;
  }

  // When the property is there, hands the node it names to `apply` once the template exists.
  template <typename Apply>
  void Bind(std::string_view key, Apply apply) {
    if (!props.Has(key)) return;
    binder->bindings.push_back([&node = node, typeName = typeName, reference = props.Text(key), apply] {
      Node* target = ResolveNodeReference(node, reference);
      if (!target) {
        Log::Error(std::string(typeName) + " on \"" + node.Path() + "\": node \"" + reference + "\" not found");
        return;
      }
      apply(node, *target);
    });
  }
};

// Binds a reference to a component of type `T` on the named node.
template <typename T>
auto ToComponent(std::string_view typeName, std::string_view wanted, T*& slot) {
  return [typeName, wanted, &slot](Node& node, Node& target) {
    slot = target.GetComponent<T>();
    if (!slot) {
      Log::Error(std::string(typeName) + " on \"" + node.Path() + "\": \"" + target.Path() + "\" has no " +
                 std::string(wanted));
    }
  };
}

constexpr std::string_view kTransitions = "none|colorTint|spriteSwap";
constexpr std::string_view kFillMethods = "horizontal|vertical|radial";
constexpr std::string_view kFillOrigins = "left|right|bottom|top";

const std::vector<PropertySpec> kSelectableSpecs = {
    {"interactable", PropertyKind::Bool},     {"target", PropertyKind::NodeRef},
    {"transition", PropertyKind::Choice, kTransitions},
    {"normalColor", PropertyKind::Color},     {"pressedColor", PropertyKind::Color},
    {"disabledColor", PropertyKind::Color},   {"normalSprite", PropertyKind::Sprite},
    {"pressedSprite", PropertyKind::Sprite},  {"disabledSprite", PropertyKind::Sprite},
};

void ApplySelectable(Selectable& control, Building& building) {
  const Properties& props = building.props;
  control.interactable = props.Bool("interactable", true);
  control.transition =
      static_cast<Transition>(props.Choice("transition", kTransitions, static_cast<int>(control.transition)));
  control.colors.normal = props.ColorValue("normalColor", control.colors.normal);
  control.colors.pressed = props.ColorValue("pressedColor", control.colors.pressed);
  control.colors.disabled = props.ColorValue("disabledColor", control.colors.disabled);
  control.sprites = {props.Sprite("normalSprite"), props.Sprite("pressedSprite"), props.Sprite("disabledSprite")};
  building.Bind("target", ToComponent(building.typeName, "Image", control.targetGraphic));
}

Component* MakeImage(Node& node, const json& fields, std::string& error) {
  const Properties props("Image", fields);
  if (!props.Check({{"sprite", PropertyKind::Sprite},
                    {"atlas", PropertyKind::Text},
                    {"spriteName", PropertyKind::Text},
                    {"color", PropertyKind::Color},
                    {"raycastTarget", PropertyKind::Bool},
                    {"preserveAspect", PropertyKind::Bool},
                    {"nativeSize", PropertyKind::Bool},
                    {"imageType", PropertyKind::Choice, "simple|filled"},
                    {"fillMethod", PropertyKind::Choice, kFillMethods},
                    {"fillOrigin", PropertyKind::Choice, kFillOrigins},
                    {"fillAmount", PropertyKind::Number},
                    {"fillClockwise", PropertyKind::Bool},
                    {"textureOffset", PropertyKind::Vec2},
                    {"textureScale", PropertyKind::Vec2},
                    {"floats", PropertyKind::FloatMap}},
                   error)) {
    return nullptr;
  }
  SpritePtr sprite = props.Sprite("sprite");
  if (!props.Has("sprite") && (props.Has("atlas") || props.Has("spriteName"))) {
    if (!props.Has("atlas") || !props.Has("spriteName")) {
      error = "Image: \"atlas\" and \"spriteName\" go together";
      return nullptr;
    }
    sprite = LoadSpriteReference(json::object({{"atlas", props.Text("atlas")}, {"spriteName", props.Text("spriteName")}}));
    if (!sprite) {
      error = "Image: sprite \"" + props.Text("spriteName") + "\" not found in atlas \"" + props.Text("atlas") + "\"";
      return nullptr;
    }
  }
  BatchScope batch(node);
  Building building{node, "Image", props};
  Image* image = building.Add<Image>();
  image->sprite = std::move(sprite);
  image->color = props.ColorValue("color", image->color);
  image->raycastTarget = props.Bool("raycastTarget", true);
  image->preserveAspect = props.Bool("preserveAspect", false);
  image->type = static_cast<ImageType>(props.Choice("imageType", "simple|filled", 0));
  image->fillMethod = static_cast<FillMethod>(props.Choice("fillMethod", kFillMethods, 0));
  // Each method's usual start: the left edge, the bottom edge, the top of the clock.
  const int defaultOrigin[] = {0, 2, 3};
  image->fillOrigin = static_cast<FillOrigin>(
      props.Choice("fillOrigin", kFillOrigins, defaultOrigin[static_cast<int>(image->fillMethod)]));
  image->SetFillAmount(props.Number("fillAmount", 1));
  image->fillClockwise = props.Bool("fillClockwise", true);
  image->material.textureOffset = props.Vec("textureOffset", {});
  image->material.textureScale = props.Vec("textureScale", {1, 1});
  if (props.Has("floats")) {
    for (const auto& [name, value] : props.Raw("floats").items()) image->material.SetFloat(name, value.get<float>());
  }
  if (props.Bool("nativeSize", false)) image->SetNativeSize();
  return image;
}

// A rim that reads at every size the templates use without swallowing thin strokes.
constexpr float kDefaultOutlineWidth = 4;

Component* MakeTextLabel(Node& node, const json& fields, std::string& error) {
  const Properties props("TextLabel", fields);
  if (!props.Check({{"text", PropertyKind::Text},
                    {"fontSize", PropertyKind::Number},
                    {"bold", PropertyKind::Bool},
                    {"color", PropertyKind::Color},
                    {"align", PropertyKind::Choice, "left|center|right"},
                    {"valign", PropertyKind::Choice, "top|middle|bottom"},
                    {"wrap", PropertyKind::Bool},
                    {"lineSpacing", PropertyKind::Number},
                    {"outline", PropertyKind::Color},
                    {"outlineWidth", PropertyKind::Number},
                    {"raycastTarget", PropertyKind::Bool}},
                   error)) {
    return nullptr;
  }
  BatchScope batch(node);
  Building building{node, "TextLabel", props};
  TextLabel* label = building.Add<TextLabel>();
  label->color = props.ColorValue("color", label->color);
  label->SetText(props.Text("text"));
  TextStyle& style = label->Style();
  style.fontSize = props.Number("fontSize", style.fontSize);
  style.bold = props.Bool("bold", style.bold);
  style.horizontal =
      static_cast<HorizontalAlign>(props.Choice("align", "left|center|right", static_cast<int>(style.horizontal)));
  style.vertical =
      static_cast<VerticalAlign>(props.Choice("valign", "top|middle|bottom", static_cast<int>(style.vertical)));
  style.wrap = props.Bool("wrap", style.wrap);
  style.lineSpacing = props.Number("lineSpacing", style.lineSpacing);
  label->outlineColor = props.ColorValue("outline", label->outlineColor);
  label->outlineWidth = props.Number("outlineWidth", props.Has("outline") ? kDefaultOutlineWidth : 0.0f);
  label->raycastTarget = props.Bool("raycastTarget", false);
  return label;
}

Component* MakeButton(Node& node, const json& fields, std::string& error) {
  const Properties props("Button", fields);
  if (!props.Check(kSelectableSpecs, error)) return nullptr;
  BatchScope batch(node);
  Building building{node, "Button", props};
  Button* button = building.Add<Button>();
  ApplySelectable(*button, building);
  return button;
}

Component* MakeToggle(Node& node, const json& fields, std::string& error) {
  const Properties props("Toggle", fields);
  if (!props.Check(Specs(kSelectableSpecs, {{"isOn", PropertyKind::Bool},
                                            {"graphic", PropertyKind::NodeRef},
                                            {"group", PropertyKind::NodeRef}}),
                   error)) {
    return nullptr;
  }
  BatchScope batch(node);
  Building building{node, "Toggle", props};
  Toggle* toggle = building.Add<Toggle>();
  ApplySelectable(*toggle, building);
  toggle->SetIsOnWithoutNotify(props.Bool("isOn", false));
  building.Bind("graphic", [toggle](Node&, Node& target) { toggle->graphic = &target; });
  building.Bind("group", [toggle](Node& own, Node& target) {
    auto* group = target.GetComponent<ToggleGroup>();
    if (!group) {
      Log::Error("Toggle on \"" + own.Path() + "\": \"" + target.Path() + "\" has no ToggleGroup");
      return;
    }
    toggle->SetGroup(group);
  });
  return toggle;
}

Component* MakeToggleGroup(Node& node, const json& fields, std::string& error) {
  const Properties props("ToggleGroup", fields);
  if (!props.Check({{"allowSwitchOff", PropertyKind::Bool}}, error)) return nullptr;
  BatchScope batch(node);
  Building building{node, "ToggleGroup", props};
  ToggleGroup* group = building.Add<ToggleGroup>();
  group->allowSwitchOff = props.Bool("allowSwitchOff", false);
  return group;
}

Component* MakeSlider(Node& node, const json& fields, std::string& error) {
  const Properties props("Slider", fields);
  if (!props.Check(Specs(kSelectableSpecs, {{"min", PropertyKind::Number},
                                            {"max", PropertyKind::Number},
                                            {"value", PropertyKind::Number},
                                            {"fill", PropertyKind::NodeRef},
                                            {"handle", PropertyKind::NodeRef}}),
                   error)) {
    return nullptr;
  }
  BatchScope batch(node);
  Building building{node, "Slider", props};
  Slider* slider = building.Add<Slider>();
  ApplySelectable(*slider, building);
  slider->SetRange(props.Number("min", 0), props.Number("max", 1));
  slider->SetValueWithoutNotify(props.Number("value", slider->MinValue()));
  building.Bind("fill", [slider](Node&, Node& target) { slider->fill = &target; });
  building.Bind("handle", [slider](Node&, Node& target) { slider->handle = &target; });
  return slider;
}

Component* MakeScrollView(Node& node, const json& fields, std::string& error) {
  const Properties props("ScrollView", fields);
  if (!props.Check({{"content", PropertyKind::NodeRef, {}, true},
                    {"viewport", PropertyKind::NodeRef},
                    {"horizontal", PropertyKind::Bool},
                    {"vertical", PropertyKind::Bool},
                    {"inertia", PropertyKind::Bool},
                    {"decelerationRate", PropertyKind::Number}},
                   error)) {
    return nullptr;
  }
  BatchScope batch(node);
  Building building{node, "ScrollView", props};
  ScrollView* view = building.Add<ScrollView>();
  view->horizontal = props.Bool("horizontal", false);
  view->vertical = props.Bool("vertical", true);
  view->inertia = props.Bool("inertia", true);
  view->decelerationRate = props.Number("decelerationRate", view->decelerationRate);
  building.Bind("content", [view](Node&, Node& target) { view->content = &target; });
  building.Bind("viewport", [view](Node&, Node& target) { view->viewport = &target; });
  return view;
}

Component* MakeGroup(Node& node, const json& fields, std::string& error) {
  const Properties props("Group", fields);
  if (!props.Check({{"alpha", PropertyKind::Number},
                    {"interactable", PropertyKind::Bool},
                    {"blocksInput", PropertyKind::Bool}},
                   error)) {
    return nullptr;
  }
  BatchScope batch(node);
  Building building{node, "Group", props};
  Group* group = building.Add<Group>();
  group->alpha = props.Number("alpha", 1);
  group->interactable = props.Bool("interactable", true);
  group->blocksInput = props.Bool("blocksInput", true);
  return group;
}

Component* MakeEraseMask(Node& node, const json& fields, std::string& error) {
  const Properties props("EraseMask", fields);
  if (!props.Check({{"sprite", PropertyKind::Sprite},
                    {"color", PropertyKind::Color},
                    {"brushRadius", PropertyKind::Number},
                    {"unitsPerPixel", PropertyKind::Number},
                    {"raycastTarget", PropertyKind::Bool}},
                   error)) {
    return nullptr;
  }
  if (props.Number("unitsPerPixel", 4) <= 0 || props.Number("brushRadius", 40) <= 0) {
    error = "EraseMask: \"unitsPerPixel\" and \"brushRadius\" must be above 0";
    return nullptr;
  }
  BatchScope batch(node);
  Building building{node, "EraseMask", props};
  EraseMask* mask = building.Add<EraseMask>();
  mask->color = props.ColorValue("color", mask->color);
  mask->brushRadius = props.Number("brushRadius", mask->brushRadius);
  mask->unitsPerPixel = props.Number("unitsPerPixel", mask->unitsPerPixel);
  mask->raycastTarget = props.Bool("raycastTarget", true);
  mask->sprite = props.Sprite("sprite");
  return mask;
}

Component* MakeRectMask(Node& node, const json& fields, std::string& error) {
  const Properties props("RectMask", fields);
  if (!props.Check({}, error)) return nullptr;
  BatchScope batch(node);
  Building building{node, "RectMask", props};
  return building.Add<RectMask>();
}

Component* MakeOverlapIntended(Node& node, const json& fields, std::string& error) {
  const Properties props("OverlapIntended", fields);
  if (!props.Check({}, error)) return nullptr;
  return node.AddComponent<OverlapIntended>();
}

Component* MakeRowLayout(Node& node, const json& fields, std::string& error) {
  const Properties props("RowLayout", fields);
  if (!props.Check({{"spacing", PropertyKind::Number}}, error)) return nullptr;
  BatchScope batch(node);
  Building building{node, "RowLayout", props};
  RowLayout* layout = building.Add<RowLayout>();
  layout->spacing = props.Number("spacing", 0);
  return layout;
}

Component* MakeLogViewer(Node& node, const json& fields, std::string& error) {
  const Properties props("LogViewer", fields);
  if (!props.Check({}, error)) return nullptr;
  BatchScope batch(node);
  Building building{node, "LogViewer", props};
  return building.Add<LogViewer>();
}

}  // namespace

void RegisterUiComponents() {
  ComponentRegistry::Register("Image", MakeImage);
  ComponentRegistry::Register("TextLabel", MakeTextLabel);
  ComponentRegistry::Register("Button", MakeButton);
  ComponentRegistry::Register("Toggle", MakeToggle);
  ComponentRegistry::Register("ToggleGroup", MakeToggleGroup);
  ComponentRegistry::Register("Slider", MakeSlider);
  ComponentRegistry::Register("ScrollView", MakeScrollView);
  ComponentRegistry::Register("Group", MakeGroup);
  ComponentRegistry::Register("EraseMask", MakeEraseMask);
  ComponentRegistry::Register("RectMask", MakeRectMask);
  ComponentRegistry::Register("LogViewer", MakeLogViewer);
  ComponentRegistry::Register("RowLayout", MakeRowLayout);
  ComponentRegistry::Register("OverlapIntended", MakeOverlapIntended);
}

}  // namespace engine
