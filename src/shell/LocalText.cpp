/*
 * Looks up the text for key and sets it on the Text beside it, or does nothing without one. With a
 * linePrefix, key is split and looked up line by line.
 */
#include "shell/LocalText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "shell/Translations.h"

namespace game {

void LocalText::Refresh() {
    auto* t = gameObject().GetComponent<engine::Text>();
    if (!t) return;
    if (linePrefix.empty()) {
        t->SetText(Tr(world(), key));
        return;
    }
    const Translations& tr = Translations::Of(world());
    std::string shown;
    std::string_view rest = key;
    for (bool first = true;; first = false) {
        const size_t end = rest.find('\n');
        // On the last line end is npos, so substr takes all that remains.
        const std::string_view line = rest.substr(0, end);
        const std::string k = linePrefix + std::string(line);
        if (!first) shown += '\n';
        shown += tr.Has(k) ? std::string_view(tr.Get(k)) : line;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    t->SetText(shown);
}

}  // namespace game
