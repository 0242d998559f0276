#pragma once
// Reading every row of a store, also of a damaged one.
#include <vector>

#include "engine/platform/prefs_store.h"

struct sqlite3;

namespace engine {

// Every row that reads, in key order: forward up to the first damage, then backward from the end
// down to it, so a damaged page in the middle loses only the rows on it. `complete` tells whether the
// forward read reached the end.
std::vector<PrefsStore::Entry> SalvageRows(sqlite3* db, bool& complete);

}  // namespace engine
