/*
 * Puts the fullscreen and vsync options of the system services on two check boxes. Both the
 * drawing and the flips read the state from the services, so the services hold the truth and the
 * settings file only receives a copy.
 */
#include "menus/DisplaySwitches.h"

#include "engine/core/GameObject.h"
#include "engine/services/SystemServices.h"
#include "shell/GameManager.h"
#include "shell/Settings.h"

namespace game {
namespace {

void ShowCheck(engine::World& w, engine::Image* check, bool on) {
    if (check) check->SetSprite(GameManager::Instance(w).checks[on ? 1 : 0]);
}

// The row is the parent of the check box, so hiding it takes its other children away too.
// SetActive runs only on a real change.
void ShowRow(engine::Image* check, bool shown) {
    if (!check) return;
    engine::GameObject* row = check->gameObject().parent();
    if (row && row->activeSelf() != shown) row->SetActive(shown);
}

}  // namespace

bool HasDisplaySwitches(engine::World& w) {
    return engine::SystemServices::Of(w).hasDisplayOptions();
}

void ShowDisplaySwitches(engine::World& w, engine::Image* checkFullscreen, engine::Image* checkVsync) {
    const engine::SystemServices& system = engine::SystemServices::Of(w);
    const bool shown = system.hasDisplayOptions();
    ShowRow(checkFullscreen, shown);
    ShowRow(checkVsync, shown);
    ShowCheck(w, checkFullscreen, system.fullscreen());
    ShowCheck(w, checkVsync, system.vsync());
}

void FlipFullscreen(engine::World& w, engine::Image* check) {
    engine::SystemServices& system = engine::SystemServices::Of(w);
    // The state is read back after the call, so the file and the check box follow what the service
    // reports, not what was asked for.
    system.SetFullscreen(!system.fullscreen());
    WriteSetting(w, settings::Fullscreen, system.fullscreen() ? 1 : 0);
    ShowCheck(w, check, system.fullscreen());
}

void FlipVsync(engine::World& w, engine::Image* check) {
    engine::SystemServices& system = engine::SystemServices::Of(w);
    system.SetVsync(!system.vsync());
    WriteSetting(w, settings::Vsync, system.vsync() ? 1 : 0);
    ShowCheck(w, check, system.vsync());
}

}  // namespace game
