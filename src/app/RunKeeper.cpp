#include "app/RunKeeper.h"

#include "app/ReplaySetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/replay/ReplayFile.h"
#include "session/GamePlayManager.h"

namespace app {
namespace {

bool Shown(const engine::Handle<engine::GameObject>& panel) {
    const engine::GameObject* p = panel.get();
    return p && p->activeInHierarchy();
}

}  // namespace

RunKeeper::RunKeeper(nlohmann::json header, RunStart start, std::vector<std::filesystem::path> files,
                     std::shared_ptr<OnlineScores> online)
    : recorder_(GameReplayCheck),
      header_(std::move(header)),
      start_(start),
      files_(std::move(files)),
      online_(std::move(online)) {}

void RunKeeper::Update() {
    const game::GamePlayManager* s = game::GamePlayManager::In(world());
    const bool complete = s && Shown(s->panelComplete);
    const bool over = s && Shown(s->panelGameOver);
    if ((complete || over) && !finished_) Finish(complete ? "complete" : "gameover");
    finished_ = complete || over;
}

std::vector<uint8_t> RunKeeper::Compose(const char* result) const {
    const nlohmann::json trailer = {
        {"frames", recorder_.frames()}, {"result", result}, {"gameSeconds", world().time()}};
    return recorder_.Compose(header_, trailer);
}

void RunKeeper::Finish(const char* result) {
    const std::vector<uint8_t> bytes = Compose(result);
    for (const auto& file : files_) {
        try {
            engine::ReplayFile::Write(file, bytes);
            engine::LogInfo("replay: {} ({} frames, {} bytes)", file.string(), recorder_.frames(),
                            bytes.size());
        } catch (const engine::ReplayError& e) {
            engine::LogWarn("{}", e.what());
        }
    }
    if (!online_ || !online_->On(world())) return;
    const game::GamePlayManager* s = game::GamePlayManager::In(world());
    online_->Send(RunClaim(start_.endless, start_.level, result, s ? s->score : 0), bytes);
}

}  // namespace app
