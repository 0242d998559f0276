/*
 * Checks what the widgets draw, what they tell their listeners and how templates build them.
 * UiScene supplies a scene and a canvas that records draw calls, so a test compares rectangles,
 * colours and texture offsets instead of pixels on a screen. UiTemplates adds a scratch asset
 * folder and the registered component types. No frames are ticked here: a widget has to be right
 * straight after the call that changed it, and destroyed components go when the deferred destroys
 * are run by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/render/recording_canvas.h"
#include "engine/res/component_registry.h"
#include "engine/res/paths.h"
#include "engine/res/template.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"
#include "engine/ui/button.h"
#include "engine/ui/erase_mask.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scene_draw.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_components.h"
#include "support/scratch_path.h"

namespace engine {
namespace {

const Color kWhite{};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

struct TagCase {
  const char* text;
  std::vector<TextRun> runs;
};

TEST(UiWidgets, ColorTagsSplitTextIntoRuns) {
  // Tags nest, so after c the colour returns from blue to green, not to white. Neighbouring runs
  // of one colour are joined, as in "ab", and empty runs are dropped. An opening tag without its
  // own close stays as text, yet a complete pair inside it still colours its part.
  const TagCase cases[] = {
      {"plain", {{"plain", kWhite}}},
      {"", {}},
      {"<color=#ff0000>red</color> rest", {{"red", kRed}, {" rest", kWhite}}},
      {"a<color=#00ff00>b<color=#0000ff>c</color>d</color>e",
       {{"a", kWhite}, {"b", kGreen}, {"c", kBlue}, {"d", kGreen}, {"e", kWhite}}},
      {"<color=#FF0000>a</color><color=#ff0000>b</color>", {{"ab", kRed}}},
      {"<color=#ff000080>x</color>", {{"x", {1, 0, 0, 128 / 255.0f}}}},
      {"<color=#ff0000></color>", {}},
      // Broken or unpaired tags are text.
      {"<color=#zzzzzz>x</color>", {{"<color=#zzzzzz>x</color>", kWhite}}},
      {"<color=#ff0000>never closed", {{"<color=#ff0000>never closed", kWhite}}},
      {"stray</color> close", {{"stray</color> close", kWhite}}},
      {"<color=#ff0000 x", {{"<color=#ff0000 x", kWhite}}},
      {"<color=#ff00>short</color>", {{"<color=#ff00>short</color>", kWhite}}},
      {"<color=#ff0000>a<color=#00ff00>b</color>", {{"<color=#ff0000>a", kWhite}, {"b", kGreen}}},
      {"<b>bold</b> is not ours", {{"<b>bold</b> is not ours", kWhite}}},
  };
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<TextRun> runs = ParseColorTags(c.text, kWhite);
    // The loop below indexes the expected runs by the actual count, so a difference in length has
    // to stop the test here.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text);
      EXPECT_EQ(runs[i].color, c.runs[i].color);
    }
  }
}

class UiScene : public ::testing::Test {
 protected:
  Node* Child(Node& parent, std::string name, Vec2 size = {100, 100}, Vec2 position = {}) {
    Node* node = parent.CreateChild(std::move(name));
    node->rect.sizeDelta = size;
    node->rect.anchoredPosition = position;
    return node;
  }
  // The name matters: the recording canvas reports it, and tests tell draws apart by it.
  static SpritePtr MakeSprite(std::string name, Vec2 size = {100, 100}) {
    return std::make_shared<Sprite>(Sprite{std::move(name), {}, size});
  }

  Scene scene;
  RecordingCanvas canvas;
};

TEST_F(UiScene, TextLabelKeepsTagsOutOfItsShownTextAndFollowsItsColour) {
  auto* label = Child(scene.Root(), "Label")->AddComponent<TextLabel>();
  label->SetText("<color=#ff7a39>12</color>/5M");
  EXPECT_EQ(label->Text(), "<color=#ff7a39>12</color>/5M");
  EXPECT_EQ(label->PlainText(), "12/5M");
  EXPECT_FALSE(label->raycastTarget);

  // The text is not set again, so the runs must follow a colour changed afterwards. The untagged
  // run takes the whole new colour, while the tagged one keeps its own red, green and blue and
  // takes only the alpha.
  label->color = {0, 0, 0, 0.5f};
  ASSERT_EQ(label->Runs().size(), 2u);
  EXPECT_EQ(label->Runs()[1].color, label->color);
  EXPECT_FLOAT_EQ(label->Runs()[0].color.a, 0.5f) << "a tag keeps the label's alpha";
}

TEST_F(UiScene, DrawGoesInTreeOrderWithGroupAlphaAndSkipsWhatIsNotShown) {
  auto addImage = [&](Node& parent, std::string name, Color color) {
    Image* image = Child(parent, name)->AddComponent<Image>();
    image->sprite = MakeSprite(name);
    image->color = color;
    return image->GetNode();
  };
  Node* a = addImage(scene.Root(), "A", kWhite);
  addImage(*a, "AChild", kWhite);
  Node* faded = Child(scene.Root(), "Faded");
  faded->AddComponent<Group>()->alpha = 0.5f;
  addImage(*faded, "Half", {1, 1, 1, 0.8f});
  Node* inner = Child(*faded, "Inner");
  inner->AddComponent<Group>()->alpha = 0.5f;
  addImage(*inner, "Quarter", kWhite);
  Node* gone = Child(scene.Root(), "Gone");
  gone->AddComponent<Group>()->alpha = 0;
  addImage(*gone, "Invisible", kWhite);
  addImage(scene.Root(), "Hidden", kWhite)->SetShown(false);
  addImage(scene.Root(), "Disabled", kWhite)->GetComponent<Image>()->SetEnabled(false);
  addImage(scene.Root(), "Clear", {1, 1, 1, 0});
  addImage(scene.Root(), "Last", kWhite);

  // Alphas multiply down the tree: Half gets 0.8 * 0.5 = 0.4 and Quarter 0.5 * 0.5 = 0.25. Four
  // nodes are left out for different reasons: a group alpha of 0, a hidden node, a disabled image
  // and a colour with alpha 0.
  DrawScene(scene, canvas);
  std::vector<std::string> drawn;
  for (const auto& draw : canvas.Draws()) drawn.push_back(draw.sprite);
  EXPECT_EQ(drawn, (std::vector<std::string>{"A", "AChild", "Half", "Quarter", "Last"}));
  EXPECT_FLOAT_EQ(canvas.FindSprite("Half")->color.a, 0.4f);
  EXPECT_FLOAT_EQ(canvas.FindSprite("Quarter")->color.a, 0.25f);
}

TEST_F(UiScene, ScrollViewClipsItsContent) {
  Node* view = Child(scene.Root(), "View", {400, 400}, {100, 0});
  Node* content = Child(*view, "Content", {400, 1000});
  auto* scroll = view->AddComponent<ScrollView>();
  scroll->content = content;
  Child(*content, "Row")->AddComponent<Image>()->sprite = MakeSprite("Row");
  Child(scene.Root(), "After")->AddComponent<Image>()->sprite = MakeSprite("After");

  DrawScene(scene, canvas);
  const auto& draws = canvas.Draws();
  // The view has no image, so the clip is the first call. Its left edge is 100 - 400 / 2 = -100.
  // The clip must be popped before After is drawn, or that sibling would be cut to the view as
  // well.
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_EQ(draws[0].call, CanvasCall::PushClip);
  EXPECT_FLOAT_EQ(draws[0].worldRect.x, -100);
  EXPECT_FLOAT_EQ(draws[0].worldRect.width, 400);
  EXPECT_EQ(draws[1].sprite, "Row");
  EXPECT_EQ(draws[2].call, CanvasCall::PopClip);
  EXPECT_EQ(draws[3].sprite, "After");
}

TEST_F(UiScene, FilledImageShowsOnlyItsShare) {
  Image* image = Child(scene.Root(), "Bar", {400, 100})->AddComponent<Image>();
  image->sprite = MakeSprite("Bar");
  image->type = ImageType::Filled;
  image->SetFillAmount(0.25f);

  // Clears first, so the result holds this draw alone. It returns a copy of the list, which stays
  // valid through the next clear.
  auto drawOnce = [&] {
    canvas.Clear();
    image->Draw(canvas, 1);
    return canvas.Draws();
  };
  auto draws = drawOnce();
  ASSERT_EQ(draws.size(), 1u);
  // The bar spans x -200 to 200, and a quarter of 400 is 100, starting at the left. The texture is
  // cut by the same share, so the picture is cropped and not squeezed.
  EXPECT_FLOAT_EQ(draws[0].localRect.x, -200);
  EXPECT_FLOAT_EQ(draws[0].localRect.width, 100);
  EXPECT_EQ(draws[0].uvScale, (Vec2{0.25f, 1}));
  EXPECT_EQ(draws[0].uvOffset, (Vec2{0, 0}));

  // From the right the piece starts at 200 - 100 = 100. Its texture starts at 0.75, and the
  // material's own offset is added on top.
  image->fillOrigin = FillOrigin::Right;
  image->material.textureOffset = {0.08f, 0};
  draws = drawOnce();
  EXPECT_FLOAT_EQ(draws[0].localRect.x, 100);
  EXPECT_FLOAT_EQ(draws[0].uvOffset.x, 0.08f + 0.75f);

  image->material.textureOffset = {};
  // The bar is 100 high and spans y -50 to 50, so a quarter from the top covers 25 to 50 and shows
  // the texture from 0.75 upwards.
  image->fillMethod = FillMethod::Vertical;
  image->fillOrigin = FillOrigin::Top;
  draws = drawOnce();
  EXPECT_FLOAT_EQ(draws[0].localRect.y, 25);
  EXPECT_FLOAT_EQ(draws[0].localRect.height, 25);
  EXPECT_FLOAT_EQ(draws[0].uvOffset.y, 0.75f);

  image->SetFillAmount(-3);
  EXPECT_TRUE(drawOnce().empty());
  image->SetFillAmount(std::nanf(""));
  EXPECT_EQ(image->FillAmount(), 0);
}

// A radial fill from the top, clockwise: the drawn pieces lie in the swept quarters and cover
// about the swept share.
TEST_F(UiScene, RadialFillSweepsClockwiseFromTheTop) {
  Image* image = Child(scene.Root(), "Clock", {200, 200})->AddComponent<Image>();
  image->sprite = MakeSprite("Clock");
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Radial;
  image->fillOrigin = FillOrigin::Top;
  struct Sweep {
    float amount;
    Rect within;
  };
  // The image spans -100 to 100 both ways with y upwards. A quarter sweep must stay in the upper
  // right square and a half sweep in the right half. An eighth has the same bounds as a quarter,
  // so only the area check tells them apart.
  const Sweep sweeps[] = {{0.25f, {0, 0, 100, 100}}, {0.5f, {0, -100, 100, 200}}, {0.125f, {0, 0, 100, 100}},
                          {0.8f, {-100, -100, 200, 200}}};
  for (const Sweep& sweep : sweeps) {
    SCOPED_TRACE(sweep.amount);
    image->SetFillAmount(sweep.amount);
    canvas.Clear();
    image->Draw(canvas, 1);
    float area = 0;
    for (const auto& draw : canvas.Draws()) {
      const Rect& r = draw.localRect;
      EXPECT_GE(r.x, sweep.within.x - 1e-3f);
      EXPECT_LE(r.x + r.width, sweep.within.x + sweep.within.width + 1e-3f);
      EXPECT_GE(r.y, sweep.within.y - 1e-3f);
      EXPECT_LE(r.y + r.height, sweep.within.y + sweep.within.height + 1e-3f);
      // Areas are simply added, so pieces that overlapped would count twice and push the share
      // past the tolerance of 0.02.
      area += r.width * r.height;
    }
    EXPECT_NEAR(area / (200 * 200), sweep.amount, 0.02f);
  }
}

TEST_F(UiScene, ImageSizesAndFitsItsSprite) {
  Image* image = Child(scene.Root(), "Icon", {100, 100})->AddComponent<Image>();
  image->sprite = MakeSprite("Wide", {200, 100});
  image->preserveAspect = true;
  // A 200 x 100 sprite in a 100 x 100 rect is scaled by 0.5 to 100 x 50. It stays centred, so it
  // starts at y -25.
  image->Draw(canvas, 1);
  EXPECT_FLOAT_EQ(canvas.Draws()[0].localRect.width, 100);
  EXPECT_FLOAT_EQ(canvas.Draws()[0].localRect.height, 50);
  EXPECT_FLOAT_EQ(canvas.Draws()[0].localRect.y, -25);

  image->SetNativeSize();
  EXPECT_EQ(image->GetNode()->rect.sizeDelta, (Vec2{200, 100}));

  image->sprite = nullptr;  // a plain coloured rect
  canvas.Clear();
  image->Draw(canvas, 0.5f);
  ASSERT_EQ(canvas.Draws().size(), 1u);
  EXPECT_EQ(canvas.Draws()[0].call, CanvasCall::Fill);
  EXPECT_FLOAT_EQ(canvas.Draws()[0].color.a, 0.5f);
}

TEST_F(UiScene, SliderStretchesItsFillByTheValue) {
  Node* node = Child(scene.Root(), "Energy", {300, 40});
  auto* slider = node->AddComponent<Slider>();
  slider->fill = Child(*node, "Fill");
  slider->handle = Child(*node, "Handle");
  std::vector<float> heard;
  slider->AddListener([&](float v) { heard.push_back(v); });

  slider->SetRange(0, 20);
  slider->SetValue(5);
  EXPECT_FLOAT_EQ(slider->fill->rect.anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(slider->fill->rect.anchorMin.x, 0);
  EXPECT_FLOAT_EQ(slider->handle->rect.anchorMin.x, 0.25f);
  // 35 is clamped to the maximum of 20 and reported as 20. The next call brings no change and
  // stays silent, NaN becomes 0 and is reported, and the last set to 10 is silent by request. That
  // leaves 5, 20 and 0.
  slider->SetValue(35);
  slider->SetValue(20);  // unchanged: no listener call
  EXPECT_FLOAT_EQ(slider->fill->rect.anchorMax.x, 1);
  slider->SetValue(std::nanf(""));
  slider->SetValueWithoutNotify(10);
  EXPECT_EQ(heard, (std::vector<float>{5, 20, 0}));
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.5f);

  slider->SetRange(4, 4);  // an empty range reads as empty, never as a division by zero
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0);
}

TEST_F(UiScene, ToggleGroupTurnsTheOthersOffFirst) {
  auto* group = scene.Root().AddComponent<ToggleGroup>();
  std::vector<std::string> heard;
  std::vector<Toggle*> tabs;
  for (const char* name : {"Dice", "Slots", "Wheel"}) {
    auto* toggle = Child(scene.Root(), name)->AddComponent<Toggle>();
    toggle->AddListener([&heard, name](bool on) { heard.push_back(std::string(name) + (on ? " on" : " off")); });
    toggle->SetGroup(group);
    tabs.push_back(toggle);
  }
  tabs[0]->SetIsOn(true);
  tabs[2]->SetIsOn(true);
  // The order is part of the contract: the old toggle reports off before the new one reports on,
  // so a listener never hears of two being on.
  EXPECT_EQ(heard, (std::vector<std::string>{"Dice on", "Dice off", "Wheel on"}));
  EXPECT_EQ(group->ActiveToggle(), tabs[2]);

  heard.clear();
  tabs[2]->SetIsOn(false);  // the last one on stays on
  EXPECT_TRUE(tabs[2]->IsOn());
  EXPECT_TRUE(heard.empty());

  // A toggle that joins while on takes over the group.
  auto* late = Child(scene.Root(), "Late")->AddComponent<Toggle>();
  late->SetIsOnWithoutNotify(true);
  late->SetGroup(group);
  EXPECT_FALSE(tabs[2]->IsOn());

  // Destruction is deferred, so the toggles lose their group only once the next call runs. After
  // that the last one on can be switched off.
  group->Destroy();  // its toggles carry on alone
  scene.RunDeferredDestroys();
  EXPECT_EQ(late->Group(), nullptr);
  late->SetIsOn(false);
  EXPECT_FALSE(late->IsOn());
}

TEST_F(UiScene, EraseMaskClearsTheBrushStrokeAndCountsIt) {
  Node* cover = Child(scene.Root(), "Cover", {400, 400}, {1000, 0});
  cover->rect.localScale = {2, 2, 1};  // world: 800 x 800 around (1000, 0)
  auto* mask = cover->AddComponent<EraseMask>();
  // The radius counts in the cover's own units, not in world units. One stamp therefore clears pi
  // * 40 * 40 of 400 * 400, about 3 percent, although the cover is shown at twice that size. The
  // mask has one pixel for every 4 units.
  mask->brushRadius = 40;
  ASSERT_EQ(mask->Mask().width, 100);
  EXPECT_EQ(mask->ErasedFraction(), 0);

  const auto revision = mask->Mask().revision;
  mask->Stamp({1000, 0});
  const float disc = 3.14159f * 40 * 40 / (400 * 400);
  EXPECT_NEAR(mask->ErasedFraction(), disc, disc * 0.1f);
  EXPECT_NE(mask->Mask().revision, revision);
  // The alpha byte of pixel (50, 50): rows are 100 pixels long, each pixel has four bytes and
  // alpha is the fourth, which gives index 20203.
  const std::size_t centre = (50 * 100 + 50) * 4 + 3;
  EXPECT_EQ(mask->Mask().rgba[centre], 0);

  const auto afterOne = mask->Mask().revision;
  // A repeated stamp, one far outside and one at NaN clear no new pixel, so the revision must stay
  // the same.
  mask->Stamp({1000, 0});
  mask->Stamp({1e30f, 1e30f});
  mask->Stamp({std::nanf(""), 0});
  EXPECT_EQ(mask->Mask().revision, afterOne) << "nothing new was cleared";
  EXPECT_NEAR(mask->ErasedFraction(), disc, disc * 0.1f);

  // Across the whole width: a band two radii high, plus nothing outside the cover.
  mask->StampLine({0, 0}, {2000, 0});
  // The line runs from x 0 to 2000 while the cover spans 600 to 1400, so the band crosses its full
  // width. It is 80 of 400 units high, a share of 0.2.
  EXPECT_NEAR(mask->ErasedFraction(), 80.0f / 400, 0.02f);

  canvas.Clear();
  DrawScene(scene, canvas);
  ASSERT_EQ(canvas.Draws().size(), 1u);
  EXPECT_EQ(canvas.Draws()[0].call, CanvasCall::Pixels);
  EXPECT_EQ(canvas.Draws()[0].pixels, &mask->Mask());

  mask->Reset();
  EXPECT_EQ(mask->ErasedFraction(), 0);
  EXPECT_EQ(mask->Mask().rgba[centre], 255);
}

// Templates build widgets through the registry; references find nodes of the same template.
class UiTemplates : public UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    RegisterUiComponents();
    // The asset folder is a setting shared beyond this fixture. It is saved here and put back in
    // TearDown, or later tests would look for assets in a folder that has been deleted.
    previousAssets_ = Paths::Assets();
    assets_ = tavrin::test_support::TestScratchPath("tavrin-ui-templates");
    std::filesystem::create_directories(assets_ / "Sprites");
    std::filesystem::create_directories(assets_ / "SpriteAtlas/Menu");
    WriteSvg(assets_ / "Sprites/Green.svg", 120, 60);
    WriteSvg(assets_ / "SpriteAtlas/Menu/Gold.svg", 30, 30);
    Paths::SetAssets(assets_);
  }
  void TearDown() override {
    Paths::SetAssets(previousAssets_);
    std::filesystem::remove_all(assets_);
    UiScene::TearDown();
  }
  static void WriteSvg(const std::filesystem::path& file, int w, int h) {
    // The picture has no shapes, as the tests need only its size. The temporary stream closes the
    // file at the end of the statement.
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
                        << "\"></svg>";
  }
  Component* Make(const char* type, const nlohmann::json& properties, std::string& error) {
    const ComponentRegistry::Factory* factory = ComponentRegistry::Find(type);
    // Functions that return a value cannot use ASSERT, so a missing factory is reported here and
    // then guarded by the null result below. Each call adds a new node under the root, even when
    // the factory fails.
    EXPECT_NE(factory, nullptr) << type;
    return factory ? (*factory)(*Child(scene.Root(), "Node"), properties, error) : nullptr;
  }

  std::filesystem::path assets_;
  std::filesystem::path previousAssets_;
};

TEST_F(UiTemplates, WidgetsAndTheirReferencesComeFromTemplates) {
  // Both toggles have a child called On. tog_A names it alone and tog_B by path, and each must end
  // up with its own. The slider refers to a child that is listed after its components, so such
  // names have to be resolved once the nodes exist.
  const auto description = nlohmann::json::parse(R"({
    "name": "Panel",
    "components": [{"type": "Group", "alpha": 0.5, "blocksInput": false}, {"type": "ToggleGroup"}],
    "children": [
      {"name": "btn_Accept", "components": [
        {"type": "Image", "sprite": "Sprites/Green", "nativeSize": true, "color": "#ff000080"},
        {"type": "Button", "interactable": false, "transition": "spriteSwap",
         "disabledSprite": {"atlas": "SpriteAtlas/Menu", "spriteName": "Gold"}}]},
      {"name": "Icon", "components": [{"type": "Image", "atlas": "SpriteAtlas/Menu", "spriteName": "Gold",
        "imageType": "filled", "fillMethod": "radial", "fillAmount": 0.3, "floats": {"_Alpha": 0.7}}]},
      {"name": "slider_Energy", "components": [{"type": "Slider", "max": 20, "value": 5, "fill": "Fill"}],
       "children": [{"name": "Fill"}]},
      {"name": "tog_A", "components": [{"type": "Toggle", "isOn": true, "group": "Panel", "graphic": "On"}],
       "children": [{"name": "On"}]},
      {"name": "tog_B", "components": [{"type": "Toggle", "group": "Panel", "graphic": "tog_B/On"}],
       "children": [{"name": "On"}]},
      {"name": "Label", "components": [{"type": "TextLabel", "text": "<color=#ff7a39>3</color>/5",
        "fontSize": 52, "align": "left", "wrap": true}]}
    ]})");
  Node* panel = Template::InstantiateJson(description, scene.Root(), "test");
  ASSERT_NE(panel, nullptr);

  EXPECT_FLOAT_EQ(panel->GetComponent<Group>()->alpha, 0.5f);
  EXPECT_FALSE(panel->GetComponent<Group>()->blocksInput);

  Node* accept = panel->Find("btn_Accept");
  auto* button = accept->GetComponent<Button>();
  EXPECT_EQ(accept->rect.sizeDelta, (Vec2{120, 60}));
  EXPECT_FLOAT_EQ(accept->GetComponent<Image>()->color.a, 128 / 255.0f);
  EXPECT_EQ(button->targetGraphic, accept->GetComponent<Image>());
  // No frame has run, so the disabled sprite must be in place as soon as the template is built.
  ASSERT_NE(accept->GetComponent<Image>()->overrideSprite, nullptr);
  EXPECT_EQ(accept->GetComponent<Image>()->overrideSprite->name, "Gold") << "disabled at creation";

  auto* icon = panel->Find("Icon")->GetComponent<Image>();
  EXPECT_EQ(icon->sprite->name, "Gold");
  EXPECT_EQ(icon->fillMethod, FillMethod::Radial);
  EXPECT_EQ(icon->fillOrigin, FillOrigin::Top);
  EXPECT_FLOAT_EQ(icon->material.GetFloat("_Alpha"), 0.7f);

  Node* energy = panel->Find("slider_Energy");
  EXPECT_FLOAT_EQ(energy->Find("Fill")->rect.anchorMax.x, 0.25f);

  auto* a = panel->Find("tog_A")->GetComponent<Toggle>();
  auto* b = panel->Find("tog_B")->GetComponent<Toggle>();
  EXPECT_EQ(a->Group(), panel->GetComponent<ToggleGroup>());
  EXPECT_TRUE(panel->Find("tog_A/On")->IsShown());
  EXPECT_FALSE(panel->Find("tog_B/On")->IsShown()) << "each toggle's own \"On\", nearest first";
  b->SetIsOn(true);
  EXPECT_FALSE(a->IsOn());

  auto* label = panel->Find("Label")->GetComponent<TextLabel>();
  EXPECT_EQ(label->PlainText(), "3/5");
  EXPECT_FLOAT_EQ(label->Style().fontSize, 52);
  EXPECT_EQ(label->Style().horizontal, HorizontalAlign::Left);
  EXPECT_TRUE(label->Style().wrap);
}

// A component type, properties it must refuse, and a piece of the error text that tells the reader
// what was wrong.
struct BadProperties {
  const char* type;
  const char* json;
  const char* mentions;
};

TEST_F(UiTemplates, BadPropertiesAreNamedAndBuildNothing) {
  const BadProperties cases[] = {
      {"Image", R"({"color": "red"})", "\"color\""},
      {"Image", R"({"imageType": "tiled"})", "simple|filled"},
      {"Image", R"({"sprite": "Sprites/Missing"})", "\"sprite\""},
      {"Image", R"({"atlas": "SpriteAtlas/Menu"})", "spriteName"},
      {"Image", R"({"atlas": "SpriteAtlas/Menu", "spriteName": "Nope"})", "Nope"},
      {"Image", R"({"textureOffset": [1]})", "two numbers"},
      {"Image", R"({"floats": {"_Alpha": "1"}})", "_Alpha"},
      {"TextLabel", R"({"text": 12})", "\"text\""},
      {"Button", R"({"interactable": "yes"})", "interactable"},
      {"Slider", R"({"value": "half"})", "\"value\""},
      {"ScrollView", R"({})", "\"content\" is missing"},
      {"Group", R"([1, 2])", "JSON object"},
      {"EraseMask", R"({"unitsPerPixel": 0})", "unitsPerPixel"},
      {"Toggle", R"({"enabled": 1})", "enabled"},
  };
  for (const BadProperties& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.json);
    LogCapture log;
    std::string error;
    Node* before = scene.Root().Child(scene.Root().ChildCount() - 1);
    EXPECT_EQ(Make(c.type, nlohmann::json::parse(c.json), error), nullptr);
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_NE(error.find(c.type), std::string::npos) << error;
    Node* node = scene.Root().Child(scene.Root().ChildCount() - 1);
    // The new node comes from Make and remains after the failure. What matters is that it has no
    // components, so a refused description leaves no half-built widget behind.
    EXPECT_NE(node, before);
    EXPECT_TRUE(node->Components().empty());
  }
}

TEST_F(UiTemplates, UnresolvedReferencesAndUnknownKeysAreLogged) {
  LogCapture log;
  std::string error;
  // Neither mistake stops the slider from being built: the unresolved name leaves fill null and
  // logs an error, and the unknown key logs a warning. The cast relies on the factory for "Slider"
  // making a Slider.
  auto* slider = static_cast<Slider*>(Make("Slider", nlohmann::json::parse(R"({"fill": "Nowhere", "colour": 1})"), error));
  ASSERT_NE(slider, nullptr) << error;
  EXPECT_EQ(slider->fill, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Slider on \"Node\": node \"Nowhere\" not found"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Slider: unknown property \"colour\" ignored"));
}

}  // namespace
}  // namespace engine
