// The particle effects the game builds: every system of every template and of the play field
// carries the settings it was tuned with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "scene/BootedGame.h"
#include "scene/BossTemplates.h"
#include "scene/EnemyTemplates.h"
#include "scene/PlayerScene.h"

namespace game {
namespace {

using engine::GameObject;
using engine::ParticleSettings;

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

std::string Range(const engine::FloatRange& r) {
    return Num(r.min) + ".." + Num(r.max);
}

std::string Rgba(const engine::Color& c) {
    return Num(c.r) + "," + Num(c.g) + "," + Num(c.b) + "," + Num(c.a);
}

// Every field of the settings, floats to the last bit.
std::string Describe(const ParticleSettings& s) {
    std::string out = "duration " + Num(s.duration) + " looping " + std::to_string(s.looping) +
                      " playOnAwake " + std::to_string(s.playOnAwake) + " rate " + Num(s.rateOverTime) +
                      " bursts";
    for (const auto& b : s.bursts) out += " " + Num(b.time) + ":" + std::to_string(b.count);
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

struct Built {
    const char* root;
    // Each system under it, depth first: its path and the index of its settings in kTuned.
    const char* systems;
};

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
    std::vector<std::string> found;
    const auto visit = [&](const auto& self, const GameObject& at, const std::string& path) -> void {
        if (auto* p = at.GetComponent<engine::ParticleSystem>()) {
            const std::string d = Describe(p->settings());
            const auto known = std::find(std::begin(kTuned), std::end(kTuned), d);
            found.push_back(
                (path.empty() ? "." : path) + ":" +
                (known != std::end(kTuned) ? std::to_string(known - std::begin(kTuned)) : "? " + d));
        }
        for (size_t i = 0; i < at.childCount(); ++i) {
            const GameObject& child = *at.GetChild(i);
            self(self, child, path.empty() ? child.name() : path + "/" + child.name());
        }
    };
    visit(visit, o, "");
    std::string out;
    for (size_t i = 0; i < found.size();) {
        size_t j = i;
        while (j < found.size() && found[j] == found[i]) ++j;
        out += (out.empty() ? "" : " ") + found[i] + (j - i > 1 ? " x" + std::to_string(j - i) : "");
        i = j;
    }
    return out;
}

using ParticleEffectsTest = testing::BootedGame;

// Every enemy, boss and rocket template and the play field, as built by the game.
TEST_F(ParticleEffectsTest, EverySystemTheGameBuildsHasTheSettingsItWasTunedWith) {
    std::vector<engine::Prefab> templates = EnemyTemplates::Chickens();
    for (auto& t : EnemyTemplates::Meteors()) templates.push_back(t);
    for (auto& t : BossTemplates::Bosses()) templates.push_back(t);
    templates.push_back(RocketTemplate());
    templates.push_back(RocketHitTemplate());
    std::vector<const GameObject*> built;
    for (const auto& t : templates) built.push_back(w.Instantiate(t));
    built.push_back(gm().playField.get());
    ASSERT_EQ(built.size(), std::size(kBuilt));
    for (size_t i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(kBuilt[i].root);
        ASSERT_NE(built[i], nullptr);
        EXPECT_EQ(built[i]->name(), kBuilt[i].root);
        EXPECT_EQ(Systems(*built[i]), kBuilt[i].systems);
    }
}

}  // namespace
}  // namespace game
