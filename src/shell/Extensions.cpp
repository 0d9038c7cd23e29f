#include "shell/Extensions.h"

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

// prefix + decimal value, written without allocating once the text has grown.
void WriteNumber(engine::Text* txt, std::string_view prefix, int32_t value) {
    static std::string scratch;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    scratch.assign(prefix);
    scratch.append(digits, end);
    txt->SetText(scratch);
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
    if (trnParent) {
        engine::GameObject* obj = engine::ObjectPool::For(*trnParent, itemTemplate).Take();
        if (obj) obj->SetLocalRotation(0);
        return obj;
    }
    engine::GameObject* obj = engine::World::Current().Instantiate(itemTemplate, nullptr);
    if (obj) obj->SetName(itemTemplate.name());
    return obj;
}

void Click(engine::GameObject* target, std::function<void()> callback) {
    if (!target) {
        engine::LogWarn("Click: no button");
        return;
    }
    SoundManager::Instance().PlayClickButton();
    engine::World& w = target->world();
    auto* pulse = target->GetComponent<ClickPulse>();
    if (!pulse) pulse = target->AddComponent<ClickPulse>();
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
    if (ReadKey(keys::Sound) == 1) return;
    target->Play();
}

void ShowText(const engine::Component* /*script*/, engine::Text* txt, int32_t& param, int32_t value,
              std::string_view text) {
    param = AddSaturated(param, value);
    if (txt) WriteNumber(txt, text, param);
}

void ShowCoin(const engine::Component* /*script*/, engine::Text* txt) {
    if (txt) WriteNumber(txt, {}, GameManager::Instance().coin);
}

}  // namespace game
