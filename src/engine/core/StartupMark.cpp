/*
 * The platform macro decides at compile time whether the name becomes a browser performance mark
 * or a debug log line.
 */
#include "engine/core/StartupMark.h"

#include "engine/core/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

void MarkStartup(const char* name) {
#if defined(__EMSCRIPTEN__)
    EM_ASM({ performance.mark("eggstorm:" + UTF8ToString($0)); }, name);
#else
    LogDebug("start-up: {} at {:.1f} ms", name, Log::MillisecondsSinceStart());
#endif
}

}  // namespace engine
