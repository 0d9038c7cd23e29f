/*
 * Polls the online service's change counter on each update and rewrites the text only when it
 * differs from the last one seen.
 */
#include "session/OnlineStatusText.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "shell/OnlineRuns.h"
#include "shell/OnlineWords.h"
#include "shell/Translations.h"

namespace game {

void OnlineStatusText::OnEnable() {
    // Forgets the counter last seen, so the line is written afresh at each opening.
    changes_ = ~uint64_t{0};
    Update();
}

void OnlineStatusText::Update() {
    const OnlineRuns* online = world().GetService<OnlineRuns>();
    engine::Text* text = gameObject().GetComponent<engine::Text>();
    // Without a text or a service changes_ stays as it was, so a later update tries again.
    if (!text || !online || online->StatusChanges() == changes_) return;
    changes_ = online->StatusChanges();
    const std::string status = online->LastStatus();
    text->SetText(status.empty() ? std::string()
                                 : TrFormat(world(), "online.status", {OnlineWords(world(), status)}));
}

}  // namespace game
