#pragma once
// The three widget components that localize what a template shows: a text, an image's sprite, a
// button's sprites. Each applies the entry for the current language once, on its first frame, and
// removes itself at creation when the settings turn localization off.
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "game/services/localizations.h"

namespace tavrin {

struct TextData {
  Language language = Language::English;
  std::string txt;
};

struct SpriteData {
  Language language = Language::English;
  engine::SpritePtr sprite;
  bool nativeSize = false;
};

struct ButtonData {
  Language language = Language::English;
  engine::SpritePtr sprite_normal;
  engine::SpritePtr sprite_disable;
};

class LocalizationText : public engine::Component {
 public:
  std::vector<TextData> Texts;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
};

class LocalizationImage : public engine::Component {
 public:
  std::vector<SpriteData> Sprites;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
};

class LocalizationButton : public engine::Component {
 public:
  std::vector<ButtonData> ButtonSprites;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
};

// Registers the three with their template properties:
//   LocalizationText    "Texts": [ { "language": "English", "txt": "..." }, ... ]
//   LocalizationImage   "Sprites": [ { "language": "Portuguese", "sprite": <sprite>, "nativeSize": true }, ... ]
//   LocalizationButton  "ButtonSprites": [ { "language": ..., "sprite_normal": <sprite>, "sprite_disable": <sprite> } ]
// A <sprite> is a resource path or { "atlas": ..., "spriteName": ... }, as for Image.
void RegisterLocalizationComponents();

}  // namespace tavrin
