#include "platform/PersistentStorage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

void SyncPersistentStorage() {
#if defined(__EMSCRIPTEN__)
    // The page's flush runs one IndexedDB sync at a time and queues one more.
    EM_ASM({
        if (Module.eggstormFlush) Module.eggstormFlush();
    });
#endif
}

}  // namespace engine
