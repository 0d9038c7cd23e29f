#include "session/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/services/LocalAdProvider.h"
#include "engine/shots/ShotBullet.h"
#include "engine/shots/ShotController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "level/FallingItem.h"
#include "player/PlayerController.h"
#include "session/GamePlay.h"
#include "session/GamePlayManager.h"
#include "shell/Session.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

// Where the bot lets the ship go (inside the ship's own bounds, away from the top).
constexpr float kMinX = -3.35f, kMaxX = 3.35f, kMinY = -4.9f, kMaxY = -1.f;
// Half the ship's size, and the extra room the bot wants around a hazard.
constexpr float kShipRadius = 0.42f;
constexpr float kMargin = 0.25f;
constexpr float kItemRadius = 0.17f;
constexpr float kEnemyRadius = 0.45f;
// Hazards this far from the ship are not looked at.
constexpr float kLookRadius = 4.5f;
// Moments ahead (game seconds) at which paths are compared, and how far ahead a near miss
// still counts.
constexpr float kSamples[] = {0.f, 0.08f, 0.18f, 0.29f, 0.44f, 0.62f, 0.85f};
constexpr float kHorizon = 0.95f;
// Spots tried around the ship each frame: 16 directions at three distances.
constexpr int kDirections = 16;
constexpr float kReach[] = {0.3f, 0.75f, 1.5f};
// Enemies lower than this above the ship count as hazards (they dive or cross).
constexpr float kLowEnemy = 4.f;
// A jump this long between frames is a pooled object reused elsewhere, not motion.
constexpr float kTeleport = 1.2f;
constexpr float kMaxHazardSpeed = 20.f;
// Cost of each unit sideways away from the enemy the bot shoots at: a chicken, a boss. Under a
// boss the bot weaves through its pattern rather than leave it: a fight is won by staying under.
constexpr float kEnemyPull = 0.5f;
constexpr float kBossPull = 20.f;
// Under a boss each unit aside beyond this far from its middle costs kBossEdgePull more: a dodge
// within it still lands every shot, one beyond it soon misses.
constexpr float kBossSlack = 0.6f;
constexpr float kBossEdgePull = 60.f;
// What standing where the ship stood when a boss's tell showed costs, and how far aside is clear.
constexpr float kTellCost = 30.f;
constexpr float kTellDodge = 1.1f;
// While a tell shows, the pull towards the target is this share of its usual: the dodge comes first.
constexpr float kTellPull = 0.3f;
// Each unit a spot lies from last frame's choice costs this share of the target's pull: a dodge,
// once begun, goes on, and the chase of a chicken is not held back.
constexpr float kCommit = 0.25f;
// Each unit below this height costs kLowCost: the bottom edge leaves no room to dodge.
constexpr float kLowY = -4.2f;
constexpr float kLowCost = 10.f;
// A boss's hit box is this big at least (half its smaller side); chickens and meteors are smaller.
constexpr float kBossRadius = 0.7f;

bool Harmful(TypeItem t) {
    return t == TypeItem::Egg || t == TypeItem::Shit || t == TypeItem::BulletSpace ||
           t == TypeItem::BulletChicken9;
}

// A big enemy (a boss) is avoided by its size, a small one by the usual margin. A boss's box is
// avoided by a circle round its corners: the bot never rams it.
float EnemyRadius(const engine::Collider2D& c) {
    if (c.shape() == engine::ColliderShape::Circle) return std::max(kEnemyRadius, c.radius());
    const Vec2 half{0.5f * c.size().x, 0.5f * c.size().y};
    if (std::min(half.x, half.y) >= kBossRadius) return std::sqrt(half.x * half.x + half.y * half.y);
    return std::max(kEnemyRadius, std::min(half.x, half.y));
}

// Inside the bot's box and the ship's own ({min x, min y, max x, max y}).
Vec3 Clamp(Vec3 p, const std::array<float, 4>& ship) {
    return {std::clamp(p.x, std::max(kMinX, ship[0]), std::min(kMaxX, ship[2])),
            std::clamp(p.y, std::max(kMinY, ship[1]), std::min(kMaxY, ship[3])), 0};
}

float Dist(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

bool AutoPlayer::InPlay() const {
    const PlayerController* ship = PlayerController::In(world());
    if (!ship || Session::Of(world()).isDie || Session::Of(world()).state != StateGame::PLAY) return false;
    if (!ship->gameObject().activeInHierarchy()) return false;
    if (const GamePlay* gp = GamePlay::In(world()); gp && gp->IsLoadingShown()) return false;
    return world().timeScale() > 0;
}

void AutoPlayer::Release() {
    if (!touching_) return;
    touching_ = false;
    if (engine::Input* in = engine::Input::Get(world()))
        in->FeedPointer(kPointerId, engine::TouchPhase::Ended, engine::Camera::WorldToScreen(finger_));
}

void AutoPlayer::CloseInterstitial(engine::Input& in) {
    if (closingAd_) {
        in.FeedPointer(kAdPointerId, engine::TouchPhase::Ended, adPress_);
        closingAd_ = false;
        return;
    }
    auto* ads = dynamic_cast<engine::LocalAdProvider*>(engine::AdService::Of(world()));
    if (!ads || ads->card() != engine::LocalAdProvider::Card::Interstitial) return;
    const engine::Button* close = ads->closeButton();
    const engine::Graphic* g = close ? close->targetGraphic() : nullptr;
    if (!g) return;
    adPress_ = g->CanvasRect().center();
    in.FeedPointer(kAdPointerId, engine::TouchPhase::Began, adPress_);
    closingAd_ = true;
}

void AutoPlayer::OnDisable() {
    Release();
    if (spaceDown_) {
        if (engine::Input* in = engine::Input::Get(world())) in->FeedKey(engine::Key::Space, false);
        spaceDown_ = false;
    }
}

void AutoPlayer::Update() {
    engine::Input* in = engine::Input::Get(world());
    if (!in) return;
    if (spaceDown_) {
        in->FeedKey(engine::Key::Space, false);
        spaceDown_ = false;
    }
    CloseInterstitial(*in);
    if (!InPlay()) {
        Release();
        hasTarget_ = false;
        tell_ = false;
        hasGoal_ = false;
        tellSince_ = -1;
        fingerVel_ = {};
        return;
    }
    const Vec3 ship = PlayerController::In(world())->gameObject().position();
    if (!touching_) {
        // Wait for the entry glide to bring the ship onto the screen, then press on it.
        if (ship.y < -engine::Camera::kHalfHeightUnits + 0.3f) return;
        finger_ = {ship.x, ship.y, 0};
        in->FeedPointer(kPointerId, engine::TouchPhase::Began, engine::Camera::WorldToScreen(finger_));
        touching_ = true;
        return;
    }

    Look(ship);
    const Vec3 goal = Choose(ship);
    goal_ = goal;
    hasGoal_ = true;
    // The finger speeds up, cruises and brakes like a hand: it reaches the goal without overshoot.
    const float dt = world().unscaledDeltaTime();
    if (dt > 0) {
        const Vec3 delta{goal.x - ship.x, goal.y - ship.y, 0};
        const float len = std::sqrt(delta.x * delta.x + delta.y * delta.y);
        const float speed = std::min({maxSpeed, len / dt, std::sqrt(2.f * maxAccel * len)});
        const Vec3 want = len > 0 ? Vec3{delta.x / len * speed, delta.y / len * speed, 0} : Vec3{};
        Vec3 change{want.x - fingerVel_.x, want.y - fingerVel_.y, 0};
        const float most = maxAccel * dt;
        const float size = std::sqrt(change.x * change.x + change.y * change.y);
        if (size > most) change = change * (most / size);
        fingerVel_ = {fingerVel_.x + change.x, fingerVel_.y + change.y, 0};
        finger_ = {ship.x + fingerVel_.x * dt, ship.y + fingerVel_.y * dt, 0};
    }
    in->FeedPointer(kPointerId, engine::TouchPhase::Moved, engine::Camera::WorldToScreen(finger_));
    MaybeFireRocket();
}

Vec3 AutoPlayer::VelocityOf(const engine::GameObject* obj, const Vec3& pos, double& since) const {
    since = world().unscaledTime();
    const auto it = std::lower_bound(seenBefore_.begin(), seenBefore_.end(), obj,
                                     [](const Seen& s, const engine::GameObject* o) { return s.obj < o; });
    const float dt = world().deltaTime();
    if (it == seenBefore_.end() || it->obj != obj || dt <= 0) return {};
    const Vec3 d{pos.x - it->pos.x, pos.y - it->pos.y, 0};
    if (std::fabs(d.x) > kTeleport || std::fabs(d.y) > kTeleport) return {};
    since = it->since;
    Vec3 v{d.x / dt, d.y / dt, 0};
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    if (speed > kMaxHazardSpeed) v = v * (kMaxHazardSpeed / speed);
    return v;
}

void AutoPlayer::Look(const Vec3& ship) {
    const double now = world().unscaledTime();
    hazards_.clear();
    rewards_.clear();
    enemyCount_ = 0;
    bool tell = false;
    std::swap(seen_, seenBefore_);
    seen_.clear();
    engine::Physics2D* physics = world().GetService<engine::Physics2D>();
    if (!physics) return;
    physics->OverlapBoxAll({0, 0, 0},
                           {2 * engine::Camera::kHalfWidthUnits + 0.4f, 2 * engine::Camera::kHalfHeightUnits},
                           0, hits_, lookMask, true);

    float bestScore = 1e9f;
    float bestX = 0;
    bool bestBoss = false;
    bool found = false;
    for (engine::Collider2D* c : hits_) {
        engine::GameObject& o = c->gameObject();
        const Vec3 pos = o.position();
        const FallingItem* item = o.GetComponent<FallingItem>();
        if (!item && o.parent()) item = o.parent()->GetComponent<FallingItem>();
        const bool enemy = !item && o.CompareTag("Enemy");
        if (enemy) {
            ++enemyCount_;
            if (EnemyRadius(*c) >= kBossRadius) {
                guns_.clear();
                // The guns hang beside the body the hit box is on.
                (o.parent() ? *o.parent() : o).GetComponentsInChildren<engine::ShotController>(guns_);
                for (const engine::ShotController* g : guns_) tell = tell || g->telling();
            }
            if (pos.y > ship.y + 0.8f && std::fabs(pos.x) < engine::Camera::kHalfWidthUnits) {
                // Lower and nearer enemies first; the current target keeps a head start.
                float score = std::fabs(pos.x - ship.x) + 0.12f * (pos.y - ship.y);
                if (hasTarget_ && std::fabs(pos.x - targetX_) < 0.4f) score -= 0.6f;
                if (score < bestScore) {
                    bestScore = score;
                    bestX = pos.x;
                    // A boss is worth staying under: most of the fight's time goes into it.
                    bestBoss = EnemyRadius(*c) >= kBossRadius;
                    found = true;
                }
            }
        }
        const bool other = !item && !enemy && (c->layer() == 0 || o.GetComponent<engine::ShotBullet>());
        if (!item && !enemy && !other) continue;
        // Everything on the screen is followed from when it shows, near or far.
        double since = 0;
        const Vec3 vel = VelocityOf(&o, pos, since);
        seen_.push_back({&o, pos, since});
        if (Dist(pos, ship) > kLookRadius) continue;
        const bool hazard = item ? Harmful(item->ItemType()) : (enemy ? pos.y < ship.y + kLowEnemy : true);
        if (!hazard && !item) continue;
        if (now - since < reactionSeconds) continue;  // not noticed yet
        // A boss's bullet is as small as its hit circle: the gaps of a pattern are seen as they are.
        const bool bullet = !item && !enemy && c->shape() == engine::ColliderShape::Circle;
        Thing t{pos, vel, enemy ? EnemyRadius(*c) : (bullet ? c->radius() : kItemRadius)};
        (hazard ? hazards_ : rewards_).push_back(t);
    }
    std::sort(seen_.begin(), seen_.end(), [](const Seen& a, const Seen& b) { return a.obj < b.obj; });
    hasTarget_ = found;
    if (found) {
        targetX_ = bestX;
        targetPull_ = bestBoss ? kBossPull : kEnemyPull;
        targetY_ = bestBoss ? bossY : restY;
    }
    // A boss's tell is noticed a reaction time after it lights; the ship's spot then is where
    // the volley will be aimed near.
    if (!tell) {
        tellSince_ = -1;
    } else if (tellSince_ < 0) {
        tellSince_ = now;
    }
    const bool noticed = tellSince_ >= 0 && now - tellSince_ >= reactionSeconds;
    if (noticed && !tell_) tellFrom_ = ship;
    tell_ = noticed;
}

float AutoPlayer::Cost(const Vec3& ship, const Vec3& spot) const {
    const Vec3 move{spot.x - ship.x, spot.y - ship.y, 0};
    const float len = std::sqrt(move.x * move.x + move.y * move.y);
    float cost = 0.04f * len;
    cost += 0.25f * std::fabs(spot.y - (hasTarget_ ? targetY_ : restY));
    if (hasTarget_) cost += (tell_ ? kTellPull : 1.f) * targetPull_ * std::fabs(spot.x - targetX_);
    cost += std::max(0.f, std::fabs(spot.x) - 2.6f);  // the sides leave no way out
    cost += kLowCost * std::max(0.f, kLowY - spot.y);
    if (hasGoal_) cost += kCommit * (hasTarget_ ? targetPull_ : kEnemyPull) * Dist(spot, goal_);
    // An announced aimed volley comes at where the ship stood: get off that spot.
    if (tell_) cost += kTellCost * std::max(0.f, 1.f - std::fabs(spot.x - tellFrom_.x) / kTellDodge);

    for (const Thing& h : hazards_) {
        const float reach = h.radius + kShipRadius + kMargin;
        for (float t : kSamples) {
            const float f = len > 0 ? std::min(1.f, maxSpeed * t / len) : 0;
            const Vec3 me{ship.x + move.x * f, ship.y + move.y * f, 0};
            const Vec3 it{h.pos.x + h.vel.x * t, h.pos.y + h.vel.y * t, 0};
            const float d = Dist(me, it);
            if (d < reach) {
                cost += 60.f * (1.f - t / kHorizon);  // sooner is worse
            } else if (d < reach + 0.7f) {
                cost += 2.5f * (reach + 0.7f - d) * (1.f - t / kHorizon);
            }
        }
    }
    for (const Thing& r : rewards_) {
        const Vec3 it{r.pos.x + r.vel.x * 0.3f, r.pos.y + r.vel.y * 0.3f, 0};
        const float d = Dist(spot, it);
        if (d < 1.2f) cost -= 1.2f * (1.2f - d);
    }
    return cost;
}

Vec3 AutoPlayer::Choose(const Vec3& ship) const {
    const PlayerController* pc = PlayerController::In(world());
    const std::array<float, 4> box = pc ? pc->MoveBox() : std::array<float, 4>{kMinX, kMinY, kMaxX, kMaxY};
    const Vec3 here = Clamp(ship, box);
    Vec3 best = here;
    float bestCost = Cost(ship, here);
    const auto consider = [&](const Vec3& spot) {
        const Vec3 p = Clamp(spot, box);
        const float c = Cost(ship, p);
        if (c < bestCost) {
            bestCost = c;
            best = p;
        }
    };
    for (int k = 0; k < kDirections; ++k) {
        const float a = static_cast<float>(k) * (6.2831853f / kDirections);
        const Vec3 dir{std::cos(a), std::sin(a), 0};
        for (float r : kReach) consider({ship.x + dir.x * r, ship.y + dir.y * r, 0});
    }
    if (hasTarget_) consider({targetX_, targetY_, 0});
    return best;
}

void AutoPlayer::MaybeFireRocket() {
    const GamePlayManager* s = GamePlayManager::In(world());
    if (!s || s->rocket <= 0) return;
    const double now = world().time();
    if (now - lastRocket_ < rocketInterval) return;
    // Crowded: many enemies up there, or hazards closing in all around.
    if (enemyCount_ < crowdedEnemies && hazards_.size() < 10) return;
    if (engine::Input* in = engine::Input::Get(world())) {
        in->FeedKey(engine::Key::Space, true);
        spaceDown_ = true;
        lastRocket_ = now;
        ++rocketsFired_;
    }
}

}  // namespace game
