#pragma once
// Draws the scene: parents before children, siblings in order (later ones in front), every enabled
// drawable component of every shown node, with the alpha its groups leave it. A subtree whose
// alpha reaches 0 is skipped whole; a rect mask clips its subtree to its rect.
namespace engine {

class Canvas2D;
class Node;
class Scene;

void DrawScene(const Scene& scene, Canvas2D& canvas);
void DrawSubtree(const Node& node, Canvas2D& canvas, float alpha = 1);

}  // namespace engine
