#include "player/ItemSprites.h"

namespace game {

const ItemSprites& ItemSprites::Default() {
    static const ItemSprites sprites{
        {"egg"},
        // Each weapon kind has its own emblem on the box, so shape tells them apart, not the glow's hue.
        {"gift_box_bullet1", "gift_box_bullet2", "gift_box_bullet3", "gift_box_bulletall", "gift_box_power"},
        {"gift_fx_red", "gift_fx_green", "gift_fx_blue", "gift_fx_all", "gift_fx_power"},
    };
    return sprites;
}

const std::string& ItemSprites::At(const std::vector<std::string>& table, TypeBullet kind) {
    static const std::string none;
    const auto i = static_cast<size_t>(kind);
    return i < table.size() ? table[i] : none;
}

}  // namespace game
