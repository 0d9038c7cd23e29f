#pragma once
// Runs for testing the leaderboard server: bot runs recorded in memory as the
// game records them, and the edits a cheat would make to a replay (a claim
// raised, one frame's input changed, the header rewritten, the file cut).
// Shared by the unit tests, the end-to-end client and the server bench.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/HeadlessRun.h"
#include "app/ReplaySetup.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/replay/ReplayCodec.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "scene/SoundBank.h"
#include "server/Submission.h"

namespace server_testing {

struct RecordedRun {
    app::RunReport report;
    std::vector<uint8_t> replay;
    // What a client claims for it.
    server::Claim claim;
};

// A bot run of classic `level`, or of the endless mode for `endlessSeconds` of game time.
inline app::Options BotRun(uint32_t seed, int level, bool endless = false, float endlessSeconds = 120) {
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.seed = seed;
    o.seedGiven = true;
    if (endless) {
        o.endless = true;
        o.maxGameSeconds = endlessSeconds;
    } else {
        o.level = level;
    }
    return o;
}

// Records the run of `o` (starting from `saved` values) into memory, as `--record` would; with
// `sounds` the world uses those already rendered.
inline RecordedRun Record(
    const app::Options& o,
    std::shared_ptr<engine::KeyValueStore> saved = std::make_shared<engine::MemoryKeyValueStore>(),
    std::shared_ptr<game::SoundBank> sounds = {}) {
    engine::World w(o.seed);
    std::string refusal;
    if (!app::InstallServices(w, o, refusal, saved)) throw std::runtime_error(refusal);
    if (sounds) w.SetService(std::move(sounds));
    const nlohmann::json header = app::MakeReplayHeader(o, *saved, "headless");
    engine::ReplayRecorder recorder(app::GameReplayCheck);
    app::HeadlessGame game(w, o);
    engine::Input::Install(w).SetTape(&recorder);
    while (game.Step()) {
    }
    RecordedRun run;
    run.report = game.Finish();
    engine::Input::Install(w).SetTape(nullptr);
    run.replay = recorder.Compose(header, app::ReplayTrailer(run.report));
    run.claim.mode = run.report.mode;
    run.claim.level = run.report.level;
    run.claim.result = run.report.result;
    run.claim.score = run.report.score;
    run.claim.waves = run.report.wavesCleared;
    return run;
}

// The frames encoded again, as the recorder wrote them.
inline std::vector<uint8_t> EncodeFrames(const engine::ReplayFrames& f) {
    engine::ReplayEncoder e;
    size_t check = 0;
    for (size_t i = 0; i < f.frameCount(); ++i) {
        while (check < f.checks.size() && f.checks[check].frame == i) e.AddCheck(f.checks[check++].value);
        e.AddFrame(f.frameTimes[i], f.EventsOf(i));
    }
    return e.Finish();
}

// The replay with its file changed by `edit` and composed again (a valid file).
inline std::vector<uint8_t> Edited(const std::vector<uint8_t>& replay,
                                   const std::function<void(engine::ReplayFile&)>& edit) {
    engine::ReplayFile f = engine::ReplayFile::Parse(replay, "edited");
    edit(f);
    return engine::ReplayFile::Compose(f.header, EncodeFrames(f.frames), f.trailer);
}

// The replay with one frame's input changed: a touch of the ship, from a quarter into the run
// on, begins 40 pixels to the side (the ship keeps that offset while the touch lasts).
inline std::vector<uint8_t> WithOneInputChanged(const std::vector<uint8_t>& replay) {
    // Half-way through one drag the finger lands 40 px to the right: the ship ends that drag
    // elsewhere, whichever way the game follows the finger.
    return Edited(replay, [](engine::ReplayFile& f) {
        auto& events = f.frames.events;
        using engine::TouchPhase;
        for (size_t from : {events.size() / 4, size_t{0}}) {
            for (size_t i = from; i < events.size(); ++i) {
                if (events[i].kind != engine::InputKind::Pointer || events[i].phase != TouchPhase::Began)
                    continue;
                const int id = events[i].id;
                std::vector<size_t> drag;
                for (size_t j = i + 1; j < events.size(); ++j) {
                    const engine::InputEvent& e = events[j];
                    if (e.kind != engine::InputKind::Pointer || e.id != id) continue;
                    drag.push_back(j);
                    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) break;
                }
                if (drag.size() < 4) continue;
                for (size_t k = drag.size() / 2; k < drag.size(); ++k) events[drag[k]].pos.x += 40;
                return;
            }
        }
        throw std::runtime_error("the replay has no drag to change");
    });
}

}  // namespace server_testing
