/*
 * Animates object transforms, colours and plain floats over time from a pool of reusable slots. A
 * factory takes a slot through Create and returns a Tween handle whose setters adjust it; start
 * values are read later, in Begin, once the delay is over. Update moves the running tweens on,
 * writes their values through Apply and ends the done ones with Finish. Finish only marks a slot
 * dead; the sweep at the end of Update frees it for reuse. A handle carries the slot's generation,
 * so it stops matching once the slot serves another tween.
 */
#include "engine/core/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/ColorTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Brings an angle into (-180, 180]: 270 gives -90, and -180 gives 180. fmod keeps the sign, so
// both ends need a correction.
float WrapAngle(float a) {
    a = std::fmod(a, 360.f);
    if (a > 180.f) a -= 360.f;
    if (a <= -180.f) a += 360.f;
    return a;
}

// Fills cum with the distance along the line up to each point and returns the whole: (0, 0), (3,
// 4), (3, 10) give 0, 5, 11. Apply later finds its segment in this list.
float PolylineLength(const std::vector<Vec3>& pts, std::vector<float>& cum) {
    cum.clear();
    float total = 0;
    cum.push_back(0);
    for (size_t i = 1; i < pts.size(); ++i) {
        total += Vec3::Distance(pts[i - 1], pts[i]);
        cum.push_back(total);
    }
    return total;
}

}  // namespace

// --- Tween handle ---

TweenData* Tween::data() const {
    // A handle may outlive its tween: the index can lie past a cleared pool, or the slot can be
    // dead or reused. Callers get null then and do nothing.
    if (!m_ || index_ >= m_->pool_.size()) return nullptr;
    TweenData& d = m_->pool_[index_];
    return (d.alive && d.gen == gen_) ? &d : nullptr;
}

Tween& Tween::SetEase(Ease e) {
    if (auto* d = data()) d->ease = e;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* d = data()) {
        // Zero plays once; a negative count repeats without end.
        d->loops = loops == 0 ? 1 : loops;
        d->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float s) {
    if (auto* d = data()) d->delay = s;
    return *this;
}
Tween& Tween::SetUpdate(bool realtime) {
    if (auto* d = data()) d->realtime = realtime;
    return *this;
}
// While this is set, the duration is taken as units per second. Begin turns it into seconds and is
// the only reader, so setting it on a started tween has no effect.
Tween& Tween::SetSpeedBased(bool on) {
    if (auto* d = data()) d->speedBased = on;
    return *this;
}
Tween& Tween::SetRelative(bool on) {
    if (auto* d = data()) d->relative = on;
    return *this;
}
Tween& Tween::From() {
    if (auto* d = data()) d->isFrom = true;
    return *this;
}
Tween& Tween::SetOrientToPath(bool on, float offsetDegrees) {
    if (auto* d = data()) {
        d->orient = on;
        d->orientOffset = offsetDegrees;
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* d = data()) d->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::SetId(int32_t id) {
    if (auto* d = data()) d->id = id;
    return *this;
}
void Tween::Kill(bool complete) {
    if (auto* d = data()) {
        if (complete) {
            Complete();
        } else {
            m_->Finish(*d, false);
        }
    }
}
void Tween::Pause() {
    if (auto* d = data()) d->paused = true;
}
void Tween::Play() {
    if (auto* d = data()) d->paused = false;
}
// Jumps to the end of the last cycle and runs onComplete. With two Yoyo loops the last cycle is 1,
// which runs backwards, so the object lands on its start value.
void Tween::Complete() {
    auto* d = data();
    if (!d) return;
    if (d->loops < 0) {  // an endless tween has no end: it stops where it is
        m_->Finish(*d, false);
        return;
    }
    if (!d->started) m_->Begin(*d);
    const int lastCycle = d->loops - 1;
    d->cycle = lastCycle;
    m_->Apply(*d, 1.f);
    m_->Finish(*d, true);
}
bool Tween::IsActive() const {
    return data() != nullptr;
}
bool Tween::IsPlaying() const {
    auto* d = data();
    return d && !d->paused;
}
float Tween::Duration() const {
    auto* d = data();
    return d ? d->duration : 0.f;
}
float Tween::Elapsed() const {
    auto* d = data();
    return d ? d->elapsed : 0.f;
}

// --- manager ---

Tween TweenManager::Create(TweenKind kind, GameObject* target, float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(pool_.size());
        pool_.emplace_back();
    }
    TweenData& d = pool_[index];
    // Saved because the reset below would put it back to its default, and raised so that handles
    // to the slot's last tween stop matching.
    const uint32_t gen = d.gen + 1;
    // Reset every field but keep the path buffers' capacity.
    std::vector<Vec3> pts = std::move(d.points);
    std::vector<float> cum = std::move(d.cumulative);
    d = TweenData{};
    d.points = std::move(pts);
    d.points.clear();
    d.cumulative = std::move(cum);
    d.cumulative.clear();
    d.gen = gen;
    d.alive = true;
    d.kind = kind;
    d.target = target;
    d.life = Handle<GameObject>(target);
    d.duration = std::max(0.f, duration);
    // Update and KillWhere take their count beforehand, so a tween made in one of their callbacks
    // is not visited in the same pass.
    active_.push_back(index);
    return Tween(this, index, gen);
}

Tween TweenManager::Move(GameObject* t, const Vec3& to, float duration) {
    Tween tw = Create(TweenKind::Move, t, duration);
    tw.data()->to = to;
    return tw;
}
Tween TweenManager::LocalMove(GameObject* t, const Vec3& to, float duration) {
    Tween tw = Create(TweenKind::LocalMove, t, duration);
    tw.data()->to = to;
    return tw;
}
Tween TweenManager::MoveX(GameObject* t, float to, float duration) {
    Tween tw = Create(TweenKind::MoveX, t, duration);
    // Only the driven axis is kept; Apply reads the others from the object, so MoveX and MoveY can
    // run together on it.
    tw.data()->to = {to, 0, 0};
    return tw;
}
Tween TweenManager::MoveY(GameObject* t, float to, float duration) {
    Tween tw = Create(TweenKind::MoveY, t, duration);
    tw.data()->to = {0, to, 0};
    return tw;
}
Tween TweenManager::LocalMoveX(GameObject* t, float to, float duration) {
    Tween tw = Create(TweenKind::LocalMoveX, t, duration);
    tw.data()->to = {to, 0, 0};
    return tw;
}
Tween TweenManager::LocalMoveY(GameObject* t, float to, float duration) {
    Tween tw = Create(TweenKind::LocalMoveY, t, duration);
    tw.data()->to = {0, to, 0};
    return tw;
}
Tween TweenManager::Scale(GameObject* t, const Vec3& to, float duration) {
    Tween tw = Create(TweenKind::Scale, t, duration);
    tw.data()->to = to;
    return tw;
}
Tween TweenManager::Rotate(GameObject* t, float toDegrees, float duration, RotateMode mode) {
    Tween tw = Create(TweenKind::Rotate, t, duration);
    tw.data()->to = {toDegrees, 0, 0};
    tw.data()->rotateMode = mode;
    return tw;
}
Tween TweenManager::LocalRotate(GameObject* t, float toDegrees, float duration, RotateMode mode) {
    Tween tw = Create(TweenKind::LocalRotate, t, duration);
    tw.data()->to = {toDegrees, 0, 0};
    tw.data()->rotateMode = mode;
    return tw;
}
Tween TweenManager::ColorTo(GameObject* owner, ColorTarget* c, const Color& to, float duration) {
    Tween tw = Create(TweenKind::Color, owner, duration);
    // Only the owner's life is watched, so c has to last as long as the owner or the tween.
    tw.data()->colorTarget = c;
    tw.data()->toColor = to;
    return tw;
}
Tween TweenManager::Fade(GameObject* owner, ColorTarget* c, float toAlpha, float duration) {
    Tween tw = Create(TweenKind::Fade, owner, duration);
    tw.data()->colorTarget = c;
    tw.data()->to = {toAlpha, 0, 0};
    return tw;
}
Tween TweenManager::LocalPath(GameObject* t, std::span<const Vec3> points, float duration) {
    Tween tw = Create(TweenKind::LocalPath, t, duration);
    auto* d = tw.data();
    d->points.push_back({});  // the start point, filled in when the tween begins
    d->points.insert(d->points.end(), points.begin(), points.end());
    return tw;
}
Tween TweenManager::Float(GameObject* owner, float from, float to, float duration,
                          std::function<void(float)> setter) {
    Tween tw = Create(TweenKind::Float, owner, duration);
    auto* d = tw.data();
    d->from = {from, 0, 0};
    d->to = {to, 0, 0};
    d->setter = std::move(setter);
    return tw;
}
Tween TweenManager::Delay(GameObject* owner, float duration, std::function<void()> onComplete) {
    Tween tw = Create(TweenKind::Delay, owner, duration);
    // Apply does nothing for this kind, so the callback is its whole effect, and a Delay killed
    // without completing never runs it.
    tw.data()->onComplete = std::move(onComplete);
    tw.data()->ease = Ease::Linear;
    return tw;
}

// Runs once, from the first Advance past the delay or from Complete. A Move to x = 5 created at x
// = 0 but begun when the object has reached 2 starts at 2, with a change of 3.
void TweenManager::Begin(TweenData& d) {
    d.started = true;
    GameObject* t = d.target;
    switch (d.kind) {
        case TweenKind::Move:
            d.from = t->position();
            break;
        case TweenKind::LocalMove:
            d.from = t->localPosition();
            break;
        case TweenKind::MoveX:
            d.from = {t->position().x, 0, 0};
            break;
        case TweenKind::MoveY:
            d.from = {0, t->position().y, 0};
            break;
        case TweenKind::LocalMoveX:
            d.from = {t->localPosition().x, 0, 0};
            break;
        case TweenKind::LocalMoveY:
            d.from = {0, t->localPosition().y, 0};
            break;
        case TweenKind::Scale:
            d.from = t->localScale();
            break;
        case TweenKind::Rotate:
        case TweenKind::LocalRotate: {
            const float cur = d.kind == TweenKind::Rotate ? t->rotation() : t->localRotation();
            d.from = {cur, 0, 0};
            float target = d.to.x;
            if (d.relative || d.rotateMode == RotateMode::Add) {
                target = cur + d.to.x;
            } else if (d.rotateMode == RotateMode::Fast) {
                // The shorter way round: from 350 to 10 the difference -340 wraps to 20, so the
                // target becomes 370 and the turn is 20 degrees forward.
                target = cur + WrapAngle(d.to.x - cur);
            }
            d.to = {target, 0, 0};
            // The start angle is already in target; the relative step below would add it again.
            d.relative = false;
            break;
        }
        case TweenKind::Color:
            d.fromColor = d.colorTarget->GetColor();
            break;
        case TweenKind::Fade:
            d.from = {d.colorTarget->GetColor().a, 0, 0};
            break;
        case TweenKind::LocalPath:
            d.points[0] = t->localPosition();
            break;
        case TweenKind::Float:
        case TweenKind::Delay:
            break;
    }
    if (d.relative) {
        if (d.kind == TweenKind::LocalPath) {
            // Each point is an offset from the start, not from the point before: start (2, 0) and
            // point (1, 3) give (3, 3).
            for (size_t i = 1; i < d.points.size(); ++i) d.points[i] += d.points[0];
        } else {
            d.to = d.from + d.to;
        }
    }
    // Comes after the relative step, so the target is final before the swap: at 2, a relative 3
    // runs from 5 back to 2.
    if (d.isFrom) {
        std::swap(d.from, d.to);
        std::swap(d.fromColor, d.toColor);
        if (d.kind == TweenKind::LocalPath) std::reverse(d.points.begin(), d.points.end());
    }
    d.change = d.to - d.from;
    if (d.kind == TweenKind::LocalPath) {
        const float len = PolylineLength(d.points, d.cumulative);
        // A path of length 12 at speed 4 takes 3 seconds; a speed of 0 gives duration 0, a cycle
        // that ends at once.
        if (d.speedBased) d.duration = d.duration > 0 ? len / d.duration : 0;
    } else if (d.speedBased) {
        float dist = d.change.Magnitude();
        if (d.kind == TweenKind::Color) {
            // Color does not use from and to, so change is zero here and the alpha difference
            // serves as the distance.
            dist = std::fabs(d.toColor.a - d.fromColor.a);
        }
        d.duration = d.duration > 0 ? dist / d.duration : 0;
    }
    d.speedBased = false;
}

void TweenManager::Apply(TweenData& d, float t) {
    // Yoyo cycles run backwards; incremental ones start where the last ended.
    float p = Evaluate(d.ease, t);
    const bool backwards = d.loopType == LoopType::Yoyo && (d.cycle % 2 == 1);
    if (backwards) p = 1 - Evaluate(d.ease, t);
    Vec3 offset{};
    // With a change of 2, cycle 3 starts 6 further on and ends at 8. Color and LocalPath work from
    // p alone and do not use this offset.
    if (d.loopType == LoopType::Incremental) offset = d.change * static_cast<float>(d.cycle);
    const Vec3 v = d.from + offset + d.change * p;
    GameObject* o = d.target;
    switch (d.kind) {
        case TweenKind::Move:
            o->SetPosition(v);
            break;
        case TweenKind::LocalMove:
            o->SetLocalPosition(v);
            break;
        case TweenKind::MoveX: {
            Vec3 pos = o->position();
            pos.x = v.x;
            o->SetPosition(pos);
            break;
        }
        case TweenKind::MoveY: {
            Vec3 pos = o->position();
            pos.y = v.y;
            o->SetPosition(pos);
            break;
        }
        case TweenKind::LocalMoveX: {
            Vec3 pos = o->localPosition();
            pos.x = v.x;
            o->SetLocalPosition(pos);
            break;
        }
        case TweenKind::LocalMoveY: {
            Vec3 pos = o->localPosition();
            pos.y = v.y;
            o->SetLocalPosition(pos);
            break;
        }
        case TweenKind::Scale:
            o->SetLocalScale(v);
            break;
        case TweenKind::Rotate:
            o->SetRotation(v.x);
            break;
        case TweenKind::LocalRotate:
            o->SetLocalRotation(v.x);
            break;
        case TweenKind::Color:
            d.colorTarget->SetColor(Color::Lerp(d.fromColor, d.toColor, p));
            break;
        case TweenKind::Fade: {
            Color c = d.colorTarget->GetColor();
            c.a = v.x;
            d.colorTarget->SetColor(c);
            break;
        }
        case TweenKind::LocalPath: {
            const float total = d.cumulative.back();
            const float dist = total * p;
            // upper_bound finds the first point beyond dist, and the segment starts one before it.
            // With distances 0, 5, 11 and p = 0.5, dist is 5.5, the point is 2 and the segment 1.
            auto it = std::upper_bound(d.cumulative.begin(), d.cumulative.end(), dist);
            size_t seg = it == d.cumulative.begin() ? 0 : static_cast<size_t>(it - d.cumulative.begin()) - 1;
            // At the very end upper_bound finds no point beyond dist, so the index is pulled back
            // to the last segment: 2 becomes 1 for three points.
            if (seg >= d.points.size() - 1) seg = d.points.size() >= 2 ? d.points.size() - 2 : 0;
            Vec3 pos = d.points[seg];
            Vec3 dir{};
            if (d.points.size() >= 2) {
                const float segLen = d.cumulative[seg + 1] - d.cumulative[seg];
                const float f = segLen > 0 ? (dist - d.cumulative[seg]) / segLen : 1.f;
                pos = Vec3::Lerp(d.points[seg], d.points[seg + 1], std::clamp(f, 0.f, 1.f));
                dir = d.points[seg + 1] - d.points[seg];
                if (backwards) dir = -dir;
            }
            o->SetLocalPosition(pos);
            if (d.orient && dir.SqrMagnitude() > 1e-10f) {
                // Rotation 0 faces up: direction (0, 1) is 90 degrees by atan2 and becomes 0, and
                // (1, 0) becomes -90.
                const float deg = std::atan2(dir.y, dir.x) * 180.f / std::numbers::pi_v<float> - 90.f;
                o->SetLocalRotation(deg + d.orientOffset);
            }
            break;
        }
        case TweenKind::Float:
            if (d.setter) d.setter(v.x);
            break;
        case TweenKind::Delay:
            break;
    }
}

bool TweenManager::Advance(TweenData& d, float dt) {
    if (d.delayElapsed < d.delay) {
        d.delayElapsed += dt;
        if (d.delayElapsed < d.delay) return true;
        // The time left over from the delay goes to the tween: with a delay of 1, 0.95 waited and
        // dt 0.1, it starts with 0.05.
        dt = d.delayElapsed - d.delay;
    }
    if (!d.started) Begin(d);
    d.elapsed += dt;
    // Several short cycles can end within one frame.
    for (int guard = 0; guard < 10000; ++guard) {
        if (d.duration <= 0 || d.elapsed < d.duration) {
            Apply(d, d.duration <= 0 ? 1.f : d.elapsed / d.duration);
            if (d.duration > 0) return true;
        } else {
            // Each cycle's end value is written even when several end in one step: duration 0.1
            // and elapsed 0.25 apply two ends, then 0.5 of the third cycle.
            Apply(d, 1.f);
        }
        // a cycle ended
        d.elapsed -= d.duration;
        if (d.elapsed < 0) d.elapsed = 0;
        ++d.cycle;
        if (d.loops >= 0 && d.cycle >= d.loops) {
            d.cycle = d.loops - 1;
            return false;
        }
        if (d.duration <= 0) return true;  // endless zero-length: once a frame
    }
    return true;
}

void TweenManager::Update() {
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = active_[i];
        TweenData& d = pool_[index];
        if (!d.alive) continue;
        if (!d.life) {  // the target went away
            Finish(d, false);
            continue;
        }
        if (d.paused) continue;
        const float dt = d.realtime ? world_.unscaledDeltaTime() : world_.deltaTime();
        // Stands still at time scale 0, but a tween not yet started goes on, so that it writes its
        // start value at once if it has no delay.
        if (dt <= 0 && d.started) continue;
        if (!Advance(d, dt)) Finish(d, true);
    }
    if (dirty_) {
        std::erase_if(active_, [this](uint32_t i) {
            if (pool_[i].alive) return false;
            // Slots are freed here, after the loop, so an index is never in active_ twice.
            // erase_if calls this once for each element, so no slot is freed twice.
            free_.push_back(i);
            return true;
        });
        dirty_ = false;
    }
}

void TweenManager::Finish(TweenData& d, bool runCallback) {
    if (!d.alive) return;
    // Set before the callback, so that a Kill from inside it does not finish this tween again.
    d.alive = false;
    dirty_ = true;
    d.setter = nullptr;
    if (runCallback && d.onComplete) {
        auto cb = std::move(d.onComplete);
        d.onComplete = nullptr;
        cb();
    } else {
        d.onComplete = nullptr;
    }
}

int TweenManager::KillWhere(const std::function<bool(const TweenData&)>& match, bool complete) {
    int n = 0;
    // Index loop over the count at the start: completion callbacks may add tweens.
    const size_t count = active_.size();
    for (size_t k = 0; k < count; ++k) {
        const uint32_t i = active_[k];
        TweenData& d = pool_[i];
        if (!d.alive || !match(d)) continue;
        ++n;
        if (complete) {
            // An endless tween stops where it is here, without its callback, but still counts.
            Tween(this, i, d.gen).Complete();
        } else {
            Finish(d, false);
        }
    }
    return n;
}

int TweenManager::Kill(GameObject* target, bool complete) {
    return KillWhere([target](const TweenData& d) { return d.target == target; }, complete);
}

int TweenManager::KillById(int32_t id, bool complete) {
    return KillWhere([id](const TweenData& d) { return d.id == id; }, complete);
}

void TweenManager::Pause(GameObject* target) {
    for (uint32_t i : active_)
        if (pool_[i].alive && pool_[i].target == target) pool_[i].paused = true;
}

void TweenManager::Play(GameObject* target) {
    for (uint32_t i : active_)
        if (pool_[i].alive && pool_[i].target == target) pool_[i].paused = false;
}

// Paused tweens and those still in their delay count too.
bool TweenManager::IsTweening(const GameObject* target) const {
    return std::any_of(active_.begin(), active_.end(),
                       [&](uint32_t i) { return pool_[i].alive && pool_[i].target == target; });
}

// Ends the tweens without callbacks; Finish leaves active_ as it is, so the loop is not disturbed.
void TweenManager::OnTargetDestroyed(GameObject* obj) {
    for (uint32_t i : active_)
        if (pool_[i].alive && pool_[i].target == obj) Finish(pool_[i], false);
}

void TweenManager::Clear() {
    for (uint32_t i : active_) {
        pool_[i].alive = false;
        pool_[i].onComplete = nullptr;
        pool_[i].setter = nullptr;
    }
    active_.clear();
    pool_.clear();
    free_.clear();
}

}  // namespace engine
