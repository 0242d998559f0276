/*
 * Builds small node trees in memory, runs CheckLayout over them and compares the findings, as
 * text, with the exact list expected. Comparing whole lists means an extra finding fails a test
 * just as a missing one does. TestScreen makes the controls and supplies a plain grey picture and
 * a made-up text measure, so the numbers in the messages can be worked out by hand. The guide
 * cases fill in the input themselves, because they also need a picture with the bubble and one
 * without it. Creation order matters throughout: a later sibling lies over an earlier one.
 */
#include "engine/ui/layout_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

namespace engine {
namespace {

// A screen of one colour behind a few controls; texts measure 20 units a character at size 40.
class TestScreen {
 public:
  Node& Add(Node& parent, const char* name, Vec2 position, Vec2 size) {
    Node* node = parent.CreateChild(name);
    node->rect.anchoredPosition = position;
    node->rect.sizeDelta = size;
    return *node;
  }
  Node& Panel(Node& parent, const char* name, Vec2 position, Vec2 size) {
    Node& node = Add(parent, name, position, size);
    node.AddComponent<Image>();
    return node;
  }
  Node& Label(Node& parent, const char* name, Vec2 position, Vec2 size, const char* text, Color color = kDark) {
    Node& node = Add(parent, name, position, size);
    auto* label = node.AddComponent<TextLabel>();
    label->SetText(text);
    label->color = color;
    return node;
  }
  // Goes through Panel, so a button also carries an Image.
  Node& ButtonNode(Node& parent, const char* name, Vec2 position, Vec2 size) {
    Node& node = Panel(parent, name, position, size);
    node.AddComponent<Button>();
    return node;
  }

  // Checks the whole tree, or with front set, that node's controls against what lies beneath them.
  // The controls are never drawn into the background, so contrast is measured against the same
  // grey wherever a text sits.
  std::vector<std::string> Findings(const Node* front = nullptr) {
    PixelImage background{1080, 1920, std::vector<std::uint8_t>(1080 * 1920 * 4, 0)};
    // Sets the three colour bytes of each pixel to 230 and leaves the fourth at 0.
    for (std::size_t i = 0; i < background.rgba.size(); i += 4) {
      background.rgba[i] = background.rgba[i + 1] = background.rgba[i + 2] = 230;
    }
    LayoutCheckInput input;
    input.root = &scene.Root();
    input.front = front;
    input.background = &background;
    input.mapping = Letterbox::Fit(1080, 1920);
    // Width is characters times half the font size, on one line: 6 characters at size 40 give 120
    // by 40. The width limit passed in is ignored, so texts never wrap.
    input.measure = [](const std::vector<TextRun>& runs, const TextStyle& style, float) {
      std::size_t characters = 0;
      for (const TextRun& run : runs) characters += run.text.size();
      return Vec2{characters * style.fontSize / 2, style.fontSize};
    };
    std::vector<std::string> lines;
    for (const LayoutFinding& finding : CheckLayout(input)) {
      // Keeps only the last part of the control's path. Without a slash, rfind gives npos, and
      // adding 1 wraps to 0, so the whole name stays. Paths inside the problem text are not
      // shortened.
      lines.push_back(finding.control.substr(finding.control.rfind('/') + 1) + ": " + finding.problem);
    }
    return lines;
  }

  static constexpr Color kDark{0.2f, 0.1f, 0.05f, 1};
  Scene scene;
};

class LayoutCheck : public ::testing::Test, public TestScreen {};

TEST_F(LayoutCheck, AWellLaidScreenHasNothingToReport) {
  Node& panel = Panel(scene.Root(), "Frame", {0, 0}, {800, 800});
  Label(panel, "text_Title", {0, 300}, {600, 80}, "Daily gift");  // 400 wide
  Node& button = ButtonNode(panel, "btn_Claim", {0, -200}, {400, 150});
  Label(button, "text", {0, 0}, {300, 100}, "Claim");
  Panel(button, "AdBadge", {-150, 0}, {80, 80});  // part of the button, over its pill
  EXPECT_EQ(Findings(), std::vector<std::string>{});
}

// Each case gets a new TestScreen, so controls of one case cannot cause findings in the next.
TEST(LayoutCheckFaults, NamesEachFaultByItsControl) {
  struct Case {
    const char* name;
    std::function<void(TestScreen&, Node&)> build;
    std::string expected;
  };
  const Case cases[] = {
      {"a text wider than its pill",
       [](TestScreen& t, Node& root) {
         Node& pill = t.Panel(root, "GiftLine", {0, 0}, {400, 80});
         // The text is centred, so its 60 units of excess split into 30 on either side.
         t.Label(pill, "text_GiftNum", {0, 0}, {400, 80}, "12345678901234567890123");  // 460 wide
       },
       "text_GiftNum: runs 30 px outside GiftLine"},
      {"a text off the edge of the screen",
       [](TestScreen& t, Node& root) { t.Label(root, "text_Start", {500, 0}, {200, 64}, "INICIO"); },  // 120 wide
       "text_Start: runs 20 px off the screen"},
      {"a button under a later control",
       [](TestScreen& t, Node& root) {
         // The button spans -75 to 75 in height and GiftLine 50 to 150, so a strip of 25 units is
         // covered.
         t.ButtonNode(root, "btn_Nothanks", {0, 0}, {400, 150});
         t.Panel(root, "GiftLine", {0, 100}, {600, 100});
       },
       "btn_Nothanks: covered by GiftLine"},
      {"white on a light panel",
       [](TestScreen& t, Node& root) { t.Label(root, "text_DayNum", {0, 0}, {400, 80}, "Day 1", Color{1, 1, 1, 1}); },
       "text_DayNum: contrast 1.25:1 against what is behind it (needs 4.5:1)"},
      {"a close button of 30 points",
       [](TestScreen& t, Node& root) { t.ButtonNode(root, "btn_Close", {0, 0}, {90, 200}); },
       "btn_Close: 30 points across, smaller than a finger (44)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestScreen fresh;
    c.build(fresh, fresh.scene.Root());
    EXPECT_EQ(fresh.Findings(), std::vector<std::string>{c.expected});
  }
}

// The same tree is checked twice, with only the OverlapIntended component added between, so that
// component alone must silence the finding.
TEST_F(LayoutCheck, AnOverlapTheTemplateMeansIsNotReported) {
  Node& button = ButtonNode(scene.Root(), "btn_Spin", {0, 0}, {400, 150});
  Node& hand = Panel(scene.Root(), "GuideHand", {0, 50}, {200, 200});
  EXPECT_EQ(Findings(), std::vector<std::string>{"btn_Spin: covered by GuideHand"});
  hand.AddComponent<OverlapIntended>();
  EXPECT_EQ(Findings(), std::vector<std::string>{});
  (void)button;
}

// The button spans -775 to -625 in height and lands on the counter at -700. The dimming backdrop
// and the frame also lie over texts of the game, yet being no buttons they must not be reported.
TEST_F(LayoutCheck, BeneathAPopUpOnlyWhatItsControlsLandOnIsReported) {
  Node& game = Add(scene.Root(), "GamePanel", {0, 0}, {1080, 1920});
  Label(game, "text_Counter", {0, -700}, {300, 80}, "12");
  Label(game, "text_Hidden", {0, 0}, {300, 80}, "behind the frame");
  Node& popup = Add(scene.Root(), "PopPanel", {0, 0}, {1080, 1920});
  Panel(popup, "Backdrop", {0, 0}, {1080, 1920}).GetComponent<Image>()->color = {0, 0, 0, 0.7f};
  Panel(popup, "Frame", {0, 0}, {800, 800});
  ButtonNode(popup, "btn_GiveUp", {0, -700}, {320, 150});
  EXPECT_EQ(Findings(&popup), std::vector<std::string>{"btn_GiveUp: lies over GamePanel/text_Counter beneath it"});
}

// A guide step: a full-screen mask with its bubble, the explained button raised above it (or left
// beneath it). The bubble's drawn pixels are painted into the frame by hand: a body and a 21-pixel
// arrow on its top edge. On the 1080 x 1920 screen a pixel is a design unit.
TEST(LayoutCheckGuide, TheExplainedControlIsReachableAndTheArrowEndsAtIt) {
  struct Case {
    const char* name;
    bool raised;         // the button drawn above the mask
    float bubbleTop;     // design y of the bubble's top edge (the button's bottom edge is at 740)
    int arrowLeft;       // pixel column where the arrow starts (the button spans 90 to 390)
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"the arrow touching the button", true, 740, 230, {}},
      {"a bubble floating below the bar", true, 650, 230, {"trans_guideBase: stops 90 px short of btn_Cash"}},
      {"an arrow beside the button", true, 740, 600, {"trans_guideBase: points 220 px right of btn_Cash"}},
      {"the button left under the mask", false, 740, 230,
       {"btn_Cash: lies under the guide's mask, out of the finger's reach"}},
  };
  // The bar's centre is at 860, so the button's is at 815 and its lower edge at 815 - 75 = 740.
  // The mask's offset of -860 cancels the bar's and centres it on the screen.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestScreen t;
    Node& bar = t.Add(t.scene.Root(), "rect_Top", {0, 860}, {1080, 200});
    // Created before the mask, the button ends up beneath it; the raised one is created after the
    // mask, further down.
    if (!c.raised) t.ButtonNode(bar, "btn_Cash", {-300, -45}, {300, 150});
    Node& mask = t.ButtonNode(bar, "trans_guideMask", {0, -860}, {1080, 1920});
    // The bubble is 260 high, so a centre 130 below bubbleTop puts its top edge exactly there.
    Node& bubble = t.Panel(mask, "trans_guideBase", {0, c.bubbleTop - 130}, {900, 260});
    Node& button = c.raised ? t.ButtonNode(bar, "btn_Cash", {-300, -45}, {300, 150}) : *bar.Find("btn_Cash");

    PixelImage without{1080, 1920, std::vector<std::uint8_t>(1080 * 1920 * 4, 120)};
    // Both pictures start out equal, so they differ only where the bubble is painted.
    PixelImage with = without;
    // Changes only the first byte of a pixel, from 120 to 255; x1 and y1 are exclusive.
    const auto paint = [&with](int x0, int y0, int x1, int y1) {
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) with.rgba[(static_cast<std::size_t>(y) * with.width + x) * 4] = 255;
      }
    };
    // Design y grows upwards from the middle, pixel rows downwards from the top: 740 becomes row
    // 220, the button's lower edge, and 650 becomes row 310, hence 90 px short.
    const int top = static_cast<int>(960 - c.bubbleTop);
    // Starting at 230, the arrow's middle is column 240, the button's centre. Starting at 600, its
    // middle is 610, which is 220 past the button's right edge at 390.
    paint(c.arrowLeft, top, c.arrowLeft + 21, top + 30);
    paint(90, top + 30, 990, top + 260);

    LayoutCheckInput input;
    input.root = &t.scene.Root();
    input.front = &mask;
    input.explained = &button;
    input.bubble = &bubble;
    input.background = &with;
    input.withoutBubble = &without;
    input.mapping = Letterbox::Fit(1080, 1920);
    // The tree holds no text, so an empty size is enough.
    input.measure = [](const std::vector<TextRun>&, const TextStyle&, float) { return Vec2{}; };
    std::vector<std::string> lines;
    for (const LayoutFinding& finding : CheckLayout(input)) {
      lines.push_back(finding.control.substr(finding.control.rfind('/') + 1) + ": " + finding.problem);
    }
    EXPECT_EQ(lines, c.expected);
  }
}

TEST(LayoutContrast, FollowsTheWcagRatio) {
  EXPECT_NEAR(ContrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0f, 0.01f);
  EXPECT_NEAR(ContrastRatio({1, 1, 1, 1}, {1, 1, 1, 1}), 1.0f, 0.001f);
  EXPECT_NEAR(ContrastRatio({0.4627f, 0.4627f, 0.4627f, 1}, {1, 1, 1, 1}), 4.54f, 0.02f);  // #767676
}

}  // namespace
}  // namespace engine
