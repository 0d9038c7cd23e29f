#pragma once
// The controls page over the settings panel: each rebindable game key with the key it is bound
// to. Pressing a row waits for the next key of the keyboard: that key is bound, Escape cancels,
// and a key another action uses is refused with a message. "Restore defaults" binds every action
// to its own key again.
//
// Keys: the arrows and Tab move the focus over the rows and buttons (the scene's focus
// navigator), Enter or pad A presses; Escape or pad B close the page while no row waits and
// cancel a waiting row.

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/KeyBindings.h"

namespace game {

class PanelControls final : public engine::Component {
  public:
    // Set in the scene: the key shown on each row's button (in the order of bindings::All), the
    // message line and the close button.
    std::array<engine::Handle<engine::Text>, bindings::All.size()> txtKeys;
    engine::Handle<engine::Text> txtMessage;
    engine::Handle<engine::Button> btnDone;
    // Active while a row waits for its key: the focus navigator's overlay, so that the key that
    // answers does not also move the focus.
    engine::Handle<engine::GameObject> goListening;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Row `action` (an index into bindings::All) waits for its new key.
    void ClickKey(int action);
    void ClickRestore(engine::GameObject* button);
    // Press feedback, then Hide.
    void ClickDone(engine::GameObject* button);

    // The row waiting for a key; -1 when none.
    int waiting() const { return waiting_; }

  private:
    void ShowKeys();
    void StopWaiting(std::string_view message);

    int waiting_ = -1;
    uint64_t openFrame_ = 0;
    uint64_t askedFrame_ = 0;
    uint64_t answeredFrame_ = 0;
};

}  // namespace game
