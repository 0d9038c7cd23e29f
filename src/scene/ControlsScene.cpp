/*
 * Builds the key-binding page: a backdrop, a dialog, one row per entry of `bindings::All`, a
 * message line and two buttons. The builder fills in the fields of PanelControls and binds the
 * clicks to its methods, so rebinding and saving are left to that component. Row order is the
 * shared key: the same index picks the binding, the text in `txtKeys` and the argument of
 * ClickKey.
 */
#include "scene/ControlsScene.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "scene/PanelFrames.h"
#include "scene/UiBuild.h"

namespace game {

PanelControls* BuildControlsPanel(engine::World& w, engine::GameObject* parent) {
    engine::GameObject* panel = Backdrop(w, parent, "PanelControls");
    auto* p = panel->AddComponent<PanelControls>();
    engine::GameObject* d = Dialog(w, panel, {600, 1160}, {0, 20}, /*solid=*/true);
    UiLabel(w, d, "Title", Key("controls.title"), 60, {520, 90}, {0, 455}, kGold);
    // Keys and pad: the focus over the rows, RESTORE DEFAULTS and OK; it rests while a row waits.
    auto* keys = panel->AddComponent<engine::FocusNavigator>();
    // An empty, zero-sized object used as a flag. The panel and the focus navigator both hold it,
    // so its active state can pass from one to the other without a direct link.
    engine::GameObject* listening = UiRect(w, panel, "Listening", {0, 0}, {0, 0});
    listening->SetActive(false);
    p->goListening = listening;
    keys->overlays.emplace_back(listening);
    constexpr float kTop = 330, kStep = 95;
    // Rows step down from y 330 by 95, so the sixth sits at -145. A seventh, at -240, would run
    // into the message line at -255.
    for (size_t i = 0; i < bindings::All.size(); ++i) {
        const KeyAction& a = bindings::All[i];
        const float y = kTop - kStep * static_cast<float>(i);
        // Drops the first three characters of the setting's name; a name shorter than three would
        // throw.
        const std::string name = "Key" + std::string(a.setting.substr(3));  // "KeyLeft"
        engine::GameObject* row = UiRect(w, d, name.c_str(), {500, 86}, {0, y});
        UiLabel(w, row, "Label", Key(a.label), 30, {260, 60}, {-115, 0}, kWhite, engine::TextAlign::Left);
        engine::Button* b = UiButton(w, row, "BtnKey", "button", {220, 88}, {140, 0});
        b->pressedSprite = "button_pressed";
        p->txtKeys[i] = UiLabel(w, &b->gameObject(), "Text", "", 28, {200, 60}, {0, 3});
        const int index = static_cast<int>(i);
        engine::Handle<PanelControls> self(p);
        // The click holds a handle and an index, not the raw panel pointer, so a click after the
        // panel is gone does nothing.
        UiBind(b, [self, index](engine::GameObject*) {
            if (PanelControls* c = self.get()) c->ClickKey(index);
        });
        keys->Add(b);
    }
    p->txtMessage = UiLabel(w, d, "TxtMessage", "", 26, {540, 40}, {0, -255}, kSky);
    engine::Button* restore = UiButton(w, d, "BtnRestore", "button", {440, 90}, {0, -340});
    restore->pressedSprite = "button_pressed";
    UiLabel(w, &restore->gameObject(), "Text", Key("controls.restore"), 32, {400, 60}, {0, 4});
    UiBind(restore, UiCall(p, &PanelControls::ClickRestore));
    p->btnDone = UiWideButton(w, d, "BtnDone", "", Key("common.ok"), {0, -445},
                              UiCall(p, &PanelControls::ClickDone), {360, 90});
    // Added after the rows, so the navigator receives the buttons in their top-to-bottom order on
    // screen.
    keys->Add(restore);
    keys->Add(p->btnDone.get());
    return p;
}

}  // namespace game
