/*
 * Fills the score lines of the result panels; a null text is ignored.
 */
#include "session/PanelScores.h"

#include <string>
#include <string_view>

#include "session/GamePlayManager.h"
#include "shell/SavedKeys.h"
#include "shell/Translations.h"

namespace game {

void ShowSessionScore(engine::Text* txt) {
    if (!txt) return;
    const GamePlayManager* s = GamePlayManager::In(txt->world());
    const engine::Text* shown = s ? s->txtScore.get() : nullptr;
    // Copies the display's own text instead of formatting the number again, so both read the same.
    txt->SetText(shown ? std::string_view(shown->text()) : std::string_view());
}

void ShowHighScore(engine::Text* txt) {
    if (txt)
        txt->SetText(
            TrFormat(txt->world(), "score.high", {std::to_string(ReadKey(txt->world(), keys::High))}));
}

}  // namespace game
