/*
 * Holds the default picture names and a lookup by weapon kind, which answers a kind beyond the
 * table's end with an empty name instead of reading past it.
 */
#include "player/ItemSprites.h"

namespace game {

const ItemSprites& ItemSprites::Default() {
    static const ItemSprites sprites{
        {"egg"},
        {"gift_box", "gift_box", "gift_box", "gift_box", "gift_box"},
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
