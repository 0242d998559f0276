/*
 * Keeps no state of its own: the getters hand out references into the current runtime, and the
 * setters move new paths into it.
 */
#include "engine/res/paths.h"

#include "engine/runtime/runtime.h"

namespace engine {

const std::filesystem::path& Paths::Assets() { return Runtime::Current().assets; }

const std::filesystem::path& Paths::PersistentData() { return Runtime::Current().data; }

void Paths::SetAssets(std::filesystem::path assets) { Runtime::Current().assets = std::move(assets); }

void Paths::SetPersistentData(std::filesystem::path data) { Runtime::Current().data = std::move(data); }

}  // namespace engine
