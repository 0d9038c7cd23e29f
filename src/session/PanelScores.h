#pragma once
// The score lines shared by the level-complete and game-over panels.

#include "engine/ui/Text.h"

namespace game {

// The text the session's display shows for the score (empty without a session or display).
void ShowSessionScore(engine::Text* txt);
// "High Score: " and the saved high score.
void ShowHighScore(engine::Text* txt);

}  // namespace game
