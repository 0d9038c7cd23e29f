// Sounds and particle effects are heard and seen only: a level played with no sounds and no
// effects at all (their files broken) plays exactly as with them.

#include <gtest/gtest.h>

#include <memory>

#include "app/HeadlessRun.h"
#include "engine/core/World.h"
#include "player/PlayerController.h"
#include "scene/ParticleEffects.h"
#include "scene/SoundBank.h"

namespace app {
namespace {

RunReport PlayLevelOne(bool broken) {
    Options o;
    o.level = 1;
    o.invincible = true;
    o.seed = 1;
    o.seedGiven = true;
    o.headless = true;
    o.autoplay = true;
    engine::World w(o.seed);
    if (broken) {
        w.SetService(std::make_shared<game::SoundBank>(game::BuildSoundBank(game::ParseSoundRecipes("{"))));
        w.SetService(std::make_shared<game::ParticleEffects>(game::ParticleEffects::Parse("{")));
    }
    std::string refusal;
    InstallServices(w, o, refusal);
    RunReport r = RunHeadless(w, o);
    EXPECT_EQ(w.GetService<game::SoundBank>()->clips.empty(), broken);
    EXPECT_EQ(game::ParticleEffects::Of(w).effects().empty(), broken);
    return r;
}

TEST(SilentRun, ALevelPlaysTheSameWithoutSoundsAndEffects) {
    const RunReport plain = PlayLevelOne(false);
    const RunReport silent = PlayLevelOne(true);
    ASSERT_EQ(plain.result, "complete") << ToJson(plain);
    EXPECT_EQ(silent.result, plain.result);
    EXPECT_EQ(silent.frames, plain.frames);
    EXPECT_EQ(silent.score, plain.score);
    EXPECT_EQ(silent.wavesCleared, plain.wavesCleared);
    EXPECT_EQ(silent.longestWaveSeconds, plain.longestWaveSeconds);
}

}  // namespace
}  // namespace app
