/*
 * Shows and flips the saved RemoveAds flag with its meaning reversed: a stored 0 shows the switch
 * as on.
 */
#include "menus/HouseAdsSwitch.h"

#include "menus/ManagerAds.h"
#include "shell/GameManager.h"
#include "shell/SavedKeys.h"

namespace game {

bool HouseAdsOn(engine::World& w) {
    return ReadKey(w, keys::RemoveAds) == 0;
}

void ShowHouseAds(engine::World& w, engine::Image* check) {
    if (check) check->SetSprite(GameManager::Instance(w).checks[HouseAdsOn(w) ? 1 : 0]);
}

void FlipHouseAds(engine::World& w, engine::Image* check) {
    if (!HouseAdsOn(w)) {
        WriteKey(w, keys::RemoveAds, 0);
    } else if (ManagerAds* ads = ManagerAds::In(w)) {
        // The service is preferred because it also hides a banner on screen; without one, only the
        // flag is written.
        ads->RemoveAds();
    } else {
        WriteKey(w, keys::RemoveAds, 1);
    }
    ShowHouseAds(w, check);
}

}  // namespace game
