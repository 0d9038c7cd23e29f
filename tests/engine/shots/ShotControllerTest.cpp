/*
 * Drives shot controllers in a headless world and checks when volleys leave, where bullets go and
 * who takes them back. Tests share one order of work: SetUp joins pattern library, pool, emitter
 * and controller, Use registers a JSON pattern and names it on the controller, StartShotRoutine
 * begins it, and running the app moves the game clock. Results come from the controller's volley
 * count and from the bullets found under the pool's object, which several controllers may share.
 * Sample times such as 0.15 s or 1.05 s fall between due moments, so frame rounding can't tip a
 * count.
 */
#include "engine/shots/ShotController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/shots/ShotBullet.h"
#include "engine/shots/ShotPatterns.h"
#include "engine/shots/ShotPool.h"
#include "frontends/headless/HeadlessApp.h"

namespace engine {
namespace {

// 180 / pi: atan2 answers in radians, while patterns and expectations are in degrees.
constexpr float kRadToDeg = 57.29578f;

// Counts the trigger contacts of the bullet it sits on.
struct Marker final : Component {
    int contacts = 0;
    void OnTriggerEnter(Collider2D&) override { ++contacts; }
};

float Dist(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

struct ShotControllerTest : ::testing::Test {
    HeadlessApp app;
    // Members are initialised in the order they are declared, so app has to stand above this
    // reference into it.
    World& w = app.world();
    std::shared_ptr<ShotPatterns> patterns = std::make_shared<ShotPatterns>();
    ShotPool* pool = nullptr;
    GameObject* emitter = nullptr;
    ShotController* shots = nullptr;

    void SetUp() override {
        Physics2D::Install(w);
        w.SetService(patterns);
        GameObject* p = w.CreateObject("ShotPool");
        pool = p->AddComponent<ShotPool>();
        // Set before anything fires, so that bullets the pool makes later carry a Marker; the wall
        // test reads its count.
        pool->decorate = [](GameObject& b) { b.AddComponent<Marker>(); };
        emitter = w.CreateObject("Emitter");
        // Away from the world's origin on purpose: a bullet launched from (0, 0) instead of the
        // emitter would fail the angle and distance checks.
        emitter->SetPosition({1, 2, 0});
        shots = emitter->AddComponent<ShotController>();
        shots->pool = pool;
    }

    void Use(const char* name, const char* text) {
        // A failed ASSERT_TRUE leaves this helper, not the calling test. The test then goes on
        // without the pattern name being set.
        ASSERT_TRUE(patterns->Add(name, text)) << patterns->Failure(name);
        shots->pattern = name;
    }

    // Looks under the pool's object, so bullets from every controller using the pool are mixed
    // here. The order isn't part of the result: tests that compare angles or positions sort them
    // first.
    std::vector<ShotBullet*> Active() const {
        std::vector<ShotBullet*> out;
        pool->gameObject().GetComponentsInChildren<ShotBullet>(out);
        return out;
    }

    // Direction from the emitter in degrees, [0, 360).
    float AngleOf(const GameObject& b) const {
        const Vec3 d = b.position() - emitter->position();
        const float a = std::atan2(d.y, d.x) * kRadToDeg;
        // atan2 gives -180 to 180, so the lower half is moved up: straight down comes out as -90
        // and becomes 270.
        return a < 0 ? a + 360 : a;
    }
};

// A spread of 360 is divided by the count, 360 / 12 = 30 degrees, so that the first and last
// bullet don't land on the same angle. Starting at 15 keeps the expected angles, 15 to 345, clear
// of the 0/360 seam, where a tiny error would sort the first bullet last.
TEST_F(ShotControllerTest, RingOfTwelveFliesOutAtEqualAnglesAndSpeed) {
    Use("Ring", R"({"steps": [{"fire": {"count": 12, "spread": 360, "speed": 2,
                                         "direction": {"type": "absolute", "angle": 15}}},
                              {"wait": 10}]})");
    shots->StartShotRoutine();
    app.RunForGameTime(0.5f);
    const auto bullets = Active();
    ASSERT_EQ(bullets.size(), 12u);
    std::vector<float> angles;
    for (const ShotBullet* b : bullets) {
        angles.push_back(AngleOf(b->gameObject()));
        // Speed 2 times the world's own clock, not times 0.5, so the check holds however the run
        // is cut into frames.
        EXPECT_NEAR(Vec3::Distance(b->gameObject().position(), emitter->position()), 2 * w.time(), 0.02);
    }
    std::sort(angles.begin(), angles.end());
    for (size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(angles[i], 15 + 30 * static_cast<float>(i), 0.05);
}

TEST_F(ShotControllerTest, AimedShotPointsAtTheTargetAndFanSpreadsAroundIt) {
    GameObject* ship = w.CreateObject("Ship");
    ship->SetPosition({-2, -3, 0});
    shots->target = ship;
    Use("Fan", R"({"steps": [{"fire": {"count": 3, "spread": 40, "direction": {"type": "aim"}}},
                             {"wait": 10}]})");
    shots->StartShotRoutine();
    app.RunFrames(20);
    // From (1, 2) to (-2, -3) is (-3, -5), an angle of about -120.96 degrees, or 239.04 after
    // adding 360, to match AngleOf's range.
    const float toShip = std::atan2(-5.f, -3.f) * kRadToDeg + 360;
    std::vector<float> angles;
    for (const ShotBullet* b : Active()) angles.push_back(AngleOf(b->gameObject()));
    std::sort(angles.begin(), angles.end());
    ASSERT_EQ(angles.size(), 3u);
    // A fan narrower than a full circle puts bullets on both edges: 40 degrees over 3 bullets
    // gives -20, 0 and +20 around the aim, not steps of 40 / 3.
    EXPECT_NEAR(angles[0], toShip - 20, 0.1);
    EXPECT_NEAR(angles[1], toShip, 0.1);
    EXPECT_NEAR(angles[2], toShip + 20, 0.1);

    // Without a target, aimed steps fire straight down.
    shots->target.Reset();
    // Clears the first fan from the field; otherwise Active would return six bullets and the count
    // below would fail.
    pool->Recall(0);
    // The first run is still in its 10 s wait. Starting again begins at the first step, so a new
    // fan leaves without that wait running out.
    shots->StartShotRoutine();
    app.RunFrames(20);
    angles.clear();
    for (const ShotBullet* b : Active()) angles.push_back(AngleOf(b->gameObject()));
    std::sort(angles.begin(), angles.end());
    ASSERT_EQ(angles.size(), 3u);
    EXPECT_NEAR(angles[1], 270, 0.1);
}

TEST_F(ShotControllerTest, PatternRepeatsItsStepsAndLoopsUntilStopped) {
    // Three quick volleys, then a pause: 3 volleys every 1.2 s.
    Use("Burst", R"({"steps": [{"repeat": {"times": 3, "steps": [{"fire": {}}, {"wait": 0.1}]}},
                               {"wait": 0.9}]})");
    shots->StartShotRoutine();
    app.RunForGameTime(0.15f);
    EXPECT_EQ(shots->volleysFired(), 2u);
    app.RunForGameTime(0.9f);  // t = 1.05
    EXPECT_EQ(shots->volleysFired(), 3u);
    app.RunForGameTime(0.2f);  // t = 1.25: the second run has begun
    EXPECT_EQ(shots->volleysFired(), 4u);
    app.RunForGameTime(2.4f);  // t = 3.65: runs at 0, 1.2, 2.4, 3.6
    // Three full runs give 9 volleys, and the run begun at 3.6 has fired its first by 3.65.
    EXPECT_EQ(shots->volleysFired(), 10u);

    shots->StopShotRoutine();
    const size_t flying = Active().size();
    app.RunForGameTime(3);
    EXPECT_EQ(shots->volleysFired(), 10u);
    EXPECT_FALSE(shots->running());
    EXPECT_EQ(Active().size(), flying) << "bullets already fired fly on";

    // The routine has already stopped, yet the bullets it fired are still known as this
    // controller's and are recalled.
    shots->StopAllShots();
    EXPECT_TRUE(Active().empty());
}

// Timeline of one start: delay until 0.5, plain volley, tell from 0.5 to 0.8, aimed volley at 0.8,
// wait until 1.8, then the steps again. The delay belongs to the start and not to the loop: were
// it repeated, the second run's first volley would come at 2.3 and the count at 1.85 would be one
// short.
TEST_F(ShotControllerTest, AStartDelayEachStartAndATellBeforeAnAnnouncedVolley) {
    // 0.5 s after each start, a plain volley; then one announced for 0.3 s; then 1 s of quiet.
    Use("Told",
        R"({"delay": 0.5, "steps": [{"fire": {}}, {"fire": {"tell": 0.3, "direction": {"type": "aim"}}},
                                            {"wait": 1}]})");
    GameObject* flare = w.CreateObject("Flare", emitter);
    flare->SetActive(false);
    shots->tell = flare;
    // The second pass begins after a stop in mid-tell and must show the same timeline, delay
    // included, so nothing of the broken-off tell may carry over.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        shots->StartShotRoutine();
        // Read after the start, so the checks compare differences and hold whether or not a start
        // resets the count.
        const uint64_t before = shots->volleysFired();
        app.RunForGameTime(0.45f);
        EXPECT_EQ(shots->volleysFired(), before) << "the start delay";
        app.RunForGameTime(0.1f);  // t = 0.55: the plain volley left, the flare announces the next
        EXPECT_EQ(shots->volleysFired(), before + 1);
        EXPECT_TRUE(shots->telling());
        EXPECT_TRUE(flare->activeSelf());
        app.RunForGameTime(0.3f);  // t = 0.85: announced, and gone
        EXPECT_EQ(shots->volleysFired(), before + 2);
        EXPECT_FALSE(flare->activeSelf());
        app.RunForGameTime(1.0f);  // t = 1.85: the second run's first volley, then its tell again
        EXPECT_EQ(shots->volleysFired(), before + 3);
        EXPECT_TRUE(flare->activeSelf());
        shots->StopShotRoutine();  // a stop in mid-tell puts the flare out
        EXPECT_FALSE(flare->activeSelf());
    }
    // Out-of-range times are refused when the pattern is added, before a controller can run it.
    EXPECT_FALSE(patterns->Add("Bad", R"({"delay": -1, "steps": [{"wait": 1}]})"));
    EXPECT_FALSE(patterns->Add("Bad2", R"({"steps": [{"fire": {"tell": 9}}, {"wait": 1}]})"));
}

TEST_F(ShotControllerTest, StopAllShotsTakesBackOnlyItsOwnBullets) {
    // Two controllers fire into one pool; a third, on an object never active, has fired nothing.
    Use("Ring", R"({"steps": [{"fire": {"count": 4, "spread": 360}}, {"wait": 10}]})");
    GameObject* second = w.CreateObject("Second");
    auto* other = second->AddComponent<ShotController>();
    other->pool = pool;
    other->pattern = "Ring";
    GameObject* asleep = w.CreateObject("Asleep");
    // Switched off before the component is added, which is what keeps this controller from waking.
    asleep->SetActive(false);
    auto* idle = asleep->AddComponent<ShotController>();
    idle->pool = pool;
    shots->StartShotRoutine();
    other->StartShotRoutine();
    app.RunForGameTime(0.1f);
    ASSERT_EQ(Active().size(), 8u);
    // Bullets carry the id of the controller that fired them in firedBy. Two controllers with one
    // id would take back each other's bullets.
    EXPECT_NE(shots->id(), other->id());

    idle->StopAllShots();
    EXPECT_EQ(Active().size(), 8u) << "a controller that never woke recalls nothing";
    shots->StopAllShots();
    const auto left = Active();
    ASSERT_EQ(left.size(), 4u);
    for (const ShotBullet* b : left) EXPECT_EQ(b->firedBy, other->id());
}

// The step direction goes on turning across runs instead of restarting: 0, 30, 60. Each relative
// volley adds 180 to the heading of the volley before it, giving 180, 210 and 240.
TEST_F(ShotControllerTest, StepAndRelativeDirectionsTurnVolleyByVolley) {
    Use("Spiral", R"({"steps": [{"fire": {"direction": {"type": "step", "start": 0, "angle": 30}}},
                                {"fire": {"direction": {"type": "relative", "angle": 180}}},
                                {"wait": 0.1}]})");
    shots->StartShotRoutine();
    app.RunForGameTime(0.25f);  // runs at 0, 0.1, 0.2
    std::vector<ShotBullet*> bullets = Active();
    std::vector<float> headings;
    // fmod keeps the sign of its input, so 720 is added first: a heading of -30 becomes 690 and
    // then 330.
    for (const ShotBullet* b : bullets) headings.push_back(std::fmod(b->heading + 720, 360.f));
    std::sort(headings.begin(), headings.end());
    const std::vector<float> expected{0, 30, 60, 180, 210, 240};
    ASSERT_EQ(headings.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(headings[i], expected[i], 1e-3);
}

TEST_F(ShotControllerTest, NothingFiresAtTimeScaleZeroAndALongFrameFiresWhatFellDue) {
    Use("Stream", R"({"steps": [{"fire": {"speed": 1, "direction": {"type": "absolute", "angle": 0}}},
                                {"wait": 0.02}]})");
    shots->StartShotRoutine();
    // Checked before a single frame has run, so the first volley must leave inside
    // StartShotRoutine itself.
    EXPECT_EQ(shots->volleysFired(), 1u) << "the first volley leaves at once";
    w.SetTimeScale(0);
    app.RunFrames(30);
    EXPECT_EQ(shots->volleysFired(), 1u);
    w.SetTimeScale(1);
    app.SetFrameTime(0.09f);
    // One frame of 0.09 s covers four due times, and each needs its own volley; the next, at 0.10,
    // is not yet due. Firing at most once a frame would give 2 instead of 5.
    app.RunFrames(1);
    EXPECT_EQ(shots->volleysFired(), 5u) << "due at 0.02, 0.04, 0.06 and 0.08";
    // Each bullet is as far along as its own launch time allows: 0.02 units apart.
    std::vector<float> xs;
    for (const ShotBullet* b : Active()) xs.push_back(b->gameObject().position().x);
    std::sort(xs.begin(), xs.end());
    // At speed 1 the bullets have flown 0.09, 0.07, 0.05, 0.03 and 0.01 s. If the late volleys
    // were launched at the frame's end, four bullets would lie on one spot.
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 0.02f, 1e-3);
}

TEST_F(ShotControllerTest, PooledBulletsAreReusedOnceTakenBack) {
    Use("Ring", R"({"steps": [{"fire": {"count": 10, "spread": 360}}, {"wait": 0.5}]})");
    shots->StartShotRoutine();
    // One frame moves the clock just past the first ring, so that each 0.5 s below spans exactly
    // one new ring.
    app.RunFrames(1);
    EXPECT_EQ(pool->made(), 10u);
    // Without reuse, the five rounds would bring the number made from 10 to 60.
    for (int round = 0; round < 5; ++round) {
        pool->Recall(0);  // the field is cleared
        app.RunForGameTime(0.5f);
    }
    EXPECT_EQ(pool->made(), 10u) << "every later ring reused the first ring's bullets";
    EXPECT_EQ(pool->ActiveCount(), 10u);
    // The whole pool hidden and shown again: its bullets are still in use, none is handed out twice.
    pool->gameObject().SetActive(false);
    pool->gameObject().SetActive(true);
    app.RunForGameTime(0.5f);
    // The earlier ring still flies beside the new one. Since its ten bullets are in use, the pool
    // has to make ten more, and both numbers reach 20.
    EXPECT_EQ(pool->ActiveCount(), 20u);
    EXPECT_EQ(pool->made(), 20u);
}

TEST_F(ShotControllerTest, BulletsShownAgainFlyOnAndHiddenOnesStayPut) {
    Use("Ring", R"({"steps": [{"fire": {"count": 3, "spread": 360, "speed": 2}}, {"wait": 60}]})");
    shots->StartShotRoutine();
    app.RunForGameTime(0.2f);
    // The 60 s wait keeps a second ring out of this test, so these three pointers stand for all
    // the bullets through the hides below.
    const std::vector<ShotBullet*> ring = Active();
    ASSERT_EQ(ring.size(), 3u);
    GameObject& hidden = ring[1]->gameObject();
    hidden.SetActive(false);
    const Vec3 kept = hidden.position();
    // The pool's own object hidden and shown again, as a pause screen might.
    pool->gameObject().SetActive(false);
    pool->gameObject().SetActive(true);
    app.RunForGameTime(0.5f);
    // Exact equality, as a hidden bullet may not move at all. Showing the pool again must not
    // switch on a bullet that was hidden by itself.
    EXPECT_EQ(hidden.position().x, kept.x);
    EXPECT_EQ(hidden.position().y, kept.y);
    // The other two have flown 0.2 + 0.5 = 0.7 s at speed 2, which is 1.4 units.
    for (ShotBullet* b : {ring[0], ring[2]})
        EXPECT_NEAR(Dist(b->gameObject().position(), emitter->position()), 1.4f, 0.1f);
    // Shown again by other code: it flies on from where it was.
    hidden.SetActive(true);
    app.RunForGameTime(0.5f);
    // 0.5 s at speed 2 is 1 unit from where it was hidden. Making up for the 0.5 s spent hidden
    // would put it about twice as far.
    EXPECT_NEAR(Dist(hidden.position(), kept), 1.0f, 0.1f);
}

// At speed 1 the bullet gets at most about 3 units from the emitter in this time, so its age has
// to be what ends it: still there at 2.9 s, gone at 3.1 s with a limit of 3.
TEST_F(ShotControllerTest, ABulletCirclingInTheFieldIsTakenBackAfterItsLifetime) {
    pool->maxLifetime = 3;
    Use("Orbit", R"({"steps": [{"fire": {"speed": 1, "turn": 90}}, {"wait": 60}]})");
    shots->StartShotRoutine();
    app.RunForGameTime(2.9f);
    EXPECT_EQ(pool->ActiveCount(), 1u);
    app.RunForGameTime(0.2f);
    EXPECT_EQ(pool->ActiveCount(), 0u);
}

// The shot names no direction and falls from (1, 2) onto the wall below, whose centre it passes
// after 2 / 4 = 0.5 s. It overlaps the trigger for more than an instant but counts one entry, and
// it is still flying after 1 s: touching a trigger does not take it back.
TEST_F(ShotControllerTest, BulletsCarryTheOwnersComponentAndMeetTriggers) {
    GameObject* wall = w.CreateObject("Wall");
    wall->SetPosition({1, 0, 0});
    auto* c = wall->AddComponent<Collider2D>();
    c->SetBox({4, 0.4f});
    c->SetTrigger(true);
    Use("Down", R"({"steps": [{"fire": {"speed": 4}}, {"wait": 10}]})");
    shots->StartShotRoutine();
    app.RunForGameTime(1);
    const auto bullets = Active();
    ASSERT_EQ(bullets.size(), 1u);
    const auto* marker = bullets[0]->gameObject().GetComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->contacts, 1);
}

TEST_F(ShotControllerTest, PatternThatFailedToLoadFiresNothingAndSaysWhy) {
    EXPECT_FALSE(patterns->Add("Bad", R"({"steps": [{"wait": 1}, {"fire": {"count": 0}}]})"));
    shots->pattern = "Bad";
    // Capturing begins after the failed Add, so the single line counted at the end comes from
    // starting the routine, and the second start must add none.
    LogCapture log;
    shots->StartShotRoutine();
    app.RunForGameTime(2);
    EXPECT_FALSE(shots->running());
    EXPECT_EQ(pool->made(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "pattern \"Bad\" did not load (steps[1].fire: \"count\" is 0"));
    shots->StartShotRoutine();
    EXPECT_EQ(log.lines().size(), 1u) << "said once";
}

}  // namespace
}  // namespace engine
