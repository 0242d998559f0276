#include "engine/platform/web/persistent_files.h"

#include <emscripten.h>

namespace engine {

void FlushPersistentFiles(const std::filesystem::path& store) {
  // The quick write: the database is open once the folder was first read from it, so the puts go out
  // in this same task, with nothing to wait for first (the full sync reads the database's listing
  // before it writes anything).
  EM_ASM(
      {
        var store = UTF8ToString($0);
        var mount = FS.lookupPath(store).node.mount.mountpoint;
        var db = IDBFS.dbs[mount];
        if (!db) return;
        try {
          var transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
          var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
          // (No array literal: a comma outside parentheses would end the macro's code argument.)
          var paths = [store];
          paths.push(store + "-wal");
          paths.forEach(function(path) {
            IDBFS.loadLocalEntry(path, function(error, entry) {
              if (!error) IDBFS.storeRemoteEntry(files, path, entry, function() {});
            });
          });
          if (transaction.commit) transaction.commit();
        } catch (error) {
          console.warn("Save PrefsStore : the quick write to the browser's storage failed (" + error + "); the sync follows");
        }
      },
      store.c_str());
  // One sync at a time: a sync copies whole files, and of two that overlap the older copy could land
  // last. A flush asked for during a sync runs once more when it ends, so the latest state always
  // follows. Module.tavrinSync.done counts the syncs that reached the database.
  EM_ASM({
    var state = Module.tavrinSync || (Module.tavrinSync = {running : false, again : false, done : 0});
    function run() {
      state.running = true;
      FS.syncfs(false, function(error) {
        state.running = false;
        if (error) {
          console.error("Save PrefsStore Error : the browser's storage refused the data (" + error + ")");
        } else {
          state.done++;
        }
        if (state.again) {
          state.again = false;
          run();
        }
      });
    }
    if (state.running) {
      state.again = true;
    } else {
      run();
    }
  });
}

}  // namespace engine
