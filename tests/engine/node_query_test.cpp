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

}  // namespace
}  // namespace engine
