/*
 * Checks how JSON templates become node trees: layout, component creation, serialising back,
 * caching, and the errors reported for faulty files. The fixture points the asset path at a
 * scratch folder, where Write puts template files for Template to load by name. A registered Probe
 * component logs each creation step in a static list, which shows both the order of the steps and
 * whether the tree was complete by then. Loaded results, failures included, stay cached, so a test
 * that changes a file must clear the cache or bind another Runtime to see the new text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/res/component_registry.h"
#include "engine/res/paths.h"
#include "engine/res/template.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "support/scratch_path.h"

namespace engine {
namespace {

using nlohmann::json;

// Records what its creation step could see, so a test can tell whether the whole tree existed.
struct Probe : Component {
  // Shared by all probes and by all tests in the process, so SetUp has to clear it.
  static inline std::vector<std::string> created;
  float speed = 0;
  void OnCreate() override {
    // Climbs to the node just below the scene root, for example from btn_Sign through bar to
    // MenuPanel, and searches from there. In kPanel "last" is the final child, so finding it means
    // that the whole tree has been built.
    const Node* root = GetNode();
    while (root->Parent() && root->Parent()->Parent()) root = root->Parent();
    created.push_back(GetNode()->Name() + (root->FindInDescendants("last") ? "+last" : "-last"));
  }
};

void RegisterProbe() {
  // The factory reports a fault by filling in the error text and returning null. "speed" is
  // optional, and a probe without it keeps 0.
  ComponentRegistry::Register("Probe", [](Node& node, const json& properties, std::string& error) -> Component* {
    auto speed = properties.find("speed");
    // Checked before the component is added, so a bad value leaves no half-configured probe on the
    // node.
    if (speed != properties.end() && !speed->is_number()) {
      error = "\"speed\" is not a number";
      return nullptr;
    }
    auto* probe = node.AddComponent<Probe>();
    if (speed != properties.end()) probe->speed = speed->get<float>();
    return probe;
  });
}

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The asset path outlives the fixture, so the old value is kept here and put back in TearDown.
    savedAssets = Paths::Assets();
    dir = tavrin::test_support::TestScratchPath("tavrin-template");
    // Clears files that an interrupted earlier run may have left in the same folder.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Prefabs");
    Paths::SetAssets(dir);
    RegisterProbe();
    Probe::created.clear();
  }
  void TearDown() override {
    Paths::SetAssets(savedAssets);
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // test loads it.
    std::ofstream(dir / "Prefabs" / (name + ".json")) << text;
  }

  std::filesystem::path savedAssets;
  std::filesystem::path dir;
  Scene scene;
};

// Mixes a stretched root, an anchored bar, a hidden and transformed grandchild, and a trailing
// "last" node. Probes sit at two depths to show the order of creation.
constexpr const char* kPanel = R"({
  "name": "MenuPanel", "stretch": true,
  "components": [ { "type": "Probe", "speed": 2 } ],
  "children": [
    { "name": "bar", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 200] },
      "children": [ { "name": "btn_Sign", "shown": false, "components": [ { "type": "Probe" } ],
                      "rect": { "position": [10, -20], "scale": [2, 2], "rotation": 15 } } ] },
    { "name": "last" }
  ]
})";

TEST_F(TemplateTest, BuildsTheTreeAndRoundTripsThroughSerialize) {
  Write("MenuPanel", kPanel);
  Node* root = Template::Instantiate("Prefabs/MenuPanel", scene.Root());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Parent(), &scene.Root());
  // The stretched panel takes the full size of the scene root. The bar spans that width and adds
  // 200 of height at the top edge; with its pivot at the top centre it lands at y = 1920 / 2 =
  // 960.
  EXPECT_EQ(root->Size(), (Vec2{1080, 1920}));
  EXPECT_EQ(root->GetComponent<Probe>()->speed, 2);
  Node* bar = root->Find("bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Size(), (Vec2{1080, 200}));
  EXPECT_EQ(bar->WorldPosition(), (Vec3{0, 960, 0}));
  Node* sign = root->Find("bar/btn_Sign");
  ASSERT_NE(sign, nullptr);
  EXPECT_FALSE(sign->IsShown());
  EXPECT_EQ(sign->rect.rotation, 15);

  const json dumped = Template::Serialize(*root);
  // A component that was given no properties is written back with its type alone.
  EXPECT_EQ(dumped["children"][0]["children"][0]["components"], json::parse(R"([{"type": "Probe"}])"));
  Node* copy = Template::InstantiateJson(dumped, scene.Root(), "dump");
  ASSERT_NE(copy, nullptr);
  // The trees are compared through their dumps, so anything Serialize leaves out would go
  // unnoticed here. The position check that follows looks at the built nodes themselves.
  EXPECT_EQ(Template::Serialize(*copy), dumped);
  EXPECT_EQ(copy->Find("bar")->WorldPosition(), bar->WorldPosition());
}

TEST_F(TemplateTest, CreationStepsRunInOrderAfterTheWholeTreeExists) {
  Write("MenuPanel", kPanel);
  ASSERT_NE(Template::Instantiate("Prefabs/MenuPanel", scene.Root()), nullptr);
  // The parent's step comes before its descendant's, and both already see the last node.
  EXPECT_EQ(Probe::created, (std::vector<std::string>{"MenuPanel+last", "btn_Sign+last"}));
}

TEST_F(TemplateTest, LoadCachesTheParsedFile) {
  Write("MenuPanel", kPanel);
  const json* first = Template::Load("Prefabs/MenuPanel");
  ASSERT_NE(first, nullptr);
  // With the file gone, the second load can succeed only from the cache. The equal pointers show
  // that it is the same parsed object and not a copy.
  std::filesystem::remove(dir / "Prefabs" / "MenuPanel.json");
  EXPECT_EQ(Template::Load("Prefabs/MenuPanel"), first);
  EXPECT_NE(Template::Instantiate("Prefabs/MenuPanel", scene.Root()), nullptr);
}

// A template that failed is not read, parsed or logged again in the run: a mended file is only seen
// after the cache is cleared.
TEST_F(TemplateTest, AFailedLoadIsRememberedForTheRun) {
  Write("MenuPanel", R"({"name": "MenuPanel", )");
  // Captures from before the first attempt, so the single error has to cover three instantiations
  // and the later Load of the mended file.
  LogCapture log;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Template::Instantiate("Prefabs/MenuPanel", scene.Root()), nullptr);
  Write("MenuPanel", kPanel);
  EXPECT_EQ(Template::Load("Prefabs/MenuPanel"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  Template::ClearCache();
  EXPECT_NE(Template::Load("Prefabs/MenuPanel"), nullptr);
}

// The cache is the session's: a session started after a template was mended or changed reads the
// file as it is now, and neither session's reads or clearing reach into the other's.
TEST_F(TemplateTest, EachSessionReadsItsTemplatesItself) {
  // The two cases cover both kinds of cached result: a remembered failure, for which first is
  // null, and a remembered document.
  const struct {
    const char* label;
    const char* before;  // what the first session read
    const char* after;   // the file when the next session starts
  } cases[] = {
      {"mended", R"({"name": "MenuPanel", )", kPanel},
      {"changed", kPanel, R"({"name": "MenuPanel", "children": [{"name": "changed"}]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Template::ClearCache();
    Write("MenuPanel", c.before);
    const json* first = Template::Load("Prefabs/MenuPanel");
    Write("MenuPanel", c.after);
    {
      // The second session is bound for this block alone. The asset path is set again after
      // binding it, and the clearing at the end must leave the outer session's cache as it was.
      Runtime next;
      Runtime::Scope bound(next);
      Paths::SetAssets(dir);
      const json* loaded = Template::Load("Prefabs/MenuPanel");
      ASSERT_NE(loaded, nullptr);
      EXPECT_EQ(*loaded, json::parse(c.after));
      Template::ClearCache();
    }
    EXPECT_EQ(Template::Load("Prefabs/MenuPanel"), first) << "the first session keeps what it read";
  }
}

struct ErrorCase {
  const char* label;
  const char* text;  // nullptr: no file at all
  const char* message;
};

TEST_F(TemplateTest, EachFaultNamesFileAndFaultAndLeavesNothingBehind) {
  // A missing file is named without its extension, a file that was found with it. When the root
  // has no usable name, as in the last two cases, the node path starts with the template's own
  // name, MenuPanel.
  const ErrorCase cases[] = {
      {"missing", nullptr, "Load Template Error : Prefabs/MenuPanel: file not found"},
      {"malformed", R"({"name": "MenuPanel", )", "Load Template Error : Prefabs/MenuPanel.json: malformed JSON"},
      {"unknown type",
       R"({"name": "MenuPanel", "components": [{"type": "Probe"}],
           "children": [{"name": "btn_Sign", "components": [{"type": "Imagee"}]}]})",
       "Load Template Error : Prefabs/MenuPanel.json: unknown component type \"Imagee\" at MenuPanel/btn_Sign"},
      {"bad property",
       R"({"name": "MenuPanel", "children": [{"name": "a"}, {"name": "b", "components": [{"type": "Probe"},
           {"type": "Probe", "speed": "fast"}]}]})",
       "Load Template Error : Prefabs/MenuPanel.json: component \"Probe\": \"speed\" is not a number at MenuPanel/b"},
      {"bad rect", R"({"name": "MenuPanel", "children": [{"name": "a", "rect": {"size": [1]}}]})",
       "Load Template Error : Prefabs/MenuPanel.json: bad rect member \"size\" at MenuPanel/a"},
      {"misspelt member", R"({"name": "MenuPanel", "chidren": []})",
       "Load Template Error : Prefabs/MenuPanel.json: unknown member \"chidren\" at MenuPanel"},
      {"untyped component", R"({"components": [{"speed": 1}]})",
       "Load Template Error : Prefabs/MenuPanel.json: component without a \"type\" name at MenuPanel"},
      {"not a node", R"([1, 2])", "Load Template Error : Prefabs/MenuPanel.json: node is not an object at MenuPanel"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Failures are remembered, so without this the second case would get the first one's result
    // and log nothing.
    Template::ClearCache();
    std::filesystem::remove(dir / "Prefabs" / "MenuPanel.json");
    if (c.text) Write("MenuPanel", c.text);
    LogCapture log;
    EXPECT_EQ(Template::Instantiate("Prefabs/MenuPanel", scene.Root()), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, c.message);
    // In "bad property" a valid probe comes before the faulty one, and in "unknown type" the root
    // has one. Those nodes must be removed again without any creation step having run.
    EXPECT_EQ(scene.Root().ChildCount(), 0u);
    EXPECT_TRUE(Probe::created.empty());
    // The undone nodes are gone for good, not waiting for the end of the frame.
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(Probe::created.empty());
  }
}

}  // namespace
}  // namespace engine
