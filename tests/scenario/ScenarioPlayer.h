#pragma once
// Plays a headless game as a player does: fixed 1/60 s frames, and taps on
// buttons through the engine's input.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace app {

class ScenarioPlayer {
  public:
    explicit ScenarioPlayer(engine::World& w) : w_(w) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) w_.Step(1.f / 60.f);
    }
    // Runs frames until `done()`; false when `seconds` of frames passed first.
    bool Until(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            w_.Step(1.f / 60.f);
        }
        return done();
    }
    // The button of the active object `name`, or nullptr.
    engine::Button* Find(const char* name) const {
        engine::GameObject* o = w_.Find(name);
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    // A tap at a canvas point, then time for a button's press feedback.
    void TapAt(engine::Vec2 p) {
        engine::Input& in = *engine::Input::Get(w_);
        in.FeedPointer(3, engine::TouchPhase::Began, p);
        Frames(1);
        in.FeedPointer(3, engine::TouchPhase::Ended, p);
        Frames(20);
    }
    // A tap on the centre of the active button `name`.
    void Tap(const char* name) {
        engine::Button* b = Find(name);
        ASSERT_NE(b, nullptr) << name;
        TapAt(b->targetGraphic()->CanvasRect().center());
    }

  private:
    engine::World& w_;
};

}  // namespace app
