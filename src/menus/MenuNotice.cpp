#include "menus/MenuNotice.h"

#include "shell/GameManager.h"
#include "shell/SavedKeys.h"

namespace game {

void MenuNotice::OnEnable() {
    engine::Text* t = txt.get();
    if (!t) return;
    GameManager* gm = GameManager::Existing(world());
    if (gm && !gm->notice.empty()) {
        t->SetText(gm->notice);
        gm->notice.clear();
        return;
    }
    t->SetText(SaveLine(SavedStore(world()).NotSavingReason()));
}

std::string MenuNotice::SaveLine(std::string_view reason) {
    if (reason.empty()) return {};
    return "Progress will not be saved this time: " + std::string(reason) + ".";
}

}  // namespace game
