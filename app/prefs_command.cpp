#include "app/prefs_command.h"

#include <charconv>
#include <iostream>

#include "app/options.h"
#include "engine/platform/sqlite_prefs_store.h"

namespace tavrin::app {

std::filesystem::path PrefsFile(const std::filesystem::path& dataDir) { return dataDir / "prefs.db"; }

namespace {

std::unique_ptr<engine::SqlitePrefsStore> OpenOrReport(const std::filesystem::path& dataDir) {
  auto result = engine::SqlitePrefsStore::Open(PrefsFile(dataDir));
  if (!result.store) std::cerr << result.error << '\n';
  return std::move(result.store);
}

// Tabs and newlines inside a text would break the one-line-per-key form; show them escaped.
std::string EscapeForLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

int RunPrefsDump(const std::filesystem::path& dataDir) {
  auto store = OpenOrReport(dataDir);
  if (!store) return kExitFailure;
  for (const auto& entry : store->Entries()) {
    std::cout << entry.key << '\t' << (entry.isInt ? std::to_string(entry.intValue) : EscapeForLine(entry.textValue))
              << '\n';
  }
  return kExitOk;
}

int RunPrefsSet(const std::filesystem::path& dataDir, const std::string& key, const std::string& kind,
                const std::string& value) {
  if (kind != "int" && kind != "text") {
    std::cerr << "prefs set: the kind must be int or text, not \"" << kind << "\"\n";
    return kExitUsage;
  }
  std::int32_t number = 0;
  if (kind == "int") {
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc{} || end != value.data() + value.size()) {
      std::cerr << "prefs set: \"" << value << "\" is not a 32-bit integer\n";
      return kExitUsage;
    }
  }
  auto store = OpenOrReport(dataDir);
  if (!store) return kExitFailure;
  if (kind == "int") {
    store->SetInt(key, number);
  } else {
    store->SetString(key, value);
  }
  store->Save();
  return kExitOk;
}

}  // namespace tavrin::app
