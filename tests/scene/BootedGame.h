#pragma once
// The game booted headless on a clean in-memory store, up to its home screen,
// with taps and keys through the real input.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "frontends/headless/HeadlessApp.h"
#include "scene/GameBoot.h"
#include "scene/SoundBank.h"
#include "shell/GameManager.h"

namespace game::testing {

class BootedGame : public ::testing::Test {
  protected:
    engine::HeadlessApp app;
    engine::World& w = app.world();
    std::shared_ptr<engine::MemoryKeyValueStore> store = std::make_shared<engine::MemoryKeyValueStore>();

    void SetUp() override {
        static const SoundBank bank = BuildSoundBank();  // rendered once for all tests
        w.SetService<engine::KeyValueStore>(store);
        w.SetService<engine::AudioDevice>(std::make_shared<engine::HeadlessAudioDevice>());
        w.SetService(std::make_shared<SoundBank>(bank));
        BootGame(w);
        app.RunFrames(4);  // the home screen opens on the third frame and takes keys after it
    }

    GameManager& gm() { return GameManager::Instance(w); }
    engine::GameObject* Screen(const char* name) const {
        engine::GameObject* canvas = w.Find("Canvas");
        return canvas ? canvas->FindChild(name) : nullptr;
    }
    engine::GameObject* On(const char* screen, std::string_view name) const {
        engine::GameObject* s = Screen(screen);
        return s ? s->FindDeep(name) : nullptr;
    }
    // Presses and releases the middle of a shown button.
    void Press(engine::GameObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name();
        const engine::Vec2 at = engine::RectTransform::Of(*button).CanvasRect().center();
        engine::Input& input = *engine::Input::Get(w);
        input.FeedPointer(0, engine::TouchPhase::Began, at);
        app.RunFrames(1);
        input.FeedPointer(0, engine::TouchPhase::Ended, at);
        app.RunFrames(1);
    }
    // The same, then waits out the press feedback.
    void Tap(engine::GameObject* button) {
        Press(button);
        app.RunFor(0.25f);
    }
    void Key(engine::Key k) {
        engine::Input& input = *engine::Input::Get(w);
        input.FeedKey(k, true);
        app.RunFrames(1);
        input.FeedKey(k, false);
        app.RunFrames(1);
    }
};

}  // namespace game::testing
