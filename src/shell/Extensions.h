#pragma once
// Small chores every screen and game object shares: showing and hiding panels
// together with the time scale, parking a finished object for reuse, reusing
// an idle item, the press feedback of buttons, starting a sound only while
// sound is on, and writing counters into texts.
//
// Idle objects wait in their template's pool under their parent, the most
// recently parked first (see engine::ObjectPool); children are never moved.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Text.h"

namespace game {

// Sets the time scale to `timeScale`, then activates the panel.
void Show(engine::GameObject* panel, float timeScale);
void Show(engine::Component* script, float timeScale);
// Sets the time scale to 1, then deactivates the panel.
void Hide(engine::GameObject* panel);
void Hide(engine::Component* script);

// Deactivates `trn`: it is the next one its pool hands out.
void HideObject(engine::GameObject* trn);

// The most recently parked idle object of `itemTemplate` under `trnParent` (on first use the
// parent's inactive children named like the template count, first child first), activated and
// its rotation reset; else a new object built from the template as the last child. nullptr
// when the template cannot be built or there is no parent.
engine::GameObject* InstanceItemObject(engine::GameObject* trnParent, const engine::Prefab& itemTemplate);

// The same, returning the item's component of type T (nullptr when the object has none).
template <typename T>
T* InstanceItem(engine::GameObject* trnParent, const engine::Prefab& itemTemplate) {
    engine::GameObject* obj = InstanceItemObject(trnParent, itemTemplate);
    return obj ? obj->GetComponent<T>() : nullptr;
}

// Press feedback of a button: the click sound, a 0.2 s pulse of its object's scale up to 1.1
// and back on real time (it runs while the game is paused), then `callback`. The callback is
// lost if the button's object is destroyed during the pulse.
void Click(engine::GameObject* target, std::function<void()> callback);
void Click(engine::Component* target, std::function<void()> callback);

// Sets the source's volume and plays its clip from the beginning, unless the saved "sound"
// switch is off (read at every call).
void PlayAudio(engine::AudioSource* target, float volume);

// a + b, held at the int32 bounds instead of overflowing.
inline int32_t AddSaturated(int32_t a, int32_t b) {
    const int64_t n = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// counter += delta (saturating); the text shows `prefix` followed by the new counter in decimal.
void AddToCounter(engine::Text* txt, int32_t& counter, int32_t delta, std::string_view prefix);
// The text shows its world's game manager's coins in decimal.
void ShowCoin(engine::Text* txt);

}  // namespace game
