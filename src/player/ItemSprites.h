#pragma once
// The pictures falling items show, as the chicken director holds them: the
// item pictures (the first is the egg), and per weapon kind the bonus box and
// the bonus glow on the box's first child.

#include <string>
#include <vector>

#include "shell/GameTypes.h"

namespace game {

struct ItemSprites {
    // [0] is the whole egg.
    std::vector<std::string> spriteItems;
    // Indexed by TypeBullet.
    std::vector<std::string> spriteBullets;
    std::vector<std::string> spriteEffBullet;

    // The game's own art.
    static const ItemSprites& Default();

    // The entry for `kind`, or "" when the table has none.
    static const std::string& At(const std::vector<std::string>& table, TypeBullet kind);
};

}  // namespace game
