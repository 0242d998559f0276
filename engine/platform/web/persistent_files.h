#pragma once
// The page's data folder is a mount of the browser's IndexedDB: files are written in memory and
// reach the database only when synced. FlushPersistentFiles starts that sync; it completes in the
// background a moment later.
namespace engine {

void FlushPersistentFiles();

}  // namespace engine
