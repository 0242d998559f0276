/*
 * Checks finding nodes by slash-separated names, where each name must be an ancestor of the next
 * at any distance, and that looking up many paths together gives the same lists as one at a time.
 * Each test builds its own small tree under a scene root.
 */
#include <gtest/gtest.h>

#include "engine/scene/node_query.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

TEST(NodeQueryTest, EachNameIsAnAncestorOfTheNext) {
  Scene scene;
  Node* tips = scene.Root().CreateChild("PopPanel_Tips");
  Node* tipsClose = tips->CreateChild("Content")->CreateChild("btn_Close");
  Node* rateClose = scene.Root().CreateChild("PopPanel_Rateus")->CreateChild("btn_Close");
  // "Content" lies between the two and may be left out; the button under the other panel must not
  // match.
  EXPECT_EQ(FindNodesByPath(scene.Root(), "PopPanel_Tips/btn_Close"), std::vector<Node*>{tipsClose});
  EXPECT_EQ(FindNodesByPath(scene.Root(), "PopPanel_Tips/Content/btn_Close"), std::vector<Node*>{tipsClose});
  EXPECT_EQ(FindNodesByPath(scene.Root(), "btn_Close"), (std::vector<Node*>{tipsClose, rateClose}));
  EXPECT_TRUE(FindNodesByPath(scene.Root(), "Content/PopPanel_Tips/btn_Close").empty()) << "order matters";
  EXPECT_TRUE(FindNodesByPath(scene.Root(), "PopPanel_Rateus/Content/btn_Close").empty());
  EXPECT_TRUE(FindNodesByPath(scene.Root(), "").empty());
}

// Many paths in one walk: each gets what FindNodesByPath gives it, in tree order.
TEST(NodeQueryTest, ManyPathsInOneWalkMatchAsOneByOne) {
  Scene scene;
  Node* tips = scene.Root().CreateChild("PopPanel_Tips");
  tips->CreateChild("Content")->CreateChild("btn_Close");
  scene.Root().CreateChild("PopPanel_Rateus")->CreateChild("btn_Close");
  Node* hidden = scene.Root().CreateChild("Hidden");
  hidden->CreateChild("btn_Close");
  hidden->SetShown(false);
  scene.Root().CreateChild("Going")->CreateChild("btn_Close");
  // Child 3 is "Going". No tick follows, so the lookup runs while the node is only marked for
  // destruction.
  scene.Root().Child(3)->Destroy();
  // The repeated, missing and empty paths each need a result slot of their own, in input order.
  const std::vector<std::string> paths = {"btn_Close", "PopPanel_Rateus/btn_Close", "btn_Close", "Content", "missing", ""};
  const std::vector<std::vector<Node*>> many = FindNodesByPaths(scene.Root(), paths);
  ASSERT_EQ(many.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(many[i], FindNodesByPath(scene.Root(), paths[i])) << paths[i];
  EXPECT_EQ(many[0].size(), 3u) << "the hidden one counts, the one being destroyed does not";
}

}  // namespace
}  // namespace engine
