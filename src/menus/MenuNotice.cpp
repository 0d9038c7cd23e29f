/*
 * Chooses the line when the screen shows, then keeps only the save's line fresh. showsSaveLine_
 * tells Update which kind is up, so a notice is not overwritten a second later.
 */
#include "menus/MenuNotice.h"

#include "shell/GameManager.h"
#include "shell/SavedKeys.h"
#include "shell/Translations.h"

namespace game {

void MenuNotice::OnEnable() {
    engine::Text* t = txt.get();
    if (!t) return;
    GameManager* gm = GameManager::Existing(world());
    showsSaveLine_ = false;
    if (!saveLineOnly && gm && !gm->notice.empty()) {
        t->SetText(gm->notice);
        // Clearing the notice uses it up: the next enabled menu falls through to the save's line.
        gm->notice.clear();
        return;
    }
    showsSaveLine_ = true;
    nextCheck_ = world().unscaledTime() + 1.0;
    t->SetText(SaveLine(world(), SavedStore(world()).NotSavingReason()));
}

void MenuNotice::Update() {
    engine::Text* t = txt.get();
    if (!t || !showsSaveLine_ || world().unscaledTime() < nextCheck_) return;
    nextCheck_ = world().unscaledTime() + 1.0;
    std::string line = SaveLine(world(), SavedStore(world()).NotSavingReason());
    // The text is set only when it differs, which spares the label a needless change each second.
    if (line != t->text()) t->SetText(line);
}

std::string MenuNotice::SaveLine(engine::World& w, std::string_view reason) {
    if (reason.empty()) return {};
    return TrFormat(w, "notice.notSaving", {reason});
}

}  // namespace game
