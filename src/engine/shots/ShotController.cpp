/*
 * Plays a bullet pattern as a small program of steps. StartShotRoutine finds the pattern and
 * resets the step state, then Update adds game time to clock_ and Run executes steps while clock_
 * is not below 0. Waits and tells push clock_ down, so whatever is left above 0 says how late a
 * step runs, and Fire moves its bullets ahead by that much.
 */
#include "engine/shots/ShotController.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/shots/ShotBullet.h"
#include "engine/shots/ShotPatterns.h"
#include "engine/shots/ShotPool.h"

namespace engine {
namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;
// Volleys one frame may fire at most, whatever the pattern and the frame's length.
constexpr int kMaxVolleysPerFrame = 256;

// The world's next controller id (a service of its own), so that worlds share no counter.
struct ShotControllerIds {
    uint32_t next = 1;
};

uint32_t NextId(World& w) {
    auto* ids = w.GetService<ShotControllerIds>();
    if (!ids) {
        auto made = std::make_shared<ShotControllerIds>();
        ids = made.get();
        w.SetService(std::move(made));
    }
    const uint32_t id = ids->next++;
    if (ids->next == 0) ids->next = 1;  // 0 means "every controller" to ShotPool::Recall
    return id;
}

}  // namespace

void ShotController::Awake() {
    id_ = NextId(world());
}

// Null goes back to looking up `pattern` by name at the next start. A new program also gets its
// own chance to log a failure.
void ShotController::SetPattern(const ShotPattern* p) {
    program_ = p;
    explicit_ = p != nullptr;
    complained_ = false;
}

bool ShotController::Resolve() {
    // Looked up again at each start, so a changed name takes effect then.
    if (!explicit_) program_ = ShotPatterns::Of(world()).Find(pattern);
    if (program_ && pool.get()) return true;
    if (!complained_) {
        complained_ = true;
        if (!program_) {
            LogError("shot controller on '{}': pattern \"{}\" did not load ({}); it fires nothing",
                     gameObject().name(), pattern, ShotPatterns::Of(world()).Failure(pattern));
        } else {
            LogError("shot controller on '{}': no bullet pool; it fires nothing", gameObject().name());
        }
    }
    return false;
}

void ShotController::StartShotRoutine() {
    running_ = false;
    if (!Resolve()) return;
    const size_t fires = program_->fires.size();
    // One entry per fire of the program, since Fire indexes these with the step's arg.
    stepHeading_.assign(fires, 0.f);
    stepStarted_.assign(fires, false);
    pc_ = 0;
    depth_ = 0;
    // A delay of 0.5 starts the clock at -0.5, so the first step falls due half a second later.
    clock_ = -static_cast<double>(program_->delay);
    ShowTell(false);
    running_ = true;
    // Without a delay the first volley leaves now rather than at the next Update.
    if (gameObject().activeInHierarchy()) Run();
}

void ShotController::StopShotRoutine() {
    running_ = false;
    ShowTell(false);
}

void ShotController::ShowTell(bool on) {
    telling_ = on;
    if (GameObject* t = tell.get(); t && t->activeSelf() != on) t->SetActive(on);
}

void ShotController::StopAllShots() {
    running_ = false;
    ShowTell(false);
    if (id_ == 0) return;  // not awake yet: it has fired nothing
    // An id of 0 would take back the bullets of every controller.
    if (ShotPool* p = pool.get()) p->Recall(id_);
}

// Enabling the object again does not resume the pattern; it needs a new StartShotRoutine.
void ShotController::OnDisable() {
    running_ = false;
    ShowTell(false);
}

void ShotController::Update() {
    if (!running_) return;
    clock_ += world().deltaTime();
    Run();
}

void ShotController::Run() {
    const std::vector<ShotOp>& ops = program_->ops;
    int volleys = 0;
    while (running_ && clock_ >= 0 && volleys < kMaxVolleysPerFrame) {
        // Starting over repeats neither the delay nor the reset of the step headings, so a spiral
        // carries on turning.
        if (pc_ >= ops.size()) pc_ = 0;
        const ShotOp& op = ops[pc_];
        switch (op.kind) {
            case ShotOp::Kind::Fire: {
                const ShotFire& f = program_->fires[static_cast<size_t>(op.arg)];
                // An aimed volley is announced first: the tell shows, then the volley leaves.
                if (f.tell > 0 && !telling_) {
                    ShowTell(true);
                    // pc_ stays put, so this same step comes up again once the tell has passed,
                    // and telling_ then lets it fire.
                    clock_ -= f.tell;
                    break;
                }
                ShowTell(false);
                Fire(f, op.arg, static_cast<float>(clock_));
                ++volleys;
                ++pc_;
                break;
            }
            case ShotOp::Kind::Wait:
                // Subtracting keeps the overshoot: at 0.05 a wait of 0.2 leaves -0.15, so long
                // frames do not slow the pattern.
                clock_ -= op.seconds;
                ++pc_;
                break;
            case ShotOp::Kind::Repeat:
                loops_[static_cast<size_t>(depth_++)] = op.arg;
                ++pc_;
                break;
            case ShotOp::Kind::EndRepeat:
                // A count of 3 goes 2, 1, 0 and so runs the body three times. The jump lands after
                // the Repeat step, which would otherwise push its count again.
                if (--loops_[static_cast<size_t>(depth_ - 1)] > 0) {
                    pc_ = static_cast<size_t>(op.arg) + 1;
                } else {
                    --depth_;
                    ++pc_;
                }
                break;
        }
    }
    // A frame that hit the cap drops what was left over rather than carrying it on.
    if (clock_ > 0 && volleys >= kMaxVolleysPerFrame) clock_ = 0;
}

void ShotController::Fire(const ShotFire& f, int32_t index, float late) {
    ShotPool* p = pool.get();
    if (!p) {
        running_ = false;
        return;
    }
    World& w = world();
    const Vec3 from = gameObject().position();
    float base = f.angle;
    switch (f.aim) {
        case ShotAim::Absolute:
            break;
        case ShotAim::Target:
            if (const GameObject* t = target.get(); t && t->activeInHierarchy()) {
                const Vec3 at = t->position();
                base = std::atan2(at.y - from.y, at.x - from.x) * kRadToDeg + f.angle;
            } else {
                base = -90 + f.angle;
            }
            break;
        case ShotAim::Relative:
            // Measured from the previous volley's base heading, before spread and jitter.
            base = lastHeading_ + f.angle;
            break;
        case ShotAim::Step: {
            const auto i = static_cast<size_t>(index);
            if (stepStarted_[i]) {
                // The first volley uses start, later ones add angle: 350 and a step of 20 give
                // 370, wrapped to 10.
                stepHeading_[i] = std::fmod(stepHeading_[i] + f.angle, 360.f);
            } else {
                stepHeading_[i] = f.start;
                stepStarted_[i] = true;
            }
            base = stepHeading_[i];
            break;
        }
    }
    lastHeading_ = std::fmod(base, 360.f);
    float first = base, gap = 0;
    if (f.count > 1) {
        // A full circle divides by count so that the last bullet does not land on the first: 8
        // bullets lie 45 degrees apart. An arc includes both ends: 4 bullets over 60 degrees
        // around -90 run from -120 to -60 in steps of 20.
        if (f.spread >= 360) {
            gap = 360.f / static_cast<float>(f.count);
        } else {
            gap = f.spread / static_cast<float>(f.count - 1);
            first = base - f.spread * 0.5f;
        }
    }
    const ShotBulletLook& look = program_->bullet;
    for (int32_t k = 0; k < f.count; ++k) {
        float heading = first + gap * static_cast<float>(k);
        if (f.jitter > 0) heading += w.RandomFloat(-f.jitter, f.jitter);
        const float speed = f.speedMin < f.speedMax ? w.RandomFloat(f.speedMin, f.speedMax) : f.speedMin;
        const float a = heading * kDegToRad;
        // With offset 0.5, speed 4 and 0.05 seconds late, the bullet starts 0.7 units out.
        const float reach = f.offset + speed * late;
        const Vec3 pos{from.x + std::cos(a) * reach, from.y + std::sin(a) * reach, 0};
        ShotBullet* b = p->Take(look, pos, heading);
        b->speed = speed;
        b->accel = f.accel;
        b->minSpeed = f.minSpeed;
        b->maxSpeed = f.maxSpeed;
        b->turn = f.turn;
        b->firedBy = id_;
    }
    ++volleys_;
    bullets_ += static_cast<uint64_t>(f.count);
}

}  // namespace engine
