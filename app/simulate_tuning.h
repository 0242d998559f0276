#pragma once
// A designer's change to the tuning for one simulation run: a file of just the changed fields, laid
// over the shipped tuning as a JSON merge patch (objects merge, arrays replace) and held to the
// rules `tavrin config check` holds the shipped one to. The players then read it from an assets
// folder that is the shipped one in every other file.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tavrin::app {

// The shipped tuning with `patchFile` laid over it (no file: the shipped tuning as it is). nullopt
// with `error` naming the file and every bad field when the patch or the result is not sound.
std::optional<nlohmann::json> PatchedTuning(const std::filesystem::path& assets, const std::filesystem::path& patchFile,
                                            std::string& error);

// A folder `folder` that reads as `assets` except for its tuning, which is `tuning`: the other
// entries are links to the shipped ones. False with `error` set when it cannot be made.
bool MakeTunedAssets(const std::filesystem::path& assets, const nlohmann::json& tuning,
                     const std::filesystem::path& folder, std::string& error);

// Eight hexadecimal digits that tell two tunings apart (FNV-1a over the compact JSON text).
std::string ShortHash(const std::string& text);

}  // namespace tavrin::app
