#pragma once
// The online scores as the program provides them to the game (game::OnlineRuns):
// the switch in the settings file, the server's address (--server or the
// settings file's "server"), the runs that the window starts in worlds of
// their own (RunKeeper) and their sending (RunSender).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RunSender.h"
#include "engine/storage/SettingsFile.h"
#include "shell/OnlineRuns.h"

namespace app {

// A run to start: a classic level or the endless mode.
struct RunStart {
    int32_t level = 1;
    bool endless = false;
};

class OnlineScores final : public game::OnlineRuns {
  public:
    explicit OnlineScores(RunSender::Setup setup) : setup_(std::move(setup)) {}
    ~OnlineScores() override;

    bool HasServer() const override { return !setup_.address.empty(); }
    bool On(engine::World& w) const override;
    void SetOn(engine::World& w, bool on) override;
    bool TakeRunStart(engine::World& w) override;
    std::string LastStatus() const override;
    uint64_t StatusChanges() const override;
    void RequestBoard(const std::string& board, bool around) override;
    const game::OnlineBoard& Board() override;
    uint64_t BoardChanges() const override { return boardChanges_; }
    bool HasPlayer() const override;
    bool Watch(const std::string& run) override;

    // The replay file of the run Watch asked for, once downloaded (taken once).
    std::optional<std::vector<uint8_t>> TakeWatched();

    // The program can start runs in worlds of their own (a window session that records); without
    // it TakeRunStart declines and runs start in place.
    bool startsRuns = false;
    // The run TakeRunStart took, once.
    std::optional<RunStart> TakeStart();
    // The next run start of `w` (a run's own world, whose direct start opens the run) plays in place.
    void StartInPlace(const engine::World& w) { inPlace_ = &w; }
    // Queues a finished run (claim and replay file) and shows its status from now on.
    void Send(const nlohmann::json& claim, const std::vector<uint8_t>& replay);
    // Starts the sender when the switch is on, so that runs an earlier session left are sent.
    void Resume(engine::World& w);
    // The sender once started; nullptr before.
    RunSender* sender() const { return sender_.get(); }

  private:
    RunSender& Sender();

    RunSender::Setup setup_;
    std::unique_ptr<RunSender> sender_;
    std::optional<RunStart> start_;
    const engine::World* inPlace_ = nullptr;
    uint64_t ticket_ = 0;
    game::OnlineBoard board_;
    uint64_t boardTicket_ = 0, boardChanges_ = 0, watchTicket_ = 0;
};

// The settings file's "server" unless `o` names one.
std::string ServerAddress(const Options& o, const engine::SettingsFile& settings);

}  // namespace app
