#include "engine/core/StartupMark.h"

#include <chrono>

#include "engine/core/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

void MarkStartup(const char* name) {
#if defined(__EMSCRIPTEN__)
    EM_ASM({ performance.mark("eggstorm:" + UTF8ToString($0)); }, name);
#else
    static const auto first = std::chrono::steady_clock::now();
    LogDebug("start-up: {} at {:.1f} ms", name,
             std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count());
#endif
}

}  // namespace engine
