/*
 * Calls hooks on the page's Module object when built with Emscripten; other builds touch nothing
 * and report ready and no trouble. Each hook is tested first, so a page without one gets those
 * same answers.
 */
#include "engine/storage/PersistentStorage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cstdlib>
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

std::string LastingStorageTrouble() {
#if defined(__EMSCRIPTEN__)
    // stringToNewUTF8 allocates on the C heap, so the text is copied and then freed here.
    char* text = static_cast<char*>(EM_ASM_PTR(
        { return stringToNewUTF8(Module.eggstormSaveTrouble ? Module.eggstormSaveTrouble() : ""); }));
    std::string trouble = text ? text : "";
    std::free(text);
    return trouble;
#else
    return {};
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
