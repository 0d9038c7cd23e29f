/*
 * Works in two states told apart by waiting_: idle, where Update looks for the closing keys, and
 * waiting, where it looks for the key to bind. ClickKey enters the wait and StopWaiting is the way
 * out. The stored frame numbers keep one press from counting twice across the change.
 */
#include "menus/PanelControls.h"

#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "shell/Extensions.h"
#include "shell/PanelClick.h"
#include "shell/PanelKeys.h"
#include "shell/Settings.h"
#include "shell/Translations.h"

namespace game {
void PanelControls::OnEnable() {
    openFrame_ = world().frameCount();
    waiting_ = -1;
    if (engine::Text* t = txtMessage.get()) t->SetText("");
    ShowKeys();
}

void PanelControls::OnDisable() {
    // A wait must not outlast the page, or the identity key map set by ClickKey would stay in
    // force.
    if (waiting_ >= 0) StopWaiting("");
    // When a parent was switched off, the panel's own flag is still on; clearing it keeps the page
    // from reopening with the parent.
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

void PanelControls::ShowKeys() {
    const engine::SettingsFile& file = SettingsOf(world());
    for (size_t i = 0; i < bindings::All.size(); ++i)
        if (engine::Text* t = txtKeys[i].get())
            t->SetText(static_cast<int>(i) == waiting_ ? Tr(world(), "controls.pressKey")
                                                       : KeyLabel(world(), BoundKey(file, bindings::All[i])));
}

void PanelControls::ClickKey(int action) {
    if (action < 0 || action >= static_cast<int>(bindings::All.size())) return;
    waiting_ = action;
    askedFrame_ = world().frameCount();
    if (engine::GameObject* g = goListening.get()) g->SetActive(true);
    // While it waits, every key is itself: a key bound already is seen as the key it is.
    engine::Input::Install(world()).SetKeyMap(engine::Input::IdentityKeyMap());
    if (engine::Text* t = txtMessage.get()) t->SetText(Tr(world(), "controls.escCancels"));
    ShowKeys();
}

// An answer, a cancel, a restore and a disable during a wait all end here. ApplyKeyBindings puts
// the player's bindings back in place of the identity map.
void PanelControls::StopWaiting(std::string_view message) {
    waiting_ = -1;
    answeredFrame_ = world().frameCount();  // the overlay goes the frame after
    ApplyKeyBindings(world());
    if (engine::Text* t = txtMessage.get()) t->SetText(message);
    ShowKeys();
}

void PanelControls::ClickRestore(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelControls& p) {
        RestoreDefaultBindings(p.world());
        p.StopWaiting(Tr(p.world(), "controls.restored"));
    });
}

void PanelControls::ClickDone(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelControls& p) { Hide(&p); });
}

void PanelControls::Update() {
    const engine::Input* in = PanelInput(*this, openFrame_);
    if (!in) return;
    using engine::Key;
    // If a wait ended in frame 50, the overlay goes and the closing keys count from frame 51, so
    // the key that answered does not also close the page.
    if (waiting_ < 0) {
        if (engine::GameObject* g = goListening.get();
            g && g->activeSelf() && world().frameCount() > answeredFrame_)
            g->SetActive(false);
        if (world().frameCount() > answeredFrame_ && AnyKeyDown(*in, Key::Escape, Key::PadB))
            ClickDone(ObjectOf(btnDone));
        return;
    }
    if (world().frameCount() <= askedFrame_) return;  // the press that asked is not the answer
    if (AnyKeyDown(*in, Key::Escape, Key::PadB)) {
        StopWaiting("");
        return;
    }
    // Takes the first key in code order that went down this frame. Pad keys are passed over, so
    // the pad can cancel a wait but not answer it.
    for (int i = 0; i < engine::kKeyCount; ++i) {
        const auto k = static_cast<Key>(i);
        if (engine::IsPadKey(k) || !in->GetKeyDown(k)) continue;
        std::string refusal;
        // Bound or refused, the wait ends; after a refusal the row has to be pressed again. An
        // empty refusal clears the message line.
        Bind(world(), bindings::All[static_cast<size_t>(waiting_)], k, refusal);
        StopWaiting(refusal);
        return;
    }
}

}  // namespace game
