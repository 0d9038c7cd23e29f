#pragma once
// Tweens: move, local move, one axis, scale, rotate, colour and fade, a local
// polyline path at constant speed, and plain float or delay tweens. Each tween
// is owned by its target object and dies with it. Tweens advance in game time
// unless set to real time (then they run at time scale 0 too).
//
//   world.tweens().LocalMove(obj, {0, 2, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([] { ... });

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Ease.h"
#include "engine/core/Object.h"
#include "engine/core/Vec3.h"

namespace engine {

class GameObject;
class ColorTarget;
class World;
class TweenManager;

enum class LoopType { Restart, Yoyo, Incremental };
// Fast: the shortest way to the target angle. Beyond360: the literal difference, so
// 0 -> 720 turns twice. Add: the value is added to the current angle.
enum class RotateMode { Fast, Beyond360, Add };

// A reference to a tween; stays safe to use after the tween has ended (calls do nothing).
class Tween {
  public:
    Tween() = default;

    Tween& SetEase(Ease e);
    // `loops` cycles in all (-1 endless); 1 = play once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // true: advance on real time, unaffected by the time scale.
    Tween& SetUpdate(bool realtime);
    // The duration given at creation is a speed in units (or degrees) per second.
    Tween& SetSpeedBased(bool on = true);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool on = true);
    // Plays from the given value to the current one.
    Tween& From();
    // Path tweens: turn the object to face along the path (its local y axis leads, plus an offset).
    Tween& SetOrientToPath(bool on = true, float offsetDegrees = 0);
    Tween& OnComplete(std::function<void()> fn);
    Tween& SetId(int32_t id);

    void Kill(bool complete = false);
    void Pause();
    void Play();
    // Jumps to the end (of all loops) and runs the completion callback.
    void Complete();
    bool IsActive() const;
    bool IsPlaying() const;
    // Total duration of one cycle (after speed-based conversion once started).
    float Duration() const;
    float Elapsed() const;

  private:
    friend class TweenManager;
    Tween(TweenManager* m, uint32_t index, uint32_t gen) : m_(m), index_(index), gen_(gen) {}
    struct TweenData* data() const;
    TweenManager* m_ = nullptr;
    uint32_t index_ = 0;
    uint32_t gen_ = 0;
};

enum class TweenKind : uint8_t {
    Move,
    LocalMove,
    MoveX,
    MoveY,
    LocalMoveX,
    LocalMoveY,
    Scale,
    Rotate,
    LocalRotate,
    Color,
    Fade,
    LocalPath,
    Float,
    Delay,
};

struct TweenData {
    uint32_t gen = 0;
    bool alive = false;
    TweenKind kind = TweenKind::Delay;
    GameObject* target = nullptr;
    Handle<GameObject> life;
    ColorTarget* colorTarget = nullptr;
    Vec3 from{}, to{}, change{};
    Color fromColor{}, toColor{};
    float duration = 0;
    float elapsed = 0;
    float delay = 0;
    float delayElapsed = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    int cycle = 0;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Fast;
    bool realtime = false;
    bool paused = false;
    bool started = false;
    bool speedBased = false;
    bool relative = false;
    bool isFrom = false;
    bool orient = false;
    float orientOffset = 0;
    int32_t id = 0;
    std::vector<Vec3> points;       // path: start point then the given points (local)
    std::vector<float> cumulative;  // path: distance along the polyline at each point
    std::function<void(float)> setter;
    std::function<void()> onComplete;
};

class TweenManager final {
  public:
    explicit TweenManager(World& w) : world_(w) {}
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    Tween Move(GameObject* t, const Vec3& to, float duration);
    Tween LocalMove(GameObject* t, const Vec3& to, float duration);
    Tween MoveX(GameObject* t, float to, float duration);
    Tween MoveY(GameObject* t, float to, float duration);
    Tween LocalMoveX(GameObject* t, float to, float duration);
    Tween LocalMoveY(GameObject* t, float to, float duration);
    Tween Scale(GameObject* t, const Vec3& to, float duration);
    Tween Scale(GameObject* t, float to, float duration) { return Scale(t, Vec3{to, to, to}, duration); }
    // World z rotation in degrees.
    Tween Rotate(GameObject* t, float toDegrees, float duration, RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(GameObject* t, float toDegrees, float duration, RotateMode mode = RotateMode::Fast);
    // Tint of a sprite, image or text that belongs to `owner`.
    Tween ColorTo(GameObject* owner, ColorTarget* c, const Color& to, float duration);
    Tween Fade(GameObject* owner, ColorTarget* c, float toAlpha, float duration);
    // Local polyline from the current local position through `points`, at constant speed.
    Tween LocalPath(GameObject* t, std::span<const Vec3> points, float duration);
    // Calls `setter` with a value going from `from` to `to`.
    Tween Float(GameObject* owner, float from, float to, float duration, std::function<void(float)> setter);
    // Only waits, then completes (a delayed call owned by `owner`).
    Tween Delay(GameObject* owner, float duration, std::function<void()> onComplete);

    // Kills every tween of `target`; with `complete`, they jump to their end first.
    int Kill(GameObject* target, bool complete = false);
    int KillById(int32_t id, bool complete = false);
    void Pause(GameObject* target);
    void Play(GameObject* target);
    bool IsTweening(const GameObject* target) const;
    size_t activeCount() const { return active_.size(); }
    void Clear();

    // Frame step 5.
    void Update();
    // Called when `obj` is destroyed: its tweens end without callbacks.
    void OnTargetDestroyed(GameObject* obj);

  private:
    friend class Tween;
    Tween Create(TweenKind kind, GameObject* target, float duration);
    void Begin(TweenData& d);
    void Apply(TweenData& d, float t);
    void Finish(TweenData& d, bool runCallback);
    int KillWhere(const std::function<bool(const TweenData&)>& match, bool complete);
    bool Advance(TweenData& d, float dt);  // false when the tween ended

    World& world_;
    std::deque<TweenData> pool_;  // deque: references stay valid while callbacks add tweens
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;
    bool dirty_ = false;
};

}  // namespace engine
