#pragma once
// A headless world with an in-memory settings store and the silent audio
// device, plus short synthetic clips, for the shell's tests.

#include <memory>
#include <string>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "frontends/headless/HeadlessApp.h"

namespace game::shelltest {

struct ShellWorld {
    engine::HeadlessApp app;
    engine::World& w = app.world();
    std::shared_ptr<engine::MemoryKeyValueStore> store = std::make_shared<engine::MemoryKeyValueStore>();
    std::shared_ptr<engine::HeadlessAudioDevice> audio = std::make_shared<engine::HeadlessAudioDevice>();

    ShellWorld() {
        w.SetService<engine::KeyValueStore>(store);
        w.SetService<engine::AudioDevice>(audio);
    }

    // A clip of `seconds` of silence-free samples (the headless device plays it that long).
    static std::shared_ptr<engine::AudioClip> Clip(std::string name, double seconds) {
        engine::AudioBuffer b;
        b.sampleRate = 8000;
        b.samples.assign(static_cast<size_t>(seconds * b.sampleRate), int16_t{1000});
        return std::make_shared<engine::AudioClip>(std::move(name), std::move(b));
    }
};

}  // namespace game::shelltest
