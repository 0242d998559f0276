/*
 * Builds the tuning for one run and an assets folder to play it from. The shipped JSON is parsed
 * first, then a patch passes through three gates: its field names against the shipped tuning, the
 * merged result through the config parser, and that config through the value checks. Each gate
 * ends the call with its own error text, so a returned tuning with a patch has passed them all.
 * The folder step takes the finished JSON and checks none of it.
 */
#include "app/simulate_tuning.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

#include "engine/res/resources.h"
#include "game/core/config_check.h"
#include "game/core/config_json.h"
#include "game/core/tavrin_config.h"

namespace tavrin::app {

namespace {

constexpr const char* kTuningFile = "ConfigAssets/Tavrin_Config.json";

// A merge patch silently adds a field the game never reads: a misspelt "minGlod" would leave the
// tuning as it was and the run would look like a result. Every field the patch names must be one the
// shipped tuning has, at the same place (a list's elements are held to its first element).
void FindUnknownFields(const nlohmann::json& patch, const nlohmann::json& shipped, const std::string& path,
                       std::string& faults) {
  if (patch.is_object() && shipped.is_object()) {
    for (const auto& [key, value] : patch.items()) {
      const std::string where = path.empty() ? key : path + "." + key;
      const auto found = shipped.find(key);
      if (found == shipped.end()) {
        faults += "\n  " + where + " is not a field of the tuning";
      } else if (!value.is_null()) {
        FindUnknownFields(value, *found, where, faults);
      }
    }
  } else if (patch.is_array() && shipped.is_array() && !shipped.empty()) {
    // With a patch of {"a": [{"b": 1}, {"c": 2}]} over a shipped {"a": [{"b": 0}]}, the second
    // element is reported as a[1].c. An empty shipped list has no element to compare with, so its
    // patch passes here.
    for (std::size_t i = 0; i < patch.size(); ++i) {
      FindUnknownFields(patch[i], shipped.front(), path + "[" + std::to_string(i) + "]", faults);
    }
  }
}

}  // namespace

std::optional<nlohmann::json> PatchedTuning(const std::filesystem::path& assets, const std::filesystem::path& patchFile,
                                            std::string& error) {
  const std::filesystem::path shippedFile = assets / kTuningFile;
  std::string fault;
  const std::optional<std::string> shippedText = engine::ReadFileText(shippedFile);
  std::optional<nlohmann::json> tuning = shippedText ? ParseConfigJson(*shippedText, fault) : std::nullopt;
  if (!tuning) {
    error = "the shipped tuning " + shippedFile.string() + " cannot be read" + (fault.empty() ? "" : ": " + fault);
    return std::nullopt;
  }
  // Without a patch the shipped tuning returns here, before the config parse and the value checks.
  if (patchFile.empty()) return tuning;

  const std::string name = "--tuning " + patchFile.string();
  const std::optional<std::string> patchText = engine::ReadFileText(patchFile);
  if (!patchText) {
    error = name + ": the file is missing or unreadable";
    return std::nullopt;
  }
  const std::optional<nlohmann::json> patch = ParseConfigJson(*patchText, fault);
  if (!patch || !patch->is_object()) {
    error = name + ": " + (patch ? std::string("the file is not a JSON object of tuning fields") : fault);
    return std::nullopt;
  }
  std::string faults;
  // This has to run before the merge, which would add a misspelt field to the tuning and make it
  // look known.
  FindUnknownFields(*patch, *tuning, "", faults);
  if (!faults.empty()) {
    error = name + ":" + faults;
    return std::nullopt;
  }
  tuning->merge_patch(*patch);
  const std::optional<Tavrin_Config> config = ParseTavrinConfig(tuning->dump(), fault);
  if (!config) {
    error = name + ": " + fault;
    return std::nullopt;
  }
  for (const std::string& f : CheckTavrinConfig(*config)) faults += "\n  " + f;
  if (!faults.empty()) {
    error = name + ": the tuning it makes fails the checks of tavrin config check:" + faults;
    return std::nullopt;
  }
  return tuning;
}

bool MakeTunedAssets(const std::filesystem::path& assets, const nlohmann::json& tuning,
                     const std::filesystem::path& folder, std::string& error) {
  namespace fs = std::filesystem;
  // A relative link target is resolved from the link's own folder, so the links need absolute
  // paths.
  const fs::path source = fs::absolute(assets);
  const fs::path tuned = fs::path(kTuningFile);
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder / tuned.parent_path(), ec);
  auto linkAll = [&](const fs::path& from, const fs::path& to, const fs::path& except) {
    for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
      if (entry.path().filename() == except) continue;
      fs::create_symlink(entry.path(), to / entry.path().filename(), ec);
      if (ec) return;
    }
  };
  // The config's directory stays a real one, with its other files linked singly. Were it a link
  // itself, the write below would go through it and overwrite the shipped tuning.
  linkAll(source, folder, tuned.parent_path());
  if (!ec) linkAll(source / tuned.parent_path(), folder / tuned.parent_path(), tuned.filename());
  std::ofstream out(folder / tuned);
  // The flush brings a failed write into the stream's state before it is tested.
  out << tuning.dump(2) << '\n' << std::flush;
  if (ec || !out) {
    error = "cannot make the tuned assets folder " + folder.string() + (ec ? " (" + ec.message() + ")" : "");
    return false;
  }
  return true;
}

std::string ShortHash(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  // The unsigned char keeps bytes above 0x7f from being sign-extended into the upper bits of the
  // hash.
  for (const unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
  char digits[17];
  // Zero padding fixes the text at 16 digits, so the first eight are always the hash's upper 32
  // bits.
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(digits, 8);
}

}  // namespace tavrin::app
