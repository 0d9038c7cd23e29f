/*
 * Notices the moment a result panel opens and puts the recording so far on disk. Update compares
 * the open panel with what the previous Update saw; on a change Save adds the level to a copy of
 * the header, builds the trailer and hands the composed bytes to WriteReplayFiles.
 */
#include "app/LastReplayKeeper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/replay/ReplayFile.h"
#include "session/GamePlayManager.h"
#include "shell/GameManager.h"

namespace app {

namespace {

bool Shown(const engine::Handle<engine::GameObject>& panel) {
    const engine::GameObject* p = panel.get();
    return p && p->activeInHierarchy();
}

}  // namespace

const char* OpenResultPanel(const engine::World& w) {
    const game::GamePlayManager* s = game::GamePlayManager::In(w);
    // With both panels open, "complete" wins.
    if (s && Shown(s->panelComplete)) return "complete";
    if (s && Shown(s->panelGameOver)) return "gameover";
    return nullptr;
}

nlohmann::json WindowReplayTrailer(const engine::ReplayRecorder& recorder, const char* result,
                                   const engine::World& w) {
    return {{"frames", recorder.frames()}, {"result", result}, {"gameSeconds", w.time()}};
}

void WriteReplayFiles(const std::vector<std::filesystem::path>& files, const std::vector<uint8_t>& bytes,
                      uint64_t frames) {
    for (const auto& file : files) {
        // Caught per file, so one path that cannot be written does not keep the rest from being
        // tried.
        try {
            engine::ReplayFile::Write(file, bytes);
            engine::LogInfo("replay: {} ({} frames, {} bytes)", file.string(), frames, bytes.size());
        } catch (const engine::ReplayError& e) {
            engine::LogWarn("{}", e.what());
        }
    }
}

void LastReplayKeeper::Update() {
    const game::GameManager* gm = game::GameManager::Existing(world());
    const char* result = OpenResultPanel(world());
    const bool finished = result && gm && !gm->isEndless;
    // Saves on the change only: a panel open for 200 Updates gives one save, and closing it arms
    // the next.
    if (finished && !finished_) Save(result);
    finished_ = finished;
}

void LastReplayKeeper::Save(const char* result) const {
    nlohmann::json header = header_;
    if (const game::GameManager* gm = game::GameManager::Existing(world())) header["lastLevel"] = gm->level;
    WriteReplayFiles(files_, recorder_.Compose(header, WindowReplayTrailer(recorder_, result, world())),
                     recorder_.frames());
}

}  // namespace app
