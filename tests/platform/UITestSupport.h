/*
 * Gives UI tests a headless app with a canvas, helpers that place widgets at canvas points, and
 * pointer events fed straight into the input. Each pointer helper runs one frame after its event,
 * so a test can check the result as soon as the call returns.
 */
#pragma once
// A canvas with synthetic pointer input, for the UI tests.

#include <gtest/gtest.h>

#include <string_view>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/headless/HeadlessApp.h"

namespace engine::testing {

struct UIFixture : ::testing::Test {
    HeadlessApp app;
    // The members below depend on this one and are built in this order, input before canvas.
    World& w = app.world();
    Input& in = Input::Install(w);
    Canvas* canvas = Canvas::Create(w, "Canvas");
    GameObject* root = &canvas->gameObject();

    // An object with a rectangle whose centre sits at a canvas point.
    GameObject* Rect(GameObject* parent, std::string_view name, Vec2 centrePx, Vec2 size) {
        GameObject* o = w.CreateObject(name, parent);
        o->AddComponent<RectTransform>(size);
        // Sets the world position, so the centre lands on the given point wherever the parent
        // lies.
        o->SetPosition(Camera::ScreenToWorld(centrePx));
        return o;
    }
    GameObject* Picture(GameObject* parent, std::string_view name, Vec2 centrePx, Vec2 size) {
        GameObject* o = Rect(parent, name, centrePx, size);
        o->AddComponent<Image>("panel");
        return o;
    }
    // A button that counts its clicks.
    Button* MakeButton(GameObject* parent, std::string_view name, Vec2 centrePx, Vec2 size, int* clicks) {
        GameObject* o = Picture(parent, name, centrePx, size);
        auto* b = o->AddComponent<Button>();
        // The listener keeps the pointer, so the counter must live as long as the button can be
        // clicked. Null makes a button that counts nothing.
        if (clicks) b->AddListener([clicks] { ++*clicks; });
        return b;
    }

    void Press(Vec2 p, int id = 0) {
        in.FeedPointer(id, TouchPhase::Began, p);
        app.RunFrames(1);
    }
    void MoveTo(Vec2 p, int id = 0) {
        in.FeedPointer(id, TouchPhase::Moved, p);
        app.RunFrames(1);
    }
    void Release(Vec2 p, int id = 0) {
        in.FeedPointer(id, TouchPhase::Ended, p);
        app.RunFrames(1);
    }
    void Tap(Vec2 p, int id = 0) {
        // Press and release fall in separate frames, so a tap takes two.
        Press(p, id);
        Release(p, id);
    }
};

}  // namespace engine::testing
