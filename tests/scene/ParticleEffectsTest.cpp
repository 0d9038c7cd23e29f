// The particle effects of assets/config/particles.json: every system of every template and of
// the play field carries the settings it was tuned with, every key reaches its field (omitted
// ones keep the engine's defaults), a bad entry is named with its field and reason and shows
// nothing while the others still load, a broken file shows no effects, and the linter's lines.

#include "scene/ParticleEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FileSystemPaths.h"
#include "engine/core/Log.h"
#include "engine/core/TempDir.h"
#include "engine/render/ParticleSystem.h"
#include "frontends/headless/HeadlessApp.h"
#include "scene/BootedGame.h"
#include "scene/BossTemplates.h"
#include "scene/EnemyTemplates.h"
#include "scene/PlayerScene.h"

namespace game {
namespace {

using engine::GameObject;
using engine::ParticleSettings;

// Nine significant digits tell any two different floats apart, so comparing the texts is as strict
// as comparing the values. That is why 0.3f appears below as 0.300000012 and not as 0.3.
std::string Num(float v) {
    // The longest finite result has 15 characters, as in -1.23456789e-38, so 32 bytes leave room
    // to spare.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Both ends are written even when they are equal, so a fixed value of 0 reads 0..0.
std::string Range(const engine::FloatRange& r) {
    return Num(r.min) + ".." + Num(r.max);
}

std::string Rgba(const engine::Color& c) {
    return Num(c.r) + "," + Num(c.g) + "," + Num(c.b) + "," + Num(c.a);
}

// Every field of the settings, floats to the last bit.
std::string Describe(const ParticleSettings& s) {
    // The labels and their order are part of the comparison: kTuned and the expected text of the
    // every-key test repeat them literally, so a change here has to be made there too. Flags come
    // out as 0 or 1. A setting that is not written here can change without any of these tests
    // noticing.
    std::string out = "duration " + Num(s.duration) + " looping " + std::to_string(s.looping) +
                      " playOnAwake " + std::to_string(s.playOnAwake) + " rate " + Num(s.rateOverTime) +
                      " bursts";
    // Each burst adds a space and time:count, so ten particles at once at the start read 0:10.
    // Without bursts the label is followed directly by max, as in the looping entries of kTuned.
    for (const auto& b : s.bursts) out += " " + Num(b.time) + ":" + std::to_string(b.count);
    // The end colour is optional, and "none" keeps its absence distinct from any real colour. The
    // space is written as the number of its enum value; the every-key test shows that "local"
    // gives 0.
    out += " max " + std::to_string(s.maxParticles) + " lifetime " + Range(s.lifetime) + " speed " +
           Range(s.startSpeed) + " spread " + Num(s.spreadAngle) + " radius " + Num(s.radius) + " size " +
           Range(s.startSize) + " rotation " + Range(s.startRotation) + " spin " + Range(s.rotationSpeed) +
           " color " + Rgba(s.startColor) + " end " + (s.endColor ? Rgba(*s.endColor) : "none") +
           " sizeFactor " + Num(s.startSizeFactor) + ".." + Num(s.endSizeFactor) + " gravity " +
           Num(s.gravity.x) + "," + Num(s.gravity.y) + "," + Num(s.gravity.z) + " space " +
           std::to_string(static_cast<int>(s.space)) + " sprite '" + s.sprite + "' layer " +
           std::to_string(s.sortingLayer) + " order " + std::to_string(s.sortingOrder);
    return out;
}

// Every distinct setting the game builds, as Describe writes it.
const char* const kTuned[] = {
    "duration 0.5 looping 0 playOnAwake 0 rate 0 bursts 0:10 max 10 lifetime 0.219999999..0.300000012 speed "
    "1.5..3.5 spread 180 radius 0 size 0.140000001..0.239999995 rotation 0..360 spin -360..360 color 1,1,1,1 "
    "end 1,1,1,0 sizeFactor 1..1 gravity 0,-4,0 space 1 sprite 'feather' layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 0 rate 0 bursts 0:6 max 6 lifetime 0.150000006..0.280000001 speed "
    "3..5 spread 180 radius 0 size 0.0799999982..0.140000001 rotation 0..360 spin -360..360 color "
    "1,1,0.800000012,1 end 1,0.699999988,0.200000003,0 sizeFactor 1..1 gravity 0,0,0 space 1 sprite 'spark' "
    "layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 0 rate 0 bursts 0:2 max 2 lifetime 0.25..0.300000012 speed "
    "0.100000001..0.400000006 spread 180 radius 0 size 0.449999988..0.600000024 rotation 0..360 spin "
    "-360..360 color 1,0.899999976,0.600000024,1 end 0.800000012,0.300000012,0.100000001,0 sizeFactor "
    "0.5..1.39999998 gravity 0,0,0 space 1 sprite 'explosion' layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 1 rate 0 bursts 0:6 max 6 lifetime 0.5..0.899999976 speed "
    "0.300000012..1.5 spread 180 radius 0 size 0.400000006..0.800000012 rotation 0..360 spin -360..360 color "
    "1,0.899999976,0.600000024,1 end 0.600000024,0.200000003,0.100000001,0 sizeFactor 1..1.60000002 gravity "
    "0,0,0 space 1 sprite 'explosion' layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 1 rate 0 bursts 0:14 max 14 lifetime 0.600000024..1.20000005 speed "
    "1.5..4 spread 180 radius 0 size 0.100000001..0.200000003 rotation 0..360 spin -360..360 color 1,1,1,1 "
    "end 1,1,1,0 sizeFactor 1..1 gravity 0,-5,0 space 1 sprite 'debris' layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 1 rate 0 bursts 0:8 max 8 lifetime 0.200000003..0.400000006 speed "
    "3..6 spread 180 radius 0 size 0.100000001..0.159999996 rotation 0..360 spin -360..360 color "
    "1,1,0.800000012,1 end 1,0.699999988,0.200000003,0 sizeFactor 1..1 gravity 0,0,0 space 1 sprite 'spark' "
    "layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 0 rate 0 bursts 0:10 max 10 lifetime 0.219999999..0.300000012 speed "
    "2.0999999..4.9000001 spread 180 radius 0 size 0.195999995..0.335999995 rotation 0..360 spin -360..360 "
    "color 1,1,1,1 end 1,1,1,0 sizeFactor 1..1 gravity 0,-4,0 space 1 sprite 'feather' layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 0 rate 0 bursts 0:6 max 6 lifetime 0.150000006..0.280000001 speed "
    "4.19999981..7 spread 180 radius 0 size 0.111999996..0.195999995 rotation 0..360 spin -360..360 color "
    "1,1,0.800000012,1 end 1,0.699999988,0.200000003,0 sizeFactor 1..1 gravity 0,0,0 space 1 sprite 'spark' "
    "layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 0 rate 0 bursts 0:2 max 2 lifetime 0.25..0.300000012 speed "
    "0.100000001..0.400000006 spread 180 radius 0 size 0.629999995..0.840000033 rotation 0..360 spin "
    "-360..360 color 1,0.899999976,0.600000024,1 end 0.800000012,0.300000012,0.100000001,0 sizeFactor "
    "0.5..1.39999998 gravity 0,0,0 space 1 sprite 'explosion' layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 1 rate 0 bursts 0:6 max 6 lifetime 0.5..0.899999976 speed "
    "0.1875..0.9375 spread 180 radius 0 size 0.25..0.5 rotation 0..360 spin -360..360 color "
    "1,0.899999976,0.600000024,1 end 0.600000024,0.200000003,0.100000001,0 sizeFactor 1..1.60000002 gravity "
    "0,0,0 space 1 sprite 'explosion' layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 1 rate 0 bursts 0:10 max 10 lifetime 0.600000024..1.20000005 speed "
    "0.9375..2.5 spread 180 radius 0 size 0.0625..0.125 rotation 0..360 spin -360..360 color 1,1,1,1 end "
    "1,1,1,0 sizeFactor 1..1 gravity 0,-5,0 space 1 sprite 'debris' layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 1 rate 0 bursts 0:8 max 8 lifetime 0.200000003..0.400000006 speed "
    "1.875..3.75 spread 180 radius 0 size 0.0625..0.099999994 rotation 0..360 spin -360..360 color "
    "1,1,0.800000012,1 end 1,0.699999988,0.200000003,0 sizeFactor 1..1 gravity 0,0,0 space 1 sprite 'spark' "
    "layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 1 rate 0 bursts 0:16 max 16 lifetime 0.600000024..1.20000005 speed "
    "1.5..4 spread 180 radius 0 size 0.100000001..0.200000003 rotation 0..360 spin -360..360 color 1,1,1,1 "
    "end 1,1,1,0 sizeFactor 1..1 gravity 0,-5,0 space 1 sprite 'debris' layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 1 rate 0 bursts 0:6 max 6 lifetime 0.5..0.899999976 speed "
    "0.450000018..2.25 spread 180 radius 0 size 0.600000024..1.20000005 rotation 0..360 spin -360..360 color "
    "1,0.899999976,0.600000024,1 end 0.600000024,0.200000003,0.100000001,0 sizeFactor 1..1.60000002 gravity "
    "0,0,0 space 1 sprite 'explosion' layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 1 rate 0 bursts 0:24 max 24 lifetime 0.600000024..1.20000005 speed "
    "2.25..6 spread 180 radius 0 size 0.150000006..0.300000012 rotation 0..360 spin -360..360 color 1,1,1,1 "
    "end 1,1,1,0 sizeFactor 1..1 gravity 0,-5,0 space 1 sprite 'debris' layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 1 rate 0 bursts 0:8 max 8 lifetime 0.200000003..0.400000006 speed "
    "4.5..9 spread 180 radius 0 size 0.150000006..0.239999995 rotation 0..360 spin -360..360 color "
    "1,1,0.800000012,1 end 1,0.699999988,0.200000003,0 sizeFactor 1..1 gravity 0,0,0 space 1 sprite 'spark' "
    "layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 1 rate 0 bursts 0:6 max 6 lifetime 0.5..0.899999976 speed "
    "0.900000036..4.5 spread 180 radius 0 size 1.20000005..2.4000001 rotation 0..360 spin -360..360 color "
    "1,0.899999976,0.600000024,1 end 0.600000024,0.200000003,0.100000001,0 sizeFactor 1..1.60000002 gravity "
    "0,0,0 space 1 sprite 'explosion' layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 1 rate 0 bursts 0:40 max 40 lifetime 0.600000024..1.20000005 speed "
    "4.5..12 spread 180 radius 0 size 0.300000012..0.600000024 rotation 0..360 spin -360..360 color 1,1,1,1 "
    "end 1,1,1,0 sizeFactor 1..1 gravity 0,-5,0 space 1 sprite 'debris' layer 0 order 45",
    "duration 0.5 looping 0 playOnAwake 1 rate 0 bursts 0:8 max 8 lifetime 0.200000003..0.400000006 speed "
    "9..18 spread 180 radius 0 size 0.300000012..0.479999989 rotation 0..360 spin -360..360 color "
    "1,1,0.800000012,1 end 1,0.699999988,0.200000003,0 sizeFactor 1..1 gravity 0,0,0 space 1 sprite 'spark' "
    "layer 0 order 45",
    "duration 1 looping 1 playOnAwake 1 rate 60 bursts max 40 lifetime 0.300000012..0.5 speed 1..2 spread 15 "
    "radius 0 size 0.150000006..0.25 rotation 0..0 spin 0..0 color "
    "0.899999976,0.899999976,0.899999976,0.699999988 end 0.5,0.5,0.5,0 sizeFactor 1..2 gravity 0,0,0 space 1 "
    "sprite 'smoke' layer 0 order 39",
    "duration 1 looping 0 playOnAwake 1 rate 0 bursts 0:60 max 60 lifetime 0.449999988..0.899999976 speed "
    "1.5..6 spread 180 radius 0 size 0.800000012..1.60000002 rotation 0..0 spin -180..180 color "
    "1,0.899999976,0.600000024,1 end 0.600000024,0.200000003,0.100000001,0 sizeFactor 1..1.60000002 gravity "
    "0,0,0 space 1 sprite 'explosion' layer 0 order 50",
    "duration 1 looping 0 playOnAwake 1 rate 0 bursts 0:10 max 10 lifetime 0.449999988..0.899999976 speed "
    "0.625..2.5 spread 180 radius 0 size 0.224999994..0.449999988 rotation 0..0 spin -180..180 color "
    "1,0.899999976,0.600000024,1 end 0.600000024,0.200000003,0.100000001,0 sizeFactor 1..1.60000002 gravity "
    "0,0,0 space 1 sprite 'explosion' layer 0 order 50",
    "duration 0.200000003 looping 0 playOnAwake 0 rate 0 bursts 0:5 max 5 lifetime 0.119999997..0.219999999 "
    "speed 1.5..3 spread 180 radius 0 size 0.0799999982..0.140000001 rotation 0..0 spin 0..0 color "
    "1,1,0.850000024,1 end 1,0.600000024,0.200000003,0 sizeFactor 1..1 gravity 0,0,0 space 1 sprite 'spark' "
    "layer 0 order 46",
    "duration 1 looping 1 playOnAwake 1 rate 40 bursts max 16 lifetime 0.119999997..0.219999999 speed "
    "1.5..2.5 spread 6 radius 0 size 0.219999999..0.300000012 rotation 0..0 spin 0..0 color "
    "1,0.899999976,0.699999988,0.949999988 end 1,0.400000006,0.100000001,0 sizeFactor 1..0.5 gravity 0,0,0 "
    "space 1 sprite 'ship_flame' layer 0 order 29",
    "duration 1 looping 0 playOnAwake 1 rate 0 bursts 0:40 max 40 lifetime 0.449999988..0.899999976 speed "
    "0.75..3 spread 180 radius 0 size 0.449999988..0.899999976 rotation 0..0 spin -180..180 color "
    "1,0.899999976,0.600000024,1 end 0.600000024,0.200000003,0.100000001,0 sizeFactor 1..1.60000002 gravity "
    "0,0,0 space 1 sprite 'explosion' layer 0 order 50",
};

// The expectation for one built object: its name and the exact text that Systems must return for
// it. A path leaves out the root's own name, and a system on the root itself has the path ".".
struct Built {
    const char* root;
    // Each system under it, depth first: its path and the index of its settings in kTuned.
    const char* systems;
};

// The rows are matched by position with the list the test builds: chickens, meteors, bosses, the
// rocket, its hit and the play field. The numbers are positions in kTuned, so new settings belong
// at its end, or the numbers after them shift. Several are one effect at different sizes: 6 is 0
// with speed and size times 1.4, which turns 1.5..3.5 into 2.1..4.9, while 9, 13 and 16 are 3 at
// 0.625, 1.5 and 3 times.
constexpr Built kBuilt[] = {
    {"Chicken1", "Eff:0 Eff/Spark:1 Eff/Puff:2"},
    {"Chicken2", "Eff:0 Eff/Spark:1 Eff/Puff:2"},
    {"Chicken3", "Eff:0 Eff/Spark:1 Eff/Puff:2"},
    {"Chicken4", "Eff:0 Eff/Spark:1 Eff/Puff:2"},
    {"Chicken5", "Eff:0 Eff/Spark:1 Eff/Puff:2"},
    {"Chicken6", "Eff:0 Eff/Spark:1 Eff/Puff:2"},
    {"SpaceChicken", "Body/Eff:3 Body/Eff/Debris:4 Body/Eff/Spark:5"},
    {"Chicken7", "Eff:0 Eff/Spark:1 Eff/Puff:2"},
    {"Chicken8", "Eff:0 Eff/Spark:1 Eff/Puff:2"},
    {"Chicken9", "Eff:0 Eff/Spark:1 Eff/Puff:2"},
    {"Chicken10", "Eff:0 Eff/Spark:1 Eff/Puff:2"},
    {"SuperChicken", "Eff:6 Eff/Spark:7 Eff/Puff:8"},
    {"BarrierChicken", "Eff:0 Eff/Spark:1 Eff/Puff:2"},
    {"Meteor1", "Explode:9 Explode/Debris:10 Explode/Spark:11"},
    {"Meteor2", "Explode:3 Explode/Debris:12 Explode/Spark:5"},
    {"Meteor3", "Explode:13 Explode/Debris:14 Explode/Spark:15"},
    {"Boss0", "Eff:16 Eff/Debris:17 Eff/Spark:18"},
    {"Boss1", "Eff:16 Eff/Debris:17 Eff/Spark:18"},
    {"Boss2", "Eff:16 Eff/Debris:17 Eff/Spark:18"},
    {"Boss3", "Eff:16 Eff/Debris:17 Eff/Spark:18"},
    {"Boss4", "Eff:16 Eff/Debris:17 Eff/Spark:18"},
    {"Boss5", "Eff:16 Eff/Debris:17 Eff/Spark:18"},
    {"Rocket", "Trail:19 Blast:20"},
    {"RocketHit", ".:21"},
    {"GamePlay", "HitSparks/Sparks:22 x16 Player/Flame:23 Player/Explosion:24"},
};

// The systems under `o`, depth first, as "path:k" with k the index of their settings in kTuned
// (or "path:?" and the settings when they are none of those); runs of equal ones as "... xN".
std::string Systems(const GameObject& o) {
    // The walk fills this list first and the runs are folded afterwards, because a repeat count is
    // known only once the run has ended.
    std::vector<std::string> found;
    // The path is passed down by reference and extended for each child, so siblings do not see
    // each other's names. The lambda takes itself as an argument because it cannot refer to its
    // own name.
    const auto visit = [&](const auto& self, const GameObject& at, const std::string& path) -> void {
        // Objects without a system add nothing here, but their children are still visited, and
        // their names stay in the path, as Body does in Body/Eff.
        if (auto* p = at.GetComponent<engine::ParticleSystem>()) {
            const std::string d = Describe(p->settings());
            // Compares by content, as one side is a std::string. The first match wins, so a
            // duplicate entry in kTuned would never be reported under its own number.
            const auto known = std::find(std::begin(kTuned), std::end(kTuned), d);
            // The distance from the start of kTuned is the number to print. For unknown settings
            // the full description follows the question mark, so a failing test prints text that
            // can be compared with the table or added to it.
            found.push_back(
                (path.empty() ? "." : path) + ":" +
                (known != std::end(kTuned) ? std::to_string(known - std::begin(kTuned)) : "? " + d));
        }
        // A system is recorded before those below it, and children follow in their stored order;
        // this gives Eff, Eff/Spark, Eff/Puff.
        for (size_t i = 0; i < at.childCount(); ++i) {
            const GameObject& child = *at.GetChild(i);
            self(self, child, path.empty() ? child.name() : path + "/" + child.name());
        }
    };
    // The empty path stands for the root, so its children get bare names without a leading slash.
    visit(visit, o, "");
    std::string out;
    // The loop has no step of its own: i jumps to the end of the run. As j starts at i, where the
    // two strings are equal, each pass moves on by at least one.
    for (size_t i = 0; i < found.size();) {
        size_t j = i;
        while (j < found.size() && found[j] == found[i]) ++j;
        // Only neighbours are folded, and only if both path and settings agree. Sixteen children
        // named Sparks with the settings 22 become one "HitSparks/Sparks:22 x16"; one of them with
        // other settings would split the run and fail the comparison.
        out += (out.empty() ? "" : " ") + found[i] + (j - i > 1 ? " x" + std::to_string(j - i) : "");
        i = j;
    }
    return out;
}

using ParticleEffectsTest = testing::BootedGame;

// Every enemy, boss and rocket template and the play field, as built by the game.
TEST_F(ParticleEffectsTest, EverySystemTheGameBuildsHasTheSettingsItWasTunedWith) {
    // The order in which the list is filled has to follow the rows of kBuilt, since the two are
    // compared index by index.
    std::vector<engine::Prefab> templates = EnemyTemplates::Chickens();
    for (auto& t : EnemyTemplates::Meteors()) templates.push_back(t);
    for (auto& t : BossTemplates::Bosses()) templates.push_back(t);
    templates.push_back(RocketTemplate());
    templates.push_back(RocketHitTemplate());
    std::vector<const GameObject*> built;
    for (const auto& t : templates) built.push_back(w.Instantiate(t));
    // The play field is not instantiated here: the one the fixture's boot has already made is
    // examined. It need not be shown, because Systems does not look at whether objects are active.
    built.push_back(gm().playField.get());
    // Checks the count before kBuilt is indexed by the same i. A new enemy or boss template fails
    // here until it has a row of its own.
    ASSERT_EQ(built.size(), std::size(kBuilt));
    for (size_t i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(kBuilt[i].root);
        ASSERT_NE(built[i], nullptr);
        EXPECT_EQ(built[i]->name(), kBuilt[i].root);
        EXPECT_EQ(Systems(*built[i]), kBuilt[i].systems);
    }
}

// The rate of 5 is what later tests look for to see that this entry survived a bad neighbour, and
// that an entry with the same name and rate 3 did not replace it.
constexpr const char* kGood = R"({"name": "good", "rateOverTime": 5, "sprite": "spark"})";

// A file with the good effect and `entry` after it.
std::string File(const std::string& entry) {
    // The good effect is effects[0] and the added one effects[1], the place reported for an entry
    // without a usable name. An empty entry also drops the comma, which would otherwise make the
    // JSON invalid. The text may hold two entries with a comma between them, as the linter test
    // does.
    return std::string(R"({"effects": [)") + kGood + (entry.empty() ? "" : ", " + entry) + "]}";
}

// Gives the empty string when there are no problems, so it can be called without checking first.
std::string FirstProblem(const ParticleEffects& t) {
    return t.problems().empty() ? "" : t.problems()[0].where + ": " + t.problems()[0].reason;
}

// Sets $EGGSTORM_ASSETS for the scope.
class AssetsAt final {
  public:
    // The last argument makes setenv replace a value that is already there. The variable belongs
    // to the whole process, so it must be set before the code under test looks up the asset
    // folder.
    explicit AssetsAt(const std::filesystem::path& dir) { setenv("EGGSTORM_ASSETS", dir.c_str(), 1); }
    // Without this, tests that run later in the same process would look for their assets in a
    // folder that is gone.
    ~AssetsAt() { unsetenv("EGGSTORM_ASSETS"); }
};

TEST(ParticleEffectsFile, TheShippedFileHasEveryEffectTheGameShowsAndPassesTheLinter) {
    const ParticleEffects t = ParticleEffects::Read(ParticleEffects::GamePath());
    ASSERT_TRUE(t.problems().empty()) << FirstProblem(t);
    // Together with the size check below this makes the two sets equal: every name the game shows
    // is in the file, names in a file cannot repeat, and an equal count then leaves no room for an
    // extra one.
    for (std::string_view name : kGameParticleEffects) EXPECT_NE(t.Find(name), nullptr) << name;
    EXPECT_EQ(t.effects().size(), std::size(kGameParticleEffects)) << "an effect the game never shows";
    std::ostringstream out;
    // The linter goes further than parsing, as it also looks for the sprites in the art folder.
    EXPECT_EQ(LintParticleEffects(ParticleEffects::GamePath(), engine::AssetDir() / "sprites", out), 0)
        << out.str();
}

TEST(ParticleEffectsFile, EveryKeyReachesItsFieldAndOmittedOnesKeepTheEngineDefaults) {
    // Covers the short forms along with the full ones: a single number fills both ends of a range
    // (-2 becomes -2..-2), a burst without a time starts at 0, and a colour of three parts gets an
    // alpha of 1. The "comment" key is accepted and has no effect on the settings.
    const ParticleEffects t = ParticleEffects::Parse(File(
        R"({"name": "all", "comment": "every key", "duration": 2, "looping": false, "playOnAwake": false,
            "rateOverTime": 7, "bursts": [{"time": 0.5, "count": 3}, {"count": 4}], "maxParticles": 9,
            "lifetime": [0.1, 0.2], "startSpeed": -2, "spreadAngle": 30, "radius": 0.4,
            "startSize": [0.3, 0.5], "startRotation": [10, 20], "rotationSpeed": [-90, 45],
            "startColor": [0.1, 0.2, 0.3], "endColor": [0.4, 0.5, 0.6, 0.7], "startSizeFactor": 0.5,
            "endSizeFactor": 3, "gravity": [1, -2, 3], "space": "local", "sprite": "smoke",
            "sortingLayer": -1, "sortingOrder": 12})"));
    ASSERT_TRUE(t.problems().empty()) << FirstProblem(t);
    // One text holds all the fields, so a value that lands in the wrong field fails here, not only
    // one that is lost.
    EXPECT_EQ(Describe(t.Find("all")->settings),
              "duration 2 looping 0 playOnAwake 0 rate 7 bursts 0.5:3 0:4 max 9 lifetime "
              "0.100000001..0.200000003 speed -2..-2 spread 30 radius 0.400000006 size 0.300000012..0.5 "
              "rotation 10..20 spin -90..45 color 0.100000001,0.200000003,0.300000012,1 end "
              "0.400000006,0.5,0.600000024,0.699999988 sizeFactor 0.5..3 gravity 1,-2,3 space 0 sprite "
              "'smoke' layer -1 order 12");

    // Starts from the engine's own default values and changes just the two settings that the good
    // entry gives. If the engine's defaults change, this expectation moves with them.
    ParticleSettings defaults;
    defaults.rateOverTime = 5;
    defaults.sprite = "spark";
    EXPECT_EQ(Describe(t.Find("good")->settings), Describe(defaults));
    // Without a size, Settings gives the same values as the entry that Find returns.
    EXPECT_EQ(Describe(t.Settings("good")), Describe(defaults));
}

TEST(ParticleEffectsFile, OnlyTheScaledFieldsGrowWithTheSize) {
    // Size and lifetime are ranges like the speed but are not named in "scaled", so they show that
    // the list decides what grows, not the kind of field.
    const ParticleEffects t = ParticleEffects::Parse(
        File(R"({"name": "grows", "startSpeed": [1, 2], "startSize": [0.1, 0.2], "radius": 0.5,
                 "lifetime": [1, 2], "scaled": ["startSpeed", "radius"]})"));
    ASSERT_TRUE(t.problems().empty()) << FirstProblem(t);
    // At size 1.5 the speed 1..2 becomes 1.5..3 and the radius 0.5 becomes 0.75.
    const ParticleSettings s = t.Settings("grows", 1.5f);
    EXPECT_EQ(Range(s.startSpeed), Range({1.5f, 3}));
    // startSize could be scaled too, but this entry does not list it, so it stays at 0.1..0.2 at
    // any size.
    EXPECT_EQ(Range(s.startSize), Range({0.1f, 0.2f}));
    EXPECT_EQ(Num(s.radius), Num(0.75f));
    EXPECT_EQ(Range(s.lifetime), Range({1, 2}));
    EXPECT_EQ(Describe(t.Settings("grows")), Describe(t.Find("grows")->settings)) << "size 1 changes nothing";
}

TEST(ParticleEffectsFile, ABadEntryIsNamedWithItsFieldAndShowsNothingWhileTheOthersLoad) {
    struct Case {
        const char* entry;
        const char* where;
        const char* reason;  // part of it
    };
    // Each entry has exactly one fault, since the test demands one problem. The place is the
    // entry's name and the field; effects[1] stands in when there is no name to use or when the
    // name is already taken. Lists add an index, as in bad.bursts[0].count.
    const Case cases[] = {
        // Wrong types.
        {R"({"name": "bad", "duration": "long"})", "bad.duration", "must be a number from 0.001 to 3600"},
        {R"({"name": "bad", "looping": 1})", "bad.looping", "must be true or false"},
        {R"({"name": "bad", "maxParticles": 2.5})", "bad.maxParticles",
         "must be a whole number from 0 to 100000"},
        {R"({"name": "bad", "lifetime": "short"})", "bad.lifetime", "a number or [min, max]"},
        {R"({"name": "bad", "startColor": [1, 1]})", "bad.startColor", "[r, g, b] or [r, g, b, a]"},
        {R"({"name": "bad", "gravity": [0, -4, 0, 1]})", "bad.gravity", "[x, y] or [x, y, z]"},
        {R"({"name": "bad", "bursts": {"count": 3}})", "bad.bursts", "must be a list"},
        {R"({"name": "bad", "bursts": [{"time": 0}]})", "bad.bursts[0].count", "is missing"},
        {R"({"name": "bad", "sprite": ""})", "bad.sprite", "non-empty text"},
        {R"({"name": "bad", "scaled": "startSize"})", "bad.scaled", "must be a list of"},
        {"7", "effects[1]", "must be an object"},
        // Out of range.
        {R"({"name": "bad", "spreadAngle": 270})", "bad.spreadAngle", "from 0 to 180"},
        {R"({"name": "bad", "rateOverTime": -1})", "bad.rateOverTime", "from 0 to 100000"},
        {R"({"name": "bad", "startColor": [1, 1.5, 1]})", "bad.startColor", "each from 0 to 1"},
        {R"({"name": "bad", "lifetime": [0.5, 0.2]})", "bad.lifetime", "min at most max"},
        {R"({"name": "bad", "bursts": [{"time": -1, "count": 2}]})", "bad.bursts[0].time", "from 0 to 3600"},
        // Unknown names and keys.
        {R"({"name": "bad", "space": "screen"})", "bad.space", "'screen' is not one of world, local"},
        {R"({"name": "bad", "scaled": ["lifetime"]})", "bad.scaled", "(not \"lifetime\")"},
        {R"({"name": "bad", "startColour": [1, 1, 1]})", "bad.startColour", "is not a known key"},
        {R"({"name": "bad", "bursts": [{"time": 0, "count": 2, "size": 1}]})", "bad.bursts[0].size",
         "is not a known key"},
        // Left out: no name, or a name already taken.
        {R"({"rateOverTime": 3})", "effects[1].name", "is missing"},
        {R"({"name": "good", "rateOverTime": 3})", "effects[1]", "has the name 'good' of an earlier entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // A new capture for each case, so that lines from one entry cannot affect the check of the
        // next.
        engine::LogCapture log;
        const ParticleEffects t = ParticleEffects::Parse(File(c.entry));
        ASSERT_EQ(t.problems().size(), 1u) << t.problems().back().where << ": " << t.problems().back().reason;
        // The place must match exactly, while for the reason a telling part is enough, so the
        // wording around it may change.
        EXPECT_EQ(t.problems()[0].where, c.where);
        EXPECT_NE(t.problems()[0].reason.find(c.reason), std::string::npos) << t.problems()[0].reason;
        // One bad field drops the whole entry; its valid fields are not used either.
        EXPECT_EQ(t.Find("bad"), nullptr);
        // Asking for a refused effect gives the settings of None instead of failing. This call is
        // also the one that could write the log line checked next, so it has to come first.
        EXPECT_EQ(Describe(t.Settings("bad")), Describe(ParticleEffects::None()));
        // An entry that is present but refused must not also be logged as missing. The condition
        // on Has leaves out the cases in which no entry is called bad, such as 7 or the second
        // "good", where such a line is right.
        EXPECT_FALSE(t.Has("bad") && log.Contains("no effect 'bad'")) << "its problem said it already";
        ASSERT_NE(t.Find("good"), nullptr);
        // In the duplicate case the later entry has rate 3, so a 5 here proves that the first one
        // with a name is kept.
        EXPECT_FLOAT_EQ(t.Find("good")->settings.rateOverTime, 5);
    }
}

// What stands in for a missing or bad effect plays, and shows nothing.
TEST(ParticleEffectsFile, AMissingEffectShowsNothingAndIsLoggedOnce) {
    // The file is valid and has only the good effect, so "sparkles" is truly unknown, not refused.
    const ParticleEffects t = ParticleEffects::Parse(File(""));
    // Starts after parsing, so that it holds only what the calls to Settings write.
    engine::LogCapture log;
    const ParticleSettings none = t.Settings("sparkles");
    // The result is dropped on purpose: this second request must not add another line. In the game
    // an effect may be asked for again and again, and one line per name keeps the log readable.
    t.Settings("sparkles");
    EXPECT_EQ(std::count_if(
                  log.lines().begin(), log.lines().end(),
                  [](const std::string& l) { return l.find("no effect 'sparkles'") != std::string::npos; }),
              1);

    engine::HeadlessApp app;
    engine::GameObject* o = app.world().CreateObject("Sparkles");
    auto* ps = o->AddComponent<engine::ParticleSystem>(none);
    ps->Play();
    // Emit asks for particles directly, on top of what Play would start, so the system must refuse
    // them for lack of room.
    ps->Emit(10);
    // Thirty updates give a system that emits over time the chance to show it; the count has to be
    // 0 after them as well.
    app.RunFrames(30);
    EXPECT_EQ(ps->particleCount(), 0u);
    // With a capacity of 0 there is no slot for a particle, whatever is emitted later.
    EXPECT_EQ(ps->capacity(), 0u);
}

TEST(ParticleEffectsFile, ABrokenFileIsOneProblemAndNoEffect) {
    // Broken JSON, a list at the top, an empty text, "effects" that is not a list, and a
    // misspelled key are treated alike: one problem at "file" and no effects.
    for (const char* text : {"{", "[]", "", R"({"effects": {}})", R"({"effect": []})"}) {
        SCOPED_TRACE(text);
        engine::LogCapture log;
        const ParticleEffects t = ParticleEffects::Parse(text);
        ASSERT_EQ(t.problems().size(), 1u);
        EXPECT_EQ(t.problems()[0].where, "file");
        EXPECT_TRUE(t.effects().empty());
        // The name is one the game does show, so this is what happens to its effects when the file
        // cannot be used: they play as None.
        EXPECT_EQ(Describe(t.Settings("hit_sparks")), Describe(ParticleEffects::None()));
        // Differs from the missing effect above, which is logged: with a broken file each effect
        // would be missing, and a line for each would bury the real cause.
        EXPECT_TRUE(log.lines().empty()) << "the file's one problem says it all";
    }
    // A file that cannot be opened takes the same path as a broken one, with the system's own
    // error text in the reason.
    const ParticleEffects missing = ParticleEffects::Read("/nonexistent/dir/particles.json");
    ASSERT_EQ(missing.problems().size(), 1u);
    EXPECT_EQ(missing.problems()[0].reason, "cannot be read: No such file or directory");
}

// The world's effects are read from <assets>/config/particles.json when first asked for: a
// retuned file needs no rebuild, and each problem is logged once with the file.
TEST(ParticleEffectsFile, TheWorldReadsTheAssetFolderOnceAndLogsEachProblemWithTheFile) {
    // Declared before the variable is set, so at the end of the test the variable is removed first
    // and the folder afterwards, as locals are destroyed in reverse order.
    testing_support::TempDir dir;
    // The subfolder and the name have to be exactly these, since the world looks for
    // config/particles.json under the asset folder.
    const auto file = dir.Write("config/particles.json", File(R"({"name": "bad", "space": "screen"})"));
    const AssetsAt assets(dir.path());
    // Has to exist before the first call of Of, which reads the file and writes the log.
    engine::LogCapture log;
    engine::HeadlessApp app;
    // The first call reads the file; by then the variable must already point to the temporary
    // folder.
    const ParticleEffects& effects = ParticleEffects::Of(app.world());
    // The same address shows that the second call returns the object the world already holds and
    // does not read the file again.
    EXPECT_EQ(&ParticleEffects::Of(app.world()), &effects);
    ASSERT_NE(effects.Find("good"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.string() + ": bad.space: 'screen'"));
    // Exactly one line: the second call does not repeat the problem, and the good entry adds
    // nothing.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(ParticleEffectsFile, TheLinterNamesTheFileTheEntryAndWhatTheGameMisses) {
    testing_support::TempDir dir;
    // The two entries fail at different stages. The angle of 400 is outside 0 to 180, so parsing
    // refuses "feathers"; "hit_sparks" parses well, and its missing art shows only when the linter
    // compares it with the sprite folder.
    const auto file = dir.Write("particles.json", File(R"({"name": "feathers", "spreadAngle": 400},
                                                          {"name": "hit_sparks", "sprite": "no_such_art"})"));
    std::ostringstream out;
    const int lines = LintParticleEffects(file, engine::AssetDir() / "sprites", out);
    const std::string text = out.str();
    // Ending with the line break pins the whole line, so text added after the reason would fail
    // here.
    EXPECT_NE(text.find(file.string() + ": feathers.spreadAngle: must be a number from 0 to 180\n"),
              std::string::npos)
        << text;
    // Stops at "in " because the path of the sprite folder follows, which depends on where the
    // tests run.
    EXPECT_NE(text.find(file.string() + ": hit_sparks.sprite: no sprite no_such_art.svg in "),
              std::string::npos)
        << text;
    // The file has no entry of this name, so the linter compares it with the list of effects the
    // game shows.
    EXPECT_NE(text.find(file.string() + ": ship_flame: is missing; the game shows it\n"), std::string::npos)
        << text;
    // A refused entry cannot be found in the table, yet its name still counts as present;
    // otherwise one mistake would be reported twice, the second time misleadingly.
    EXPECT_EQ(text.find(": feathers: is missing"), std::string::npos) << "it is there, only bad";
    // The two entries' lines and one for each of the other ten effects the game shows.
    EXPECT_EQ(lines, 2 + static_cast<int>(std::size(kGameParticleEffects)) - 2) << text;
}

}  // namespace
}  // namespace game
