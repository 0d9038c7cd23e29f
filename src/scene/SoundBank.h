#pragma once
// Every sound and music track of the game, synthesised at start-up from the recipes of
// assets/config/sounds.json (SoundRecipes, docs/sounds.md).

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "scene/SoundRecipes.h"

namespace engine {
class SongRender;
}

namespace game {

struct SoundBank {
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    // A deferred bank's songs, rendered a few notes at each RenderNext.
    std::vector<std::pair<std::shared_ptr<engine::AudioClip>, std::shared_ptr<engine::SongRender>>> songs;

    // The clip with that name, or null when the bank has none.
    std::shared_ptr<engine::AudioClip> Find(std::string_view name) const;
    // Renders the first clip still to be rendered (of a song, a few notes of it); false when
    // none is left.
    bool RenderNext() const;
};

// Renders every clip of `recipes`, in their order, at each one's sample rate; a bad entry's clip
// is silence. Deterministic. `deferred`: each clip is rendered when first played or by
// RenderNext, so that making the bank is quick.
SoundBank BuildSoundBank(const SoundRecipes& recipes, bool deferred = false);

// The game's bank, from the recipes of SoundRecipesPath() (read now); every problem of the file
// is logged with the file. The shipped file has the effects "click", "enemy_hit", "enemy_die",
// "player_die", "bonus_bullet", "gun1", "gun2", "gun3" (one per weapon kind, in weapon order),
// "rocket_blast", "coin", "food", "locked", "egg_crack", "shield", and the music "music_menu",
// "music_level", "music_gameplay".
SoundBank BuildSoundBank(bool deferred = false);

}  // namespace game
