#pragma once
// A canvas with synthetic pointer input, and a recorder of pointer calls, for the UI tests.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontends/headless/HeadlessApp.h"

namespace engine::testing {

// Records the pointer calls its object receives as "name:down", "name:up" and "name:click";
// with `use`, it uses the presses and clicks it gets.
struct PointerLog final : Component {
    std::vector<std::string>* log;
    std::string name;
    bool use = false;
    PointerEventData last;              // of the last press or release
    GameObject* lastRaycast = nullptr;  // what the last click's ray hit
    PointerLog(std::vector<std::string>* l, std::string n, bool u = false)
        : log(l), name(std::move(n)), use(u) {}
    void OnPointerDown(const PointerEventData& e) override {
        log->push_back(name + ":down");
        last = e;
        if (use) e.Use();
    }
    void OnPointerUp(const PointerEventData& e) override {
        log->push_back(name + ":up");
        last = e;
    }
    void OnPointerClick(const PointerEventData& e) override {
        log->push_back(name + ":click");
        lastRaycast = e.raycastObject;
        if (use) e.Use();
    }
};

struct UIFixture : ::testing::Test {
    HeadlessApp app;
    World& w = app.world();
    PointerRouter& router = PointerRouter::Install(w);
    Input& in = Input::Install(w);
    Canvas* canvas = Canvas::Create(w, "Canvas");
    GameObject* root = &canvas->gameObject();

    // An object with a rectangle whose centre sits at a canvas point.
    GameObject* Rect(GameObject* parent, std::string_view name, Vec2 centrePx, Vec2 size) {
        GameObject* o = w.CreateObject(name, parent);
        o->AddComponent<RectTransform>(size);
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
        Press(p, id);
        Release(p, id);
    }
};

}  // namespace engine::testing
