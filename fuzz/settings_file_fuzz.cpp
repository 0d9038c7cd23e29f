// libFuzzer harness for the settings file: any bytes are read without an exception, every
// setting reads in its range, and the text written back reads back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/SettingsFile.h"
#include "shell/KeyBindings.h"
#include "shell/Settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::SettingsFile file;
    file.Parse(text, "fuzz.ini");
    game::CheckSettings(file);
    for (const game::Setting& s : game::settings::All) {
        const int32_t v = game::ReadSetting(file, s);
        if (v != s.defaultValue && (v < s.lowest || v > s.highest)) std::abort();
    }
    for (const game::KeyAction& a : game::bindings::All)
        if (engine::IsPadKey(game::BoundKey(file, a))) std::abort();
    file.SetInt("vsync", 0);
    engine::SettingsFile again;
    again.Parse(file.Text(), "again.ini");
    if (again.Text() != file.Text() || again.GetInt("vsync", 1) != 0) std::abort();
    return 0;
}
