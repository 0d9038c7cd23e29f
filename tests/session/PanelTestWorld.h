#pragma once
// The panels as the scene builds them, on the headless gameplay screen of the
// level tests (stand-in enemies, a plain ship), with helpers to press their
// buttons as a player would and wait out the press feedback.

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerRouter.h"
#include "level/LevelTestWorld.h"
#include "menus/PanelSetting.h"
#include "scene/PanelScene.h"
#include "session/PanelComplete.h"
#include "session/PanelGameOver.h"
#include "session/PanelMoreLive.h"
#include "session/PanelPause.h"

namespace game::testing_panels {

class PanelWorld {
  public:
    testing_level::LevelWorld level;
    engine::World& w = level.w;
    GamePlayManager& session = level.session();
    SessionPanels panels;
    GameManager& gm = *level.gm;

    PanelWorld() {
        engine::PointerRouter::Install(w);
        panels = BuildSessionPanels(w, &session.gameObject(), session);
        gm.checks = {"check_off", "check_on"};
    }

    // A two-wave level without a boss, running.
    bool Start(int levelNumber = 1, bool endless = false) {
        level.WriteMap(levelNumber, "[0,1,0,0,0,1,1]\n;\n[0,1,0,0,0,1,1]\n");
        return level.StartLevel(levelNumber, endless);
    }

    // Runs long enough for a button's press feedback (0.2 s of real time) to end.
    void Settle() { level.app.RunFor(0.3f); }

    // Presses `b` through the pointer, as a tap on its centre.
    void Tap(const engine::Handle<engine::Button>& b) {
        const engine::Vec2 p = b->targetGraphic()->CanvasRect().center();
        Tap(p);
    }
    void Tap(engine::Vec2 canvasPx) {
        engine::Input& in = *engine::Input::Get(w);
        in.FeedPointer(1, engine::TouchPhase::Began, canvasPx);
        level.app.RunFrames(1);
        in.FeedPointer(1, engine::TouchPhase::Ended, canvasPx);
        level.app.RunFrames(1);
        Settle();
    }
    // A key, or a controller button (with the key it stands for), pressed and released.
    void Key(engine::Key k) {
        engine::Input& in = *engine::Input::Get(w);
        auto feed = [&](bool down) { engine::IsPadKey(k) ? in.FeedPad(k, down) : in.FeedKey(k, down); };
        feed(true);
        level.app.RunFrames(1);
        feed(false);
        level.app.RunFrames(1);
        Settle();
    }

    bool Shown(const engine::Component* panel) const { return panel->gameObject().activeInHierarchy(); }
    static std::string Text(const engine::Handle<engine::Text>& t) { return t->text(); }
};

}  // namespace game::testing_panels
