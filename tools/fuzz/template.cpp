// Templates are hand-written JSON: any description either builds a tree or is refused with nothing
// left in the scene. The widget components are the real ones, registered as at start-up. Game panels
// are left out: they bind to the running game's managers in their creation step, and a fuzzed tree
// holding a second manager would tear down the one the rest depend on.
#include <nlohmann/json.hpp>

#include "engine/res/paths.h"
#include "engine/res/template.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_components.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Paths::SetAssets(TAVRIN_FUZZ_ASSETS);
  engine::RegisterUiComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nlohmann::json description = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
  if (description.is_discarded()) return 0;
  engine::Scene scene;
  engine::Scene::SetCurrent(&scene);
  engine::Node* root = engine::Template::InstantiateJson(description, scene.Root(), "fuzz");
  fuzz::Check(scene.Root().ChildCount() == (root ? 1u : 0u));
  if (root) {
    // The tree a template builds serializes to a description that builds the same tree again.
    const nlohmann::json dumped = engine::Template::Serialize(*root);
    engine::Node* copy = engine::Template::InstantiateJson(dumped, scene.Root(), "dump");
    fuzz::Check(copy && engine::Template::Serialize(*copy) == dumped);
  }
  scene.Tick(1.0f / 60);
  engine::Scene::SetCurrent(nullptr);
  return 0;
}
