#pragma once
// Registers the widget components with engine::ComponentRegistry under their type names:
// "Image", "TextLabel", "Button", "Toggle", "ToggleGroup", "Slider", "ScrollView", "Group",
// "EraseMask", "RectMask". Their template properties are listed in ui_components.cpp.
namespace engine {

void RegisterUiComponents();

}  // namespace engine
