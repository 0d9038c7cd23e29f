/*
 * Stores the text, size and weight of a label and raises the revision only when a stored value
 * really changes.
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

void Text::SetText(std::string_view t) {
    if (text_ == t) return;
    text_.assign(t);
    ++revision_;
}

void Text::SetFontSize(int px) {
    px = std::max(px, 1);
    if (px == fontSize_) return;
    fontSize_ = px;
    ++revision_;
}

void Text::SetBold(bool b) {
    if (b == bold_) return;
    bold_ = b;
    ++revision_;
}

}  // namespace engine
