#pragma once
// Records a run for a replay: set as the InputTape of the world's Input, it
// keeps every frame's frame time and input events (ReplayEncoder) and, every
// `checkEvery` frames, a check value of the world's state, so that a player
// can tell where a replay went off its recording.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/input/Input.h"
#include "engine/replay/ReplayCodec.h"

namespace engine {

class World;

// Something of the state a run has reached that two runs agree on while they go the same way:
// the random numbers drawn and the game time.
uint32_t ReplayCheck(const World& w);

class ReplayRecorder final : public InputTape {
  public:
    using CheckFn = std::function<uint32_t(const World&)>;
    static constexpr int kCheckEvery = 60;

    explicit ReplayRecorder(CheckFn check = ReplayCheck, int checkEvery = kCheckEvery);
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void OnFrameInput(World& w, std::vector<InputEvent>& events) override;

    // The replay file of what is recorded so far (recording can go on).
    std::vector<uint8_t> Compose(const nlohmann::json& header, const nlohmann::json& trailer) const;
    // Compose and ReplayFile::Write (throws ReplayError).
    void Save(const std::filesystem::path& file, const nlohmann::json& header,
              const nlohmann::json& trailer) const;

    uint64_t frames() const { return encoder_.frames(); }
    size_t bytes() const { return encoder_.size(); }

  private:
    CheckFn check_;
    int checkEvery_;
    ReplayEncoder encoder_;
};

}  // namespace engine
