/*
 * Helpers that reach the world through the object they are handed, so callers pass no services
 * along. Panels switch the world's time scale together with their active state, items come out of
 * a pool chosen by parent and template, and a press plays a sound and starts a scale tween whose
 * end runs the caller's callback. The component overloads only unwrap the game object and forward
 * to the other overload.
 */
#include "shell/Extensions.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "shell/GameManager.h"
#include "shell/SavedKeys.h"
#include "shell/SoundManager.h"

namespace game {
namespace {

constexpr float kPulseScale = 1.1f;
constexpr float kPulseLegSeconds = 0.1f;

// The scale a button rests at, kept while its pulse runs so that a second press during the
// pulse does not leave the button enlarged.
class ClickPulse final : public engine::Component {
  public:
    engine::Vec3 rest{1, 1, 1};
    int running = 0;
};

// prefix + decimal value, written without allocating while the text's own buffer is big enough.
void WriteNumber(engine::Text* txt, std::string_view prefix, int32_t value) {
    char line[64];
    // An int32 needs at most 11 characters, as in -2147483648. A prefix of up to 52 leaves 12 of
    // the 64, so to_chars cannot run out of room; a longer prefix takes the allocating path.
    if (prefix.size() > sizeof line - 12) {
        txt->SetText(std::string(prefix) + std::to_string(value));
        return;
    }
    std::copy(prefix.begin(), prefix.end(), line);
    const auto end = std::to_chars(line + prefix.size(), line + sizeof line, value).ptr;
    txt->SetText(std::string_view(line, static_cast<size_t>(end - line)));
}

}  // namespace

void Show(engine::GameObject* panel, float timeScale) {
    if (!panel) return;
    panel->world().SetTimeScale(timeScale);
    panel->SetActive(true);
}

void Show(engine::Component* script, float timeScale) {
    if (script) Show(&script->gameObject(), timeScale);
}

void Hide(engine::GameObject* panel) {
    if (!panel) return;
    panel->world().SetTimeScale(1);
    panel->SetActive(false);
}

void Hide(engine::Component* script) {
    if (script) Hide(&script->gameObject());
}

void HideObject(engine::GameObject* trn) {
    if (trn) trn->SetActive(false);
}

engine::GameObject* InstanceItemObject(engine::GameObject* trnParent, const engine::Prefab& itemTemplate) {
    if (!trnParent) {
        engine::LogWarn("no parent for the item \"{}\"", itemTemplate.name());
        return nullptr;
    }
    engine::GameObject* obj = engine::ObjectPool::For(*trnParent, itemTemplate).Take();
    if (obj) obj->SetLocalRotation(0);
    return obj;
}

void Click(engine::GameObject* target, std::function<void()> callback) {
    if (!target) {
        engine::LogWarn("Click: no button");
        return;
    }
    engine::World& w = target->world();
    SoundManager::Instance(w).PlayClickButton();
    auto* pulse = target->GetComponent<ClickPulse>();
    if (!pulse) pulse = target->AddComponent<ClickPulse>();
    // The resting scale is read only when no pulse is under way: a press at scale 1.05 would
    // otherwise store 1.05 as rest and end there. A count above 0 with no tween on the target
    // belongs to pulses that never reached OnComplete, so it starts again from 0.
    if (pulse->running == 0 || !w.tweens().IsTweening(target)) {
        pulse->rest = target->localScale();
        pulse->running = 0;
    }
    ++pulse->running;
    const engine::Vec3 rest = pulse->rest;
    engine::Handle<ClickPulse> keep(pulse);
    w.tweens()
        .Float(target, 1.f, kPulseScale, kPulseLegSeconds,
               [target, rest](float s) { target->SetLocalScale(rest * s); })
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetUpdate(true)
        .OnComplete([keep, callback = std::move(callback)] {
            // The component may be gone by now, which the handle shows as null; the callback runs
            // either way.
            if (ClickPulse* p = keep.get(); p && p->running > 0) --p->running;
            if (callback) callback();
        });
}

void Click(engine::Component* target, std::function<void()> callback) {
    Click(target ? &target->gameObject() : nullptr, std::move(callback));
}

void PlayAudio(engine::AudioSource* target, float volume) {
    if (!target) return;
    target->SetVolume(volume);
    // A saved value of 1 means sound off. The new volume has been applied by then all the same.
    if (ReadKey(target->world(), keys::Sound) == 1) return;
    target->Play();
}

void AddToCounter(engine::Text* txt, int32_t& counter, int32_t delta, std::string_view prefix) {
    // The counter changes even when there is no text to show it.
    counter = AddSaturated(counter, delta);
    if (txt) WriteNumber(txt, prefix, counter);
}

void ShowCoin(engine::Text* txt) {
    if (txt) WriteNumber(txt, {}, GameManager::Instance(txt->world()).coin);
}

}  // namespace game
