// libFuzzer harness for the replay reader: any bytes are a replay (header, frames, trailer) or a
// ReplayError naming why not, never another exception; a replay read has no more frames than its
// trailer counts and no frame more events than a file may hold, and its header gives options
// without a library error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/ReplaySetup.h"
#include "engine/core/Log.h"
#include "engine/replay/ReplayFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ReplayFile file;
    try {
        file = engine::ReplayFile::Parse(std::vector<uint8_t>(data, data + size), "fuzz.replay");
    } catch (const engine::ReplayError&) {
        return 0;
    }
    const auto& frames = file.frames;
    if (const auto it = file.trailer.find("frames"); it != file.trailer.end())
        if (!it->is_number_unsigned() || frames.frameCount() > it->get<uint64_t>()) std::abort();
    if (frames.firstEvent.size() != frames.frameCount() + 1) std::abort();
    for (size_t f = 0; f < frames.frameCount(); ++f)
        if (frames.EventsOf(f).size() > engine::kMaxEventsPerFrame) std::abort();
    try {
        app::CheckReplayHeader(file.header, "fuzz.replay");
    } catch (const engine::ReplayError&) {
    }
    // Read with or without the check: never a library error.
    const app::Options o = app::OptionsFromReplay(file.header, app::Options{});
    (void)o;
    if (file.header.contains("saved") && file.header["saved"].is_object()) app::StoreFromReplay(file.header);
    return 0;
}
