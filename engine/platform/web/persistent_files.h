#pragma once
// The page's data folder is a mount of the browser's IndexedDB: files are written in memory and
// reach the database only when synced. FlushPersistentFiles hands the store's files (the file and
// its write-ahead log) to the database at once, in one transaction asked to commit before the call
// returns, so a tab closed a moment after a save keeps it; then it starts the sync of the whole
// folder, which completes in the background a moment later.
#include <filesystem>

namespace engine {

void FlushPersistentFiles(const std::filesystem::path& store);

}  // namespace engine
