/*
 * Puts language-specific text and sprites on a node's own label, image or button, and teaches the
 * component registry to build these components from JSON. Each component carries a list with one
 * entry per language. Registration fills that list when a node is built, OnCreate removes the
 * component if localization is switched off, and the first frame applies the entry for the current
 * language once. A language changed later is not picked up here, and a language without an entry
 * leaves the node as it was.
 */
#include "game/services/localization_components.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/res/component_registry.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_properties.h"
#include "game/core/setting.h"

namespace tavrin {

namespace {

// The first entry for the current language, or none.
template <typename Entry>
const Entry* EntryForCurrentLanguage(const std::vector<Entry>& entries) {
  // Entries are compared in list order, so a duplicate for the same language is ignored. The
  // returned pointer refers into the vector and holds only while that is unchanged.
  const Language current = Localizations::Agent().CurrentLanguage();
  auto it = std::find_if(entries.begin(), entries.end(), [current](const Entry& e) { return e.language == current; });
  return it == entries.end() ? nullptr : &*it;
}

// Called from OnCreate, ahead of the first frame in which the content would be replaced.
void RemoveWhenLocalizationIsOff(engine::Component& component) {
  if (!Setting::setting().localizations) component.Destroy();
}

}  // namespace

void LocalizationText::OnCreate() { RemoveWhenLocalizationIsOff(*this); }

void LocalizationText::OnFirstFrame() {
  auto* label = GetNode()->GetComponent<engine::TextLabel>();
  if (!label) {
    engine::Log::Error("Text component is needed");
    return;
  }
  const TextData* entry = EntryForCurrentLanguage(Texts);
  if (!entry) return;
  // An entry with empty text is reported and not applied, so the label keeps its own text; a
  // missing entry, just above, is accepted silently.
  if (entry->txt.empty()) {
    engine::Log::Error("LocalizationText text is null");
    return;
  }
  label->SetText(entry->txt);
}

void LocalizationImage::OnCreate() { RemoveWhenLocalizationIsOff(*this); }

void LocalizationImage::OnFirstFrame() {
  auto* image = GetNode()->GetComponent<engine::Image>();
  if (!image) {
    engine::Log::Error("Image component is needed");
    return;
  }
  const SpriteData* entry = EntryForCurrentLanguage(Sprites);
  if (!entry) return;
  if (!entry->sprite) {
    engine::Log::Error("LocalizationImageData Sprite is null");
    return;
  }
  image->sprite = entry->sprite;
  // Comes after the sprite is assigned, because the native size is taken from the sprite in place.
  if (entry->nativeSize) image->SetNativeSize();
}

void LocalizationButton::OnCreate() { RemoveWhenLocalizationIsOff(*this); }

void LocalizationButton::OnFirstFrame() {
  auto* button = GetNode()->GetComponent<engine::Button>();
  if (!button) {
    engine::Log::Error("Button component is needed");
    return;
  }
  const ButtonData* entry = EntryForCurrentLanguage(ButtonSprites);
  if (!entry) return;
  // The two sprites are independent and optional: a missing one changes nothing and is not
  // reported. The normal one also needs a target graphic to go on.
  if (entry->sprite_normal && button->targetGraphic) button->targetGraphic->sprite = entry->sprite_normal;
  if (entry->sprite_disable) {
    // The transition is switched only when there is a disabled sprite to swap in; otherwise the
    // button keeps the one it was built with. The other two slots are cleared.
    button->transition = engine::Transition::SpriteSwap;
    button->sprites = {nullptr, nullptr, entry->sprite_disable};
  }
}

namespace {

using json = nlohmann::json;

// A missing key, a value that is not a string and an unknown name all become an empty optional, so
// one message covers the three. `out` is written only on success.
bool ReadLanguage(const json& entry, Language& out, std::string& error) {
  const auto it = entry.find("language");
  const auto language = it != entry.end() && it->is_string() ? LanguageFromName(it->get<std::string>()) : std::nullopt;
  if (!language) {
    error = "each entry needs \"language\": \"English\" or \"Portuguese\"";
    return false;
  }
  out = *language;
  return true;
}

// Reads the named list of entries, one object each; `read` fills an entry from its object.
template <typename Entry, typename Read>
bool ReadEntries(const json& properties, const char* listName, std::vector<Entry>& out, std::string& error, Read read) {
  // Names are checked before anything is read, so a misspelt list, say "Text" for "Texts", fails
  // with a message instead of passing as an absent list.
  for (const auto& [key, value] : properties.items()) {
    if (key != "type" && key != listName) {
      error = std::string("unknown property \"") + key + "\"";
      return false;
    }
  }
  const auto list = properties.find(listName);
  // A component without its list is valid; it has no entries and changes nothing.
  if (list == properties.end()) return true;
  if (!list->is_array()) {
    error = std::string("\"") + listName + "\" must be a list";
    return false;
  }
  for (const json& item : *list) {
    Entry entry;
    // The tests stop at the first failure: an object is required before its language is looked up,
    // and the language before the rest is read.
    if (!item.is_object() || !ReadLanguage(item, entry.language, error) || !read(item, entry, error)) {
      // The message is still empty only if the object test failed, for example on a bare number,
      // because the readers set their own. This relies on `error` being empty on entry.
      if (error.empty()) error = std::string("\"") + listName + "\" holds an entry that is not an object";
      return false;
    }
    out.push_back(std::move(entry));
  }
  return true;
}

// Null stands for an absent key, which callers treat as a sprite that was not given.
engine::SpritePtr OptionalSprite(const json& item, const char* key) {
  const auto it = item.find(key);
  return it == item.end() ? nullptr : engine::LoadSpriteReference(*it);
}

// The member pointer tells the one shared factory which list of T to fill. `listName` is captured
// as a bare pointer, so it must outlive the registration; the callers pass literals.
template <typename T, typename Entry, typename Read>
void RegisterWithEntries(const char* typeName, const char* listName, std::vector<Entry> T::*list, Read read) {
  engine::ComponentRegistry::Register(
      typeName, [listName, list, read](engine::Node& node, const json& properties, std::string& error) -> engine::Component* {
        // Parsed into a local list before the component is added, so a faulty description returns
        // null and leaves no half-filled component on the node.
        std::vector<Entry> entries;
        if (!ReadEntries(properties, listName, entries, error, read)) return nullptr;
        T* component = node.AddComponent<T>();
        component->*list = std::move(entries);
        return component;
      });
}

}  // namespace

void RegisterLocalizationComponents() {
  RegisterWithEntries<LocalizationText>("LocalizationText", "Texts", &LocalizationText::Texts,
                                        [](const json& item, TextData& entry, std::string& error) {
                                          const auto txt = item.find("txt");
                                          // An absent "txt" passes here and leaves the entry's
                                          // text at its default; only a value of another type is
                                          // rejected.
                                          if (txt != item.end() && !txt->is_string()) {
                                            error = "\"txt\" must be a text";
                                            return false;
                                          }
                                          if (txt != item.end()) entry.txt = txt->get<std::string>();
                                          return true;
                                        });
  RegisterWithEntries<LocalizationImage>("LocalizationImage", "Sprites", &LocalizationImage::Sprites,
                                         [](const json& item, SpriteData& entry, std::string& error) {
                                           entry.sprite = OptionalSprite(item, "sprite");
                                           const auto nativeSize = item.find("nativeSize");
                                           if (nativeSize != item.end() && !nativeSize->is_boolean()) {
                                             error = "\"nativeSize\" must be true or false";
                                             return false;
                                           }
                                           // The key is tested first because it is optional: when
                                           // it is absent the flag is false and the image keeps
                                           // its size.
                                           entry.nativeSize = nativeSize != item.end() && nativeSize->get<bool>();
                                           return true;
                                         });
  // This reader always succeeds, since both sprites may be absent, and so it leaves the error
  // parameter unnamed.
  RegisterWithEntries<LocalizationButton>("LocalizationButton", "ButtonSprites", &LocalizationButton::ButtonSprites,
                                          [](const json& item, ButtonData& entry, std::string&) {
                                            entry.sprite_normal = OptionalSprite(item, "sprite_normal");
                                            entry.sprite_disable = OptionalSprite(item, "sprite_disable");
                                            return true;
                                          });
}

}  // namespace tavrin
