/*
 * Shows on the home screen why the store is not saving, or clears the text when it gives no
 * reason.
 */
#include "menus/SaveNotice.h"

#include "shell/SavedKeys.h"

namespace game {

void SaveNotice::OnEnable() {
    if (engine::Text* t = txt.get()) t->SetText(Line(SavedStore().NotSavingReason()));
}

std::string SaveNotice::Line(std::string_view reason) {
    if (reason.empty()) return {};
    return "Progress will not be saved this time: " + std::string(reason) + ".";
}

}  // namespace game
