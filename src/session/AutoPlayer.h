#pragma once
// A bot that plays through the same touch input a player's finger gives
// (engine::Input::FeedPointer) and the rocket key. While the session plays it
// keeps one finger on the ship, which keeps the game at full speed, and every
// frame drags the ship to the best of a few nearby spots: clear of eggs,
// droppings, enemy bullets and low enemies (their paths extrapolated from the
// last frames), under an enemy to shoot at, onto food and coins when that is
// safe, and in the lower middle of the field. A crowded field gets a rocket.
//
// It plays as a person could: anything newly drawn (an egg just laid, a bullet
// just fired, an enemy coming in, a boss's tell lighting) is noticed only a
// reaction time later (reactionSeconds), and then followed along its path; its
// finger moves no faster than a quick drag and speeds up and brakes like a hand
// (maxSpeed, maxAccel); and it reads a boss's tell as a player learns to: the
// announced volley is aimed at the ship, so it steps off that spot.
//
// It lifts the finger whenever play stops (loading, death, a panel, pause)
// and puts it on the ship again once play resumes. It never presses panel
// buttons; it closes an interstitial advertisement at once, with a tap on its
// close button. Steady play allocates nothing.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"

namespace engine {
class Collider2D;
class ShotController;
class Input;
class GameObject;
}  // namespace engine

namespace game {

class AutoPlayer final : public engine::Component {
  public:
    // The bot's touch id (real fingers use small ids from 0).
    static constexpr int kPointerId = 9;
    // The touch id of its taps on an advertisement's close button.
    static constexpr int kAdPointerId = 10;
    // How fast the finger moves, world units per second of real time: a quick drag across the
    // screen (7.2 wide) in a little under a second.
    float maxSpeed = 8.f;
    // How fast the finger gets up to speed or changes direction, units per second squared: a
    // tenth of a second from rest to full speed.
    float maxAccel = 80.f;
    // Real seconds between something first being drawn and the bot acting on it.
    float reactionSeconds = 0.25f;
    // The height the ship keeps when nothing calls it elsewhere (world units): high enough to
    // leave room below for dodging.
    float restY = -2.4f;
    // The height it keeps under a boss: lower, where the boss's pattern has spread out.
    float bossY = -3.f;
    // Enemies on the field that make it crowded enough for a rocket.
    int crowdedEnemies = 14;
    // Least game time between two rockets.
    float rocketInterval = 3.f;
    // Physics layers the bot looks at; leaving out the ship's, the player's shots' and the
    // bounds' layers saves work. Enemies and their bullets are on layer 0.
    uint32_t lookMask = 0xFFFFFFFFu;

    void Update() override;
    void OnDisable() override;

    // What the bot has done so far.
    int32_t rocketsFired() const { return rocketsFired_; }
    bool touching() const { return touching_; }

  private:
    struct Thing {
        engine::Vec3 pos;
        engine::Vec3 vel;
        float radius;
    };
    struct Seen {
        const engine::GameObject* obj;
        engine::Vec3 pos;
        double since;  // real time it was first seen where it is
    };

    bool InPlay() const;
    void CloseInterstitial(engine::Input& in);
    void Release();
    void Look(const engine::Vec3& ship);
    engine::Vec3 VelocityOf(const engine::GameObject* obj, const engine::Vec3& pos, double& since) const;
    engine::Vec3 Choose(const engine::Vec3& ship) const;
    float Cost(const engine::Vec3& ship, const engine::Vec3& spot) const;
    void MaybeFireRocket();

    bool touching_ = false;
    bool spaceDown_ = false;
    bool closingAd_ = false;
    engine::Vec2 adPress_{};
    engine::Vec3 finger_{};
    engine::Vec3 fingerVel_{};
    float targetX_ = 0;
    float targetPull_ = 0;
    float targetY_ = 0;
    bool hasTarget_ = false;
    bool tell_ = false;
    double tellSince_ = -1;  // real time the tell lit; below 0 while none shows
    // The spot chosen last frame: a dodge, once begun, is carried through.
    engine::Vec3 goal_{};
    bool hasGoal_ = false;
    // Where the ship stood when the tell was first seen: the volley is aimed near there.
    engine::Vec3 tellFrom_{};
    double lastRocket_ = -1e9;
    int32_t rocketsFired_ = 0;
    int enemyCount_ = 0;

    // Per-frame scratch, kept warm.
    std::vector<engine::Collider2D*> hits_;
    std::vector<engine::ShotController*> guns_;
    std::vector<Thing> hazards_;
    std::vector<Thing> rewards_;
    std::vector<Seen> seen_, seenBefore_;
};

}  // namespace game
