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

void LastReplayKeeper::Update() {
    const game::GamePlayManager* s = game::GamePlayManager::In(world());
    const game::GameManager* gm = game::GameManager::Existing(world());
    const bool complete = s && Shown(s->panelComplete);
    const bool over = s && Shown(s->panelGameOver);
    const bool finished = (complete || over) && gm && !gm->isEndless;
    if (finished && !finished_) Save(complete ? "complete" : "gameover");
    finished_ = finished;
}

void LastReplayKeeper::Save(const char* result) const {
    nlohmann::json header = header_;
    if (const game::GameManager* gm = game::GameManager::Existing(world())) header["lastLevel"] = gm->level;
    const nlohmann::json trailer = {
        {"frames", recorder_.frames()}, {"result", result}, {"gameSeconds", world().time()}};
    const std::vector<uint8_t> bytes = recorder_.Compose(header, trailer);
    for (const auto& file : files_) {
        try {
            engine::ReplayFile::Write(file, bytes);
            engine::LogInfo("replay: {} ({} frames, {} bytes)", file.string(), recorder_.frames(),
                            bytes.size());
        } catch (const engine::ReplayError& e) {
            engine::LogWarn("{}", e.what());
        }
    }
}

}  // namespace app
