/*
 * Builds the test ad's nodes in code and wires its buttons to a SimulatedAdView component. The
 * view never calls the network: taps change the shared session, and the network reads it on its
 * next poll. Each update keeps the ad last among its siblings and redraws the countdown from the
 * session's end time. Closing records the time and destroys the node, and destruction by any other
 * route records it too.
 */
#include "engine/platform/simulated_ad_view.h"

#include <cmath>
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_time.h"
#include "engine/ui/button.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

namespace engine {

namespace {

Node* Panel(Node& parent, const char* name, Vec2 position, Vec2 size, Color color) {
  Node* node = parent.CreateChild(name);
  node->rect.anchoredPosition = position;
  node->rect.sizeDelta = size;
  node->AddComponent<Image>()->color = color;
  return node;
}

TextLabel* Label(Node& parent, const char* name, const std::string& text, float fontSize, bool bold, Vec2 position,
                 Vec2 size, Color color = {1, 1, 1, 1}) {
  Node* node = parent.CreateChild(name);
  node->rect.anchoredPosition = position;
  node->rect.sizeDelta = size;
  auto* label = node->AddComponent<TextLabel>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetBold(bold);
  label->SetWrap(true);
  label->color = color;
  return label;
}

Node* ButtonNode(Node& parent, const char* name, const std::string& caption, Vec2 position, Vec2 size, Color color,
                 std::function<void()> onClick) {
  Node* node = Panel(parent, name, position, size, color);
  node->AddComponent<Button>()->AddListener(std::move(onClick));
  // The caption is sized from the button's height: 130 gives a font size of 52, and 140 gives 56.
  Label(*node, "Caption", caption, size.y * 0.4f, true, {}, size);
  return node;
}

}  // namespace

// Takes pointers to nodes that exist only once the tree is built; until then Refresh finds no
// session and does nothing. They are not owned: the nodes lie below the view's own node. The
// closing Refresh fills in the text and button visibility without waiting for an update.
void SimulatedAdView::Bind(std::shared_ptr<SimulatedAdSession> session, TextLabel* countdown, Node* closeButton,
                           Node* skipButton) {
  session_ = std::move(session);
  countdown_ = countdown;
  closeButton_ = closeButton;
  skipButton_ = skipButton;
  Refresh();
}

void SimulatedAdView::OnCloseClick() {
  // Only the first close counts. The time is stamped before Destroy, so OnDestroy finds it set and
  // leaves it alone.
  if (session_ && session_->closedAt < 0) session_->closedAt = Time::RealtimeSinceStartup();
  GetNode()->Destroy();
}

void SimulatedAdView::OnSkipClick() {
  // The end time only ever moves earlier. Setting it to now makes the remaining time zero, which
  // counts as fully watched, so a rewarded ad still earns its reward.
  if (session_ && session_->endsAt > Time::RealtimeSinceStartup()) session_->endsAt = Time::RealtimeSinceStartup();
  Refresh();
}

void SimulatedAdView::OnAdClick() {
  // A count rather than a flag, so several taps between two polls are each passed on.
  if (session_) ++session_->clicks;
}

void SimulatedAdView::OnUpdate() {
  // Nodes added to the root after the ad (a pop-up root built late) would otherwise cover it.
  Node* root = GetNode()->Parent();
  // The ad is itself a child of this parent, so the last index is valid. The order is touched only
  // when something else has come last.
  if (root && root->Child(root->ChildCount() - 1) != GetNode()) GetNode()->SetAsLastSibling();
  Refresh();
}

// Covers an ad that goes away without its close button, such as when its scene is torn down.
// Without this stamp the network would hold the session open and refuse every later show.
void SimulatedAdView::OnDestroy() {
  if (session_ && session_->closedAt < 0) session_->closedAt = Time::RealtimeSinceStartup();
}

void SimulatedAdView::Refresh() {
  if (!session_ || !countdown_) return;
  const double left = session_->endsAt - Time::RealtimeSinceStartup();
  const bool rewarded = session_->kind == AdUnitKind::Rewarded;
  const bool running = left > 0;
  // Rounded up so the text never reads "0 s" while time remains: 4.2 shows 5 and 0.3 shows 1. At
  // zero or below the string is not used.
  const std::string seconds = std::to_string(static_cast<int>(std::ceil(left))) + " s";
  if (rewarded) {
    countdown_->SetText(running ? "Reward in " + seconds : "Reward earned");
  } else {
    countdown_->SetText(running ? "Close in " + seconds : "");
  }
  // An interstitial holds the player until its countdown is over; a rewarded ad may be left at any
  // time, without its reward.
  if (closeButton_) closeButton_->SetShown(rewarded || !running);
  if (skipButton_) skipButton_->SetShown(running);
}

Node* CreateSimulatedAdView(Scene& scene, const std::string& name, std::shared_ptr<SimulatedAdSession> session) {
  const bool rewarded = session->kind == AdUnitKind::Rewarded;
  scene.BeginBatch();
  Node* root = scene.Root().CreateChild(name);
  // Anchors at opposite corners with no extra size stretch the root over its whole parent,
  // whatever the screen's shape.
  root->rect.anchorMin = {0, 0};
  root->rect.anchorMax = {1, 1};
  root->rect.sizeDelta = {0, 0};
  root->AddComponent<Group>();
  root->AddComponent<Image>()->color = Color::FromHex(0x0b1020, 0.97f);
  auto* view = root->AddComponent<SimulatedAdView>();

  Label(*root, "text_AdNetwork", "Simulated ad network", 40, false, {0, 880}, {900, 60}, Color::FromHex(0x9aa4c0));
  TextLabel* countdown = Label(*root, "text_AdCountdown", "", 48, true, {-250, 790}, {520, 90});
  // The listeners hold a bare pointer to the view, which works because the buttons sit under the
  // view's own node.
  Node* close = ButtonNode(*root, "btn_CloseAd", "X", {440, 790}, {130, 130}, Color::FromHex(0xffffff, 0.22f),
                           [view] { view->OnCloseClick(); });

  Node* card = Panel(*root, "btn_AdClick", {0, 20}, {880, 1180}, Color::FromHex(0xf2a93b));
  card->AddComponent<Button>()->AddListener([view] { view->OnAdClick(); });
  // Created before the title at the same position, so the title is drawn over it.
  Panel(*card, "Stripe", {0, 300}, {880, 220}, Color::FromHex(0xe0572b));
  Label(*card, "text_AdTitle", "TEST AD", 150, true, {0, 300}, {860, 220});
  Label(*card, "text_AdKind", rewarded ? "Rewarded video" : "Interstitial", 70, true, {0, 60}, {860, 120},
        Color::FromHex(0x3b1d05));
  Label(*card, "text_AdHint", "Tap the ad to report a click", 44, false, {0, -200}, {780, 160},
        Color::FromHex(0x3b1d05));
  Node* skip = ButtonNode(*root, "btn_SkipAd", "Skip countdown", {0, -760}, {620, 140}, Color::FromHex(0x2f9e5b),
                          [view] { view->OnSkipClick(); });
  scene.EndBatch();
  // The session is given away here, so its kind had to be read earlier.
  view->Bind(std::move(session), countdown, close, skip);
  return root;
}

}  // namespace engine
