#pragma once
// An audio source that lives on a scene node and falls silent when the node (or the component) is
// destroyed.
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSourceComponent final : public Component, public AudioSource {
 protected:
  void OnDestroy() override { Stop(); }
};

}  // namespace engine
