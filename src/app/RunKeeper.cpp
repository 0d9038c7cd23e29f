#include "app/RunKeeper.h"

#include "app/LastReplayKeeper.h"
#include "app/ReplaySetup.h"
#include "engine/core/GameObject.h"
#include "session/GamePlayManager.h"
#include "shell/Session.h"

namespace app {
RunKeeper::RunKeeper(nlohmann::json header, RunStart start, std::vector<std::filesystem::path> files,
                     std::shared_ptr<OnlineScores> online)
    : recorder_(GameReplayCheck),
      header_(std::move(header)),
      start_(start),
      files_(std::move(files)),
      online_(std::move(online)) {}

void RunKeeper::Update() {
    const char* result = OpenResultPanel(world());
    if (result && !finished_) {
        Finish(result);
        ended_ = true;
    }
    finished_ = result != nullptr;
    // A run left for the menus (the pause panel's home button) without a result is claimed as
    // "home", one frame after it left, once the change of scene has settled.
    const bool playing = game::Session::Of(world()).scene == game::Scene::GAMEPLAY;
    if (playing) {
        started_ = true;
        leftFrames_ = 0;
    } else if (started_ && !ended_ && ++leftFrames_ == 2) {
        Finish("home");
        ended_ = true;
    }
}

std::vector<uint8_t> RunKeeper::Compose(const char* result) const {
    return recorder_.Compose(header_, WindowReplayTrailer(recorder_, result, world()));
}

void RunKeeper::Finish(const char* result) {
    const std::vector<uint8_t> bytes = Compose(result);
    WriteReplayFiles(files_, bytes, recorder_.frames());
    if (!online_ || !online_->On(world())) return;
    const game::GamePlayManager* s = game::GamePlayManager::In(world());
    online_->Send(RunClaim(start_.endless, start_.level, result, s ? s->score : 0), bytes);
}

}  // namespace app
