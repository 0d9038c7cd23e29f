#pragma once
// A headless world with the local ad provider (no load delay unless asked)
// and the game's advertising service on it, for the service's tests.

#include "engine/input/Input.h"
#include "engine/services/LocalAdProvider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerRouter.h"
#include "menus/ManagerAds.h"
#include "shell/ShellWorld.h"

namespace game::adstest {

struct AdsWorld : shelltest::ShellWorld {
    engine::LocalAdProvider* ads = nullptr;
    ManagerAds* manager = nullptr;

    explicit AdsWorld(engine::AdFaults faults = engine::AdFaults::Ok, float loadSeconds = 0,
                      int32_t removeAds = 0) {
        if (removeAds) store->SetInt(ManagerAds::REMOVE_ADS, removeAds);
        engine::PointerRouter::Install(w);
        engine::LocalAdOptions o;
        o.faults = faults;
        o.loadSeconds = o.slowLoadSeconds = loadSeconds;
        o.houseAds = {{"ad_tips", "TIP", "A LINE", ""}, {"ad_shop", "SHOP", "ANOTHER LINE", "shop"}};
        ads = &engine::LocalAdProvider::Install(w, o);
        manager = w.CreateObject("ManagerAds")->AddComponent<ManagerAds>();
        app.RunFrames(2);  // Start makes the first requests; their loads end a frame later
    }

    // A tap on the card's close button through the engine's input, as a player would.
    void TapClose() {
        engine::Button* b = ads->closeButton();
        if (!b) return;
        const engine::Vec2 p = b->targetGraphic()->CanvasRect().center();
        engine::Input& in = *engine::Input::Get(w);
        in.FeedPointer(2, engine::TouchPhase::Began, p);
        app.RunFrames(1);
        in.FeedPointer(2, engine::TouchPhase::Ended, p);
        app.RunFrames(1);
    }
};

}  // namespace game::adstest
