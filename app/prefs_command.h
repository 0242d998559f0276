#pragma once
#include <filesystem>
#include <string>

namespace tavrin::app {

// "key<TAB>value" for every stored key, sorted by key.
int RunPrefsDump(const std::filesystem::path& dataDir);
// "name<TAB>change<TAB>after" for every record the store's journal keeps, oldest first; withSeq
// starts each line with the record's sequence number ("seq<TAB>...").
int RunPrefsJournal(const std::filesystem::path& dataDir, bool withSeq = false);
// Writes one value and saves; kind is "int" or "text".
int RunPrefsSet(const std::filesystem::path& dataDir, const std::string& key, const std::string& kind,
                const std::string& value);

// The store file inside a data folder.
std::filesystem::path PrefsFile(const std::filesystem::path& dataDir);

}  // namespace tavrin::app
