/*
 * Runs particle systems in a headless world and reads their particles back after a known stretch
 * of game time. The fixture supplies the app, its world and one object, and Make puts a system on
 * that object. Tests often run one frame first so that the opening burst is out, then run on for
 * some seconds. Expected values therefore leave room for that extra frame, and long lifetimes are
 * used where no particle may die during the count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystems.h"
#include "frontends/headless/HeadlessApp.h"

using namespace engine;

namespace {

// A one-shot explosion: 12 particles at once, no steady rate, half a second of life.
ParticleSettings Explosion() {
    // Tests copy these settings and change what they need. With no steady rate, each particle
    // comes from a burst, so counts are exact.
    ParticleSettings s;
    s.duration = 0.5f;
    s.looping = false;
    s.rateOverTime = 0;
    // Each burst is a time within the cycle, then a number of particles.
    s.bursts = {{0, 12}};
    s.maxParticles = 32;
    // Each particle gets its own life from this range. A test that needs a definite life assigns a
    // single number instead.
    s.lifetime = {0.4f, 0.5f};
    s.startSpeed = {1, 2};
    s.spreadAngle = 180;
    return s;
}

struct ParticleSystemTest : ::testing::Test {
    HeadlessApp app;
    World& w = app.world();
    GameObject* o = w.CreateObject("Eff");

    // Taken by value, so a test can go on changing its own settings for a second system.
    ParticleSystem* Make(ParticleSettings s) { return o->AddComponent<ParticleSystem>(std::move(s)); }
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeAndThenTheSystemIsDone) {
    ParticleSystem* ps = Make(Explosion());
    EXPECT_TRUE(ps->isPlaying());
    app.RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 12u);
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.lifetime, 0.4f);
        EXPECT_LE(p.lifetime, 0.5f);
    }
    // With the first frame this is still short of 0.4, the shortest life. The next 0.2 s goes past
    // 0.5, the longest life and also the duration, so both emission and particles are over.
    app.RunFor(0.35f);
    EXPECT_EQ(ps->particleCount(), 12u) << "none is older than its shortest life yet";
    app.RunFor(0.2f);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
}

TEST_F(ParticleSystemTest, LaterBurstsFireAtTheirTimeOncePerCycle) {
    ParticleSettings s = Explosion();
    s.duration = 1;
    s.looping = true;
    // Outlives the whole test, so the count is the sum of all bursts: 2 at time 0, 5 after 0.5 s,
    // 7 once the second cycle begins at 1 s.
    s.lifetime = 10;
    s.maxParticles = 100;
    s.bursts = {{0.5f, 3}, {0, 2}};  // out of order on purpose
    ParticleSystem* ps = Make(s);
    app.RunFor(0.25f);
    EXPECT_EQ(ps->particleCount(), 2u);
    app.RunFor(0.5f);
    EXPECT_EQ(ps->particleCount(), 5u);
    app.RunFor(0.5f);  // into the second cycle
    EXPECT_EQ(ps->particleCount(), 7u);
}

TEST_F(ParticleSystemTest, CapacityIsFixedAndNeverExceeded) {
    ParticleSettings s = Explosion();
    // A burst bigger than the capacity fills it and the rest is dropped. Emit on a full system
    // leaves the count unchanged too.
    s.bursts = {{0, 50}};
    s.maxParticles = 8;
    ParticleSystem* ps = Make(s);
    app.RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 8u);
    EXPECT_EQ(ps->capacity(), 8u);
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 8u);
}

TEST_F(ParticleSystemTest, RateSpreadsParticlesOverTheCycle) {
    ParticleSettings s;
    s.duration = 1;
    s.looping = false;
    s.rateOverTime = 30;
    s.lifetime = 5;
    s.maxParticles = 100;
    ParticleSystem* ps = Make(s);
    app.RunFor(0.5f);
    // 30 per second for 0.5 s makes 15; the tolerance of one allows for where the frame boundary
    // falls.
    EXPECT_NEAR(static_cast<double>(ps->particleCount()), 15, 1);
    app.RunFor(1.f);
    // Only 30, although 1.5 s have passed: emission ends with the duration of 1 s.
    EXPECT_NEAR(static_cast<double>(ps->particleCount()), 30, 1);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "still playing while particles live";
}

TEST_F(ParticleSystemTest, NothingMovesOrAgesAtTimeScaleZero) {
    ParticleSettings s = Explosion();
    // Gravity gives the particles a reason to move, so a step that ignored the time scale would
    // show in their positions.
    s.gravity = {0, -9.8f, 0};
    ParticleSystem* ps = Make(s);
    app.RunFrames(2);
    std::vector<Vec3> before;
    for (const Particle& p : ps->particles()) before.push_back(p.position);
    w.SetTimeScale(0);
    // Four times the longest life: if the particles still aged, none would be left to compare.
    app.RunFor(2);
    ASSERT_EQ(ps->particleCount(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(ps->particles()[i].position, before[i]);
    w.SetTimeScale(1);
    app.RunFor(1);
    EXPECT_EQ(ps->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishAndClearRemovesThem) {
    ParticleSettings s;
    s.rateOverTime = 20;
    s.lifetime = 1;
    s.maxParticles = 64;
    ParticleSystem* ps = Make(s);
    app.RunFor(0.5f);
    const size_t n = ps->particleCount();
    EXPECT_GT(n, 5u);
    ps->Stop();
    // The oldest particle is now about 0.7 s old with a life of 1 s, so the stopped system still
    // counts as playing. One more second outlasts them all.
    app.RunFor(0.2f);
    EXPECT_LE(ps->particleCount(), n);
    EXPECT_TRUE(ps->isPlaying());
    app.RunFor(1);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    app.RunFor(0.5f);
    EXPECT_GT(ps->particleCount(), 0u);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0u);
    // Clear removes the particles but does not stop emission, unlike Stop, which does the reverse.
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleSystemTest, ActivatingTheObjectRestartsItAndDeactivatingClearsIt) {
    // Switched off before the system is added, so playing on awake has to wait for the activation.
    o->SetActive(false);
    ParticleSystem* ps = Make(Explosion());
    EXPECT_FALSE(ps->isPlaying());
    o->SetActive(true);  // the blast object is shown when the rocket explodes
    app.RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 12u);
    o->SetActive(false);
    // Checked with no frame in between: deactivating clears at once.
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isPlaying());
    o->SetActive(true);
    app.RunFrames(1);
    // A full 12 again shows that activation restarts the cycle from time 0 instead of resuming it.
    EXPECT_EQ(ps->particleCount(), 12u);

    ParticleSettings quiet = Explosion();
    quiet.playOnAwake = false;
    GameObject* other = w.CreateObject("Quiet");
    ParticleSystem* q = other->AddComponent<ParticleSystem>(quiet);
    app.RunFrames(2);
    EXPECT_EQ(q->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, DirectionFollowsTheObjectsUpAndGravityPulls) {
    ParticleSettings s = Explosion();
    // With no spread the particle flies straight along the object's up.
    s.spreadAngle = 0;
    s.startSpeed = 2;
    s.lifetime = 10;
    s.bursts = {{0, 1}};
    o->SetLocalRotation(90);  // up now points to -x
    ParticleSystem* ps = Make(s);
    app.RunFrames(1);
    app.RunFor(0.5f);
    ASSERT_EQ(ps->particleCount(), 1u);
    // Speed 2 for 0.5 s is a distance of 1; the limit of -0.9 leaves some room.
    EXPECT_LT(ps->particles()[0].position.x, -0.9f);
    EXPECT_NEAR(ps->particles()[0].position.y, 0, 1e-3);

    GameObject* g = w.CreateObject("Falling");
    s.spreadAngle = 0;
    // No speed of its own, so any movement comes from gravity.
    s.startSpeed = 0;
    s.gravity = {0, -2, 0};
    ParticleSystem* fall = g->AddComponent<ParticleSystem>(s);
    app.RunFrames(1);
    app.RunFor(1);
    ASSERT_EQ(fall->particleCount(), 1u);
    // The wide tolerance covers the extra frame and the error of moving in discrete steps.
    EXPECT_NEAR(fall->particles()[0].position.y, -1, 0.1);  // -g t^2 / 2
    EXPECT_NEAR(fall->particles()[0].position.x, 0, 1e-4);
}

TEST_F(ParticleSystemTest, LocalSpaceParticlesMoveWithTheObjectWorldSpaceOnesStay) {
    ParticleSettings s = Explosion();
    // At rest, a particle can change place only by following its object.
    s.startSpeed = 0;
    s.lifetime = 10;
    s.bursts = {{0, 1}};
    s.space = SimulationSpace::Local;
    ParticleSystem* local = Make(s);
    GameObject* o2 = w.CreateObject("Trail");
    s.space = SimulationSpace::World;
    ParticleSystem* trail = o2->AddComponent<ParticleSystem>(s);
    app.RunFrames(1);
    o->SetPosition({2, 3, 0});
    o2->SetPosition({2, 3, 0});
    app.RunFrames(1);
    // Positions are read in world coordinates even for local space, so the object's move shows up
    // directly.
    EXPECT_EQ(local->particles()[0].position, (Vec3{2, 3, 0}));
    EXPECT_EQ(trail->particles()[0].position, (Vec3{0, 0, 0}));
}

TEST_F(ParticleSystemTest, ColourAndSizeGoFromStartToEndOverLife) {
    ParticleSettings s = Explosion();
    s.lifetime = 1;
    s.startSize = 0.4f;
    s.startColor = {1, 1, 0, 1};
    s.endColor = Color{1, 0, 0, 0};
    s.startSizeFactor = 1;
    s.endSizeFactor = 0;
    s.bursts = {{0, 1}};
    ParticleSystem* ps = Make(s);
    app.RunFrames(1);
    app.RunFor(0.5f);
    ASSERT_EQ(ps->particleCount(), 1u);
    const Particle& p = ps->particles()[0];
    // At half of its life green and alpha are halfway from 1 to 0, and the size is 0.4 x 0.5 =
    // 0.2. The margins allow for the extra frame.
    EXPECT_NEAR(p.color.g, 0.5, 0.03);
    EXPECT_NEAR(p.color.a, 0.5, 0.03);
    EXPECT_NEAR(p.size, 0.2, 0.02);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    auto run = [](uint32_t seed) {
        // A new app for each run, so nothing but the seed can carry over or differ.
        HeadlessApp a({.seed = seed});
        auto* ps = a.world().CreateObject("e")->AddComponent<ParticleSystem>(Explosion());
        a.RunFrames(10);
        std::vector<Vec3> out;
        for (const Particle& p : ps->particles()) out.push_back(p.position);
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

// Two worlds with the same seed, one with four explosions, must go on to draw the same numbers. If
// the effects drew from the world's own generator, adding one would change the course of a seeded
// game.
TEST(ParticleSeedTest, EffectsLeaveTheGamesRandomNumbersAlone) {
    HeadlessApp withEffects({.seed = 3});
    for (int i = 0; i < 4; ++i)
        withEffects.world().CreateObject("e")->AddComponent<ParticleSystem>(Explosion());
    withEffects.RunFrames(5);
    HeadlessApp without({.seed = 3});
    without.RunFrames(5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(withEffects.world().RandomInt(0, 1 << 30), without.world().RandomInt(0, 1 << 30));
}

TEST_F(ParticleSystemTest, DestroyedSystemLeavesTheList) {
    Make(Explosion());
    ASSERT_NE(ParticleSystems::Get(w), nullptr);
    EXPECT_EQ(ParticleSystems::Get(w)->systems().size(), 1u);
    w.Destroy(o);
    // Frames are run so that the destruction has taken effect before the list is read. `o` must
    // not be used after this.
    app.RunFrames(2);
    EXPECT_TRUE(ParticleSystems::Get(w)->systems().empty());
}

}  // namespace
