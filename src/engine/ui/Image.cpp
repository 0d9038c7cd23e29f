/*
 * Changes sprite names and drops the cached atlas id when the name to draw changes.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::SetSprite(std::string_view s) {
    if (sprite_ == s) return;
    sprite_.assign(s);
    if (override_.empty()) spriteId = -1;
}

void Image::SetOverrideSprite(std::string_view s) {
    if (override_ == s) return;
    override_.assign(s);
    spriteId = -1;
}

}  // namespace engine
