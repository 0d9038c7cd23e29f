#pragma once
// Sends finished runs to the score server on a thread of its own, so that no
// frame ever waits for the network. A run is queued as the body of
// POST /runs, kept in a file of the outbox folder until the server has given
// its verdict (so that a run is not lost when the game closes offline), and
// sent in order; when the server does not answer, the run waits and is sent
// again later. The player's id and secret come from POST /players once and
// are kept in a file beside the save that only the player may read.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace app {

// What the game claims about a run, as POST /runs takes it.
nlohmann::json RunClaim(bool endless, int32_t level, const std::string& result, int32_t score);

class RunSender final {
  public:
    struct Setup {
        // "http://host:port" (or "host:port").
        std::string address;
        // Where the player file (online-player.json) and the outbox folder are kept.
        std::filesystem::path folder;
        // The name asked for when the player is registered.
        std::string playerName = "Pilot";
        // The wait before an unanswered run is sent again (doubled at each failure, at most 16 times).
        std::chrono::milliseconds retryDelay{5000};
        // How long a request may take before the server counts as unreachable.
        std::chrono::seconds timeout{10};
        // The first wait before a run the server queued (202) is asked about again; doubled while
        // it is still pending, up to 32 times as long.
        std::chrono::milliseconds pollDelay{2000};
    };

    // Starts the worker; runs left in the outbox by an earlier session are queued first.
    explicit RunSender(Setup setup);
    // Stops the worker (a request under way finishes or times out first); queued runs stay in
    // the outbox.
    ~RunSender();
    RunSender(const RunSender&) = delete;
    RunSender& operator=(const RunSender&) = delete;

    // Queues a run (its claim and replay file); returns its ticket for Status.
    uint64_t Send(const nlohmann::json& claim, const std::vector<uint8_t>& replay);
    // "QUEUED", "SENT" (the server will verify it later), "VERIFIED", "REFUSED: <reason>" or
    // "OFFLINE" (no answer; it will be sent again); empty for an unknown ticket.
    std::string Status(uint64_t ticket) const;
    // Counts every change of any run's status.
    uint64_t changes() const;
    // Sends waiting runs now instead of at their next retry.
    void RetryNow();
    // While paused (the player switched online scores off) runs wait in the outbox unsent.
    void SetPaused(bool paused);
    // Runs still in the outbox.
    size_t waiting() const;
    // The player's id, once registered; empty before.
    std::string playerId() const;

    // A GET of `path` on the worker, before any run waiting to be sent; its answer, once there,
    // is taken once by TakeFetched (status 0: no answer).
    struct Fetched {
        int status = 0;
        std::string body;
    };
    uint64_t Fetch(std::string path);
    std::optional<Fetched> TakeFetched(uint64_t ticket);

  private:
    struct Run {
        uint64_t ticket;
        std::filesystem::path file;
    };
    // A run the server queued for its workers, asked about at `due` until it has a verdict.
    struct Poll {
        uint64_t ticket;
        std::string id;
        std::chrono::steady_clock::time_point due;
        std::chrono::milliseconds wait;
    };
    void Work();
    // One attempt at the front run: a verdict, no answer, or an answer that says "later" (busy).
    enum class Outcome { Done, Unanswered, Later };
    Outcome Attempt(const Run& run);
    // Asks GET /runs/<id>/status once; true when the run has its verdict.
    bool AskStatus(const Poll& poll);
    // The poll that is due soonest (polls_ not empty; under mutex_).
    std::deque<Poll>::iterator NextPoll();
    bool EnsurePlayer();
    Fetched Get(const std::string& path);
    void SetStatus(uint64_t ticket, std::string status);

    Setup setup_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Run> queue_;
    std::deque<Poll> polls_;
    std::deque<std::pair<uint64_t, std::string>> fetches_;
    std::unordered_map<uint64_t, Fetched> fetched_;
    std::unordered_map<uint64_t, std::string> status_;
    std::string playerId_, playerSecret_;
    uint64_t nextTicket_ = 1;
    uint64_t changes_ = 0;
    bool stop_ = false;
    bool retryNow_ = false;
    bool paused_ = false;
    std::thread worker_;
};

}  // namespace app
