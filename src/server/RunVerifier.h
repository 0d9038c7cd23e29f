#pragma once
// The server's check of a submitted run: it never trusts the claim, it plays
// the replay again headless with its own code and content and compares. A run
// passes when its replay is whole, was made by this version of the game with
// this content, started as a fair run does (no developer mode, no
// invincibility, from wave 1, ads "ok", saved values the game can hold),
// plays to its end without going off its recording, and the server's own
// report is what the client claimed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessRun.h"
#include "server/Submission.h"

namespace game {
struct GameConfig;
struct SoundBank;
}  // namespace game

namespace server {

// The longest run a replay may hold, in frames of 1/60 s (two hours); a longer one is refused
// unplayed.
inline constexpr uint64_t kMaxReplayFrames = 60ull * 60 * 60 * 2;

struct Verdict {
    bool verified = false;
    // Which check failed: "replay" (unreadable), "version" (another game version or content),
    // "options", "saved", "divergence" or "claim"; empty when verified.
    std::string check;
    // What failed, in a sentence.
    std::string reason;
    // The server's report of the run (when it was played).
    app::RunReport report;
    // "level/<n>" or "endless".
    std::string board;
    // The upgrades and bonuses the run started with.
    nlohmann::json upgrades = nlohmann::json::object();
};

class RunVerifier final {
  public:
    // Renders the game's sounds once: every run's world shares them (they are immutable once
    // rendered), which halves the cost of a verification. Reads the tuning (the upgrade tracks
    // that bound the saved values) once too.
    RunVerifier();
    ~RunVerifier();
    RunVerifier(const RunVerifier&) = delete;
    RunVerifier& operator=(const RunVerifier&) = delete;

    // Plays and judges one submission. Safe to call on several threads at once (each plays in a
    // world of its own); never throws for anything in the submission.
    Verdict Verify(const Submission& s) const;

  private:
    std::shared_ptr<game::SoundBank> sounds_;
    std::shared_ptr<const game::GameConfig> config_;
    // Levels of the campaign: a classic run starts on one of them.
    int32_t campaignLevels_ = 0;
};

}  // namespace server
