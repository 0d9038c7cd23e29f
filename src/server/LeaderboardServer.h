#pragma once
// The HTTP face of the leaderboard: players, run submissions (verified by
// replaying them, see RunVerifier), boards and replays, as README documents.
// Answers are JSON; a refusal is {"status": "refused", "reason": "..."} with a
// 4xx status. Requests are served on a pool of threads; at most `workers`
// verifications run at once.

#include <memory>
#include <semaphore>
#include <string>

#include "server/RateLimiter.h"
#include "server/RunStore.h"
#include "server/RunVerifier.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace server {

struct ServerConfig {
    std::string bind = "127.0.0.1";
    int port = 8090;  // 0: any free port
    // Requests per minute that change something (POST, PUT), per client address and per player.
    int addressPerMinute = 60;
    int playerPerMinute = 20;
    // Verifications at once.
    int workers = 4;
};

class LeaderboardServer final {
  public:
    LeaderboardServer(RunStore& store, ServerConfig config);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    // Binds the address; returns the port (the one chosen when the config's is 0), or -1 when
    // the address cannot be bound.
    int Bind();
    // Serves until Stop (from another thread or a signal handler's thread).
    void Serve();
    void Stop();

  private:
    void Route();
    void CreatePlayer(const httplib::Request& req, httplib::Response& res);
    void RenamePlayer(const httplib::Request& req, httplib::Response& res);
    void SubmitRun(const httplib::Request& req, httplib::Response& res);
    void RunStatus(const httplib::Request& req, httplib::Response& res);
    void DownloadRun(const httplib::Request& req, httplib::Response& res);
    void Board(const std::string& board, const httplib::Request& req, httplib::Response& res);
    // The player the request's X-Player and X-Secret name, or nothing (with the refusal set).
    std::optional<PlayerRecord> Authenticate(const httplib::Request& req, httplib::Response& res);

    RunStore& store_;
    ServerConfig config_;
    std::unique_ptr<httplib::Server> http_;
    RateLimiter perAddress_;
    RateLimiter perPlayer_;
    RunVerifier verifier_;
    std::counting_semaphore<1024> verifiers_;
};

}  // namespace server
