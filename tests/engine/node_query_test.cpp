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
  EXPECT_EQ(FindNodesByPath(scene.Root(), "PopPanel_Tips/btn_Close"), std::vector<Node*>{tipsClose});
  EXPECT_EQ(FindNodesByPath(scene.Root(), "PopPanel_Tips/Content/btn_Close"), std::vector<Node*>{tipsClose});
  EXPECT_EQ(FindNodesByPath(scene.Root(), "btn_Close"), (std::vector<Node*>{tipsClose, rateClose}));
  EXPECT_TRUE(FindNodesByPath(scene.Root(), "Content/PopPanel_Tips/btn_Close").empty()) << "order matters";
  EXPECT_TRUE(FindNodesByPath(scene.Root(), "PopPanel_Rateus/Content/btn_Close").empty());
  EXPECT_TRUE(FindNodesByPath(scene.Root(), "").empty());
}

// Many paths in one walk: each gets its shown matches in tree order, as FindNodesByPath would give
// them with the hidden ones left out.
TEST(NodeQueryTest, ShownMatchesOfManyPathsInOneWalk) {
  Scene scene;
  Node* tips = scene.Root().CreateChild("PopPanel_Tips");
  Node* tipsClose = tips->CreateChild("Content")->CreateChild("btn_Close");
  Node* rate = scene.Root().CreateChild("PopPanel_Rateus");
  Node* rateClose = rate->CreateChild("btn_Close");
  Node* hiddenClose = scene.Root().CreateChild("Hidden")->CreateChild("btn_Close");
  hiddenClose->Parent()->SetShown(false);
  const std::vector<std::string> paths = {"btn_Close", "PopPanel_Rateus/btn_Close", "btn_Close", "Content", "missing", ""};
  using Found = std::vector<std::vector<Node*>>;
  EXPECT_EQ(FindShownNodesByPaths(scene.Root(), paths),
            (Found{{tipsClose, rateClose}, {rateClose}, {tipsClose, rateClose}, {tipsClose->Parent()}, {}, {}}));
  rate->SetShown(false);
  EXPECT_EQ(FindShownNodesByPaths(scene.Root(), paths), (Found{{tipsClose}, {}, {tipsClose}, {tipsClose->Parent()}, {}, {}}));
}

}  // namespace
}  // namespace engine
