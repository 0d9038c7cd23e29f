#include "session/PanelScores.h"

#include <string>
#include <string_view>

#include "session/GamePlayManager.h"
#include "shell/SavedKeys.h"

namespace game {

void ShowSessionScore(engine::Text* txt) {
    if (!txt) return;
    const GamePlayManager* s = GamePlayManager::In(txt->world());
    const engine::Text* shown = s ? s->txtScore.get() : nullptr;
    txt->SetText(shown ? std::string_view(shown->text()) : std::string_view());
}

void ShowHighScore(engine::Text* txt) {
    if (txt) txt->SetText("High Score: " + std::to_string(ReadKey(txt->world(), keys::High)));
}

}  // namespace game
