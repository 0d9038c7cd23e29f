/*
 * Splits the credits text into titled blocks and runs the page that scrolls them. Parse is static
 * and needs no open page; the other methods handle opening, the keys and going back.
 */
#include "menus/PanelCredits.h"

#include "engine/core/Vec3.h"
#include "shell/Extensions.h"
#include "shell/PanelClick.h"
#include "shell/PanelKeys.h"

namespace game {

std::vector<CreditBlock> PanelCredits::Parse(std::string_view text) {
    std::vector<CreditBlock> blocks;
    bool open = false;  // a block has started and no blank line ended it
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The rest of the text is cut off before any `continue` below, so each pass moves on and
        // the loop ends.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A comment line is dropped without ending the block: "A", "#x", "b" give title "A" with
        // body "b". Only a blank line, or one of spaces and tabs, ends it.
        if (!line.empty() && line.front() == '#') continue;
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            open = false;
        } else if (!open) {
            blocks.push_back({std::string(line), {}});
            open = true;
        } else {
            std::string& body = blocks.back().body;
            if (!body.empty()) body += '\n';
            body += line;
        }
    }
    return blocks;
}

void PanelCredits::OnEnable() {
    openFrame_ = world().frameCount();
    if (engine::ScrollView* s = scroll.get()) s->SetNormalizedPosition({0, 1});  // the top
}

void PanelCredits::Update() {
    const engine::Input* in = PanelInput(*this, openFrame_);
    if (!in) return;
    using engine::Key;
    if (AnyKeyDown(*in, Key::Escape, Key::Enter)) {
        ClickBack(ObjectOf(btnBack));
        return;
    }
    engine::ScrollView* s = scroll.get();
    if (!s) return;
    // Up and Down held together cancel out.
    const float dir = (in->GetKey(Key::Down) ? 1.f : 0.f) - (in->GetKey(Key::Up) ? 1.f : 0.f);
    if (dir == 0) return;
    // Real time: the panel may be open at any time scale.
    const engine::Vec2 at = s->contentPosition();
    // Scaled by frame time to keep the speed even: a frame of 0.02 s moves the content by 900 *
    // 0.02 = 18 pixels.
    s->SetContentPosition({at.x, at.y + dir * kKeyScrollSpeed * world().unscaledDeltaTime()});
}

void PanelCredits::ClickBack(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelCredits& p) { Hide(&p.gameObject()); });
}

}  // namespace game
