#pragma once
// The game booted up to its home screen (BootedGame), with the level map
// and the pre-level shop at hand.

#include <gtest/gtest.h>

#include "engine/ui/FocusNavigator.h"
#include "engine/ui/ScrollView.h"
#include "menus/ItemShop.h"
#include "menus/LevelButton.h"
#include "menus/Lines.h"
#include "menus/PanelShop.h"
#include "menus/SelectLevelManager.h"
#include "scene/BootedGame.h"
#include "shell/SavedKeys.h"

namespace game::testing {

class LevelMapTestWorld : public BootedGame {
  protected:
    SelectLevelManager& map() { return *gm().selectLevelManager->GetComponent<SelectLevelManager>(); }
    PanelShop& shop() { return *map().panelShop; }
    Lines& lines() { return *map().lines; }
    engine::Button& Level(int n) { return *map().ButtonOf(n); }
    LevelButton& Look(int n) { return *Level(n).gameObject().GetComponent<LevelButton>(); }
    ItemShop& Item(TypeBonus kind) {
        for (const auto& h : shop().items)
            if (h->type == kind) return *h.get();
        ADD_FAILURE() << "no item of that kind";
        return *shop().items.front().get();
    }
    static bool Shown(const engine::Component& c) { return c.gameObject().activeInHierarchy(); }

    void Frames(int n) { app.RunFrames(n); }
    void OpenMap() {
        gm().ChangeState(Scene::SELECTLEVEL);
        Frames(1);
    }
    // Chooses level n on the map; the shop is open after it.
    void OpenShop(int n) {
        OpenMap();
        Tap(Level(n));
    }
    using BootedGame::Tap;
    void Tap(engine::Component& c) { Tap(&c.gameObject()); }
    // A tap on a canvas point, then time for a press feedback.
    void TapAt(engine::Vec2 p) {
        engine::Input& in = *engine::Input::Get(w);
        in.FeedPointer(1, engine::TouchPhase::Began, p);
        Frames(1);
        in.FeedPointer(1, engine::TouchPhase::Ended, p);
        app.RunFor(0.3f);
    }
    // A key, then time for the press feedback of the button it presses.
    void PressKey(engine::Key k) {
        Key(k);
        app.RunFor(0.3f);
    }
    int32_t Saved(const SavedKey& k) { return ReadKey(*store, k); }
    int32_t Bought(TypeBonus kind) { return Saved(keys::BonusKey(kind)); }
};

}  // namespace game::testing
