#pragma once
// The settings panel's "House ads" switch over the saved "RemoveAds": on while it reads 0
// (banners and interstitials shown), off once the player sets it to 1. The video that buys a
// continue stays available either way.

#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace game {

// "RemoveAds" reads 0.
bool HouseAdsOn(engine::World& w);
// Shows the switch on its check box: entry 1 of the check sprites when on.
void ShowHouseAds(engine::World& w, engine::Image* check);
// Turns house ads off through the advertising service's RemoveAds (which also hides a banner),
// or on again by clearing the flag; then shows the switch.
void FlipHouseAds(engine::World& w, engine::Image* check);

}  // namespace game
