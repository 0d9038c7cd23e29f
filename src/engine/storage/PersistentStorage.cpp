#include "engine/storage/PersistentStorage.h"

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

bool StoredFilesReady() {
#if defined(__EMSCRIPTEN__)
    return EM_ASM_INT({
               return !Module.eggstormStoredFilesReady || Module.eggstormStoredFilesReady() ? 1 : 0;
           }) != 0;
#else
    return true;
#endif
}

void StartupDone() {
#if defined(__EMSCRIPTEN__)
    EM_ASM({
        if (Module.eggstormStarted) Module.eggstormStarted();
    });
#endif
}

}  // namespace engine
