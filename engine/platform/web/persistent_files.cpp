#include "engine/platform/web/persistent_files.h"

#include <emscripten.h>

namespace engine {

void FlushPersistentFiles() {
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
