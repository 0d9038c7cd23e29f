#pragma once
// Keeps the replay of a window session: whenever a classic run finishes (its
// level-complete or game-over panel opens) the recording so far is written to
// each of the files, so that the last finished run can be sent with a bug
// report. The recording starts at boot, menus included; a replay of it plays
// the whole session up to that run's end.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/replay/ReplayRecorder.h"

namespace app {

// The result panel open in `w`'s game: "complete", "gameover", or nullptr when neither is.
const char* OpenResultPanel(const engine::World& w);
// The trailer of a window recording that ended with `result` ("complete", "closed"...).
nlohmann::json WindowReplayTrailer(const engine::ReplayRecorder& recorder, const char* result,
                                   const engine::World& w);
// Writes a replay file's bytes to each of the files (frames for the log); failures are logged.
void WriteReplayFiles(const std::vector<std::filesystem::path>& files, const std::vector<uint8_t>& bytes,
                      uint64_t frames);

class LastReplayKeeper final : public engine::Component {
  public:
    // `recorder` and `header` are not owned and must outlive the keeper.
    LastReplayKeeper(const engine::ReplayRecorder& recorder, const nlohmann::json& header,
                     std::vector<std::filesystem::path> files)
        : recorder_(recorder), header_(header), files_(std::move(files)) {}

    void Update() override;
    // Writes the recording so far (also used when the window closes). Failures are logged.
    void Save(const char* result) const;

  private:
    const engine::ReplayRecorder& recorder_;
    const nlohmann::json& header_;
    std::vector<std::filesystem::path> files_;
    bool finished_ = false;
};

}  // namespace app
