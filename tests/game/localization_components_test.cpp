#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/res/paths.h"
#include "engine/res/template.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_components.h"
#include "game/core/setting.h"
#include "game/services/localization_components.h"
#include "support/scratch_path.h"

namespace tavrin {
namespace {

class LocalizationComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Paths::SetAssets(TAVRIN_ASSETS_DIR);
    engine::RegisterUiComponents();
    RegisterLocalizationComponents();
    settingFile = test_support::TestScratchPath("tavrin-localization-components", ".json");
  }
  void TearDown() override { std::filesystem::remove(settingFile); }
  void UseLocalizations(bool on) {
    std::ofstream(settingFile) << R"({"localizations": )" << (on ? "true" : "false")
                               << R"(, "defaultLanguage": "English"})";
    Setting::UseFile(settingFile);
  }
  engine::Node* Build(const char* json) {
    engine::Node* node = engine::Template::InstantiateJson(nlohmann::json::parse(json), scene.Root(), "test");
    scene.Tick(1.0f / 60);
    return node;
  }

  std::filesystem::path settingFile;
  engine::Scene scene;
};

// English appears twice to show that the first matching entry wins; Portuguese comes first to show
// that the choice goes by language, not position.
constexpr const char* kLabel = R"({"name": "label", "components": [
  {"type": "TextLabel", "text": "template"},
  {"type": "LocalizationText", "Texts": [
    {"language": "Portuguese", "txt": "olá"}, {"language": "English", "txt": "first"}, {"language": "English", "txt": "second"}]}]})";

TEST_F(LocalizationComponentsTest, TheFirstEntryOfTheCurrentLanguageIsApplied) {
  UseLocalizations(true);
  // A new node is built for each language, so this does not show that existing labels follow a
  // later change.
  for (auto [language, expected] : {std::pair{Language::English, "first"}, std::pair{Language::Portuguese, "olá"}}) {
    Localizations::Agent().SetCurrentLanguage(language);
    engine::Node* node = Build(kLabel);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetComponent<engine::TextLabel>()->Text(), expected);
  }
}

TEST_F(LocalizationComponentsTest, LocalizationOffRemovesTheComponentAndKeepsTheTemplateText) {
  UseLocalizations(false);
  Localizations::Agent().SetCurrentLanguage(Language::English);
  engine::Node* node = Build(kLabel);
  EXPECT_EQ(node->GetComponent<engine::TextLabel>()->Text(), "template");
  // The component removes itself as well as leaving the text alone, so the lookup finds nothing
  // after the first frame.
  EXPECT_EQ(node->GetComponent<LocalizationText>(), nullptr);
}

TEST_F(LocalizationComponentsTest, MissingWidgetsAndEmptyEntriesAreLogged) {
  UseLocalizations(true);
  Localizations::Agent().SetCurrentLanguage(Language::English);
  engine::LogCapture log;
  // Three separate faults: no Image on the node, an Image whose entry lacks a sprite, and a text
  // entry that is empty. Each has its own message, so one capture can hold them all.
  Build(R"({"name": "n", "components": [{"type": "LocalizationImage", "Sprites": [{"language": "English"}]}]})");
  Build(R"({"name": "m", "components": [{"type": "Image"}, {"type": "LocalizationImage", "Sprites": [{"language": "English"}]}]})");
  Build(R"({"name": "t", "components": [{"type": "TextLabel"}, {"type": "LocalizationText", "Texts": [{"language": "English", "txt": ""}]}]})");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Image component is needed"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LocalizationImageData Sprite is null"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LocalizationText text is null"));
}

TEST_F(LocalizationComponentsTest, ImagesTakeTheLanguageSpriteAtItsNativeSize) {
  UseLocalizations(true);
  Localizations::Agent().SetCurrentLanguage(Language::Portuguese);
  // The node starts at 10 by 10, so matching the sprite's size proves that nativeSize resized it.
  engine::Node* node = Build(R"({"name": "i", "rect": {"size": [10, 10]}, "components": [{"type": "Image"},
    {"type": "LocalizationImage", "Sprites": [{"language": "Portuguese", "nativeSize": true,
      "sprite": {"atlas": "SpriteAtlas/Pack_PT", "spriteName": "Sign_GET"}}]}]})");
  const auto* image = node->GetComponent<engine::Image>();
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->name, "Sign_GET");
  EXPECT_EQ(node->rect.sizeDelta, image->sprite->size);
}

TEST_F(LocalizationComponentsTest, BadEntriesFailTheTemplateWithAReason) {
  engine::LogCapture log;
  // An unknown language name fails the whole node, not just the entry: the result is null and
  // exactly one error is logged.
  EXPECT_EQ(engine::Template::InstantiateJson(
                nlohmann::json::parse(R"({"components": [{"type": "LocalizationText", "Texts": [{"language": "Klingon"}]}]})"),
                scene.Root(), "bad"),
            nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace tavrin
