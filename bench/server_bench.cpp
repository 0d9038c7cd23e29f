// The leaderboard server's verification speed: records 200 bot runs (classic levels and
// 2-minute endless runs), then submits them all at once to a local eggstorm-server (SQLite in a
// temporary folder, in this process) and times until every one is verified. With --postgres (on
// the database of EGGSTORM_PG_URL, e.g. under scripts/with-postgres.sh) the server queues them,
// and they are verified by one worker, then submitted again and verified by WORKERS workers,
// each with its own connection, as `--verify-only` processes would. The last line:
//   server: <runs/s> runs verified per second on <n> workers, <x> x real time per worker
// Targets: each worker verifies at 500 x real time or more; two workers on PostgreSQL verify
// 1.8 x what one does or more.
//   server_bench [WORKERS (2)] [RUNS (200)] [--postgres]

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "server/LeaderboardServer.h"
#include "server/PostgresRunStore.h"
#include "server/ServerClient.h"
#include "server/ServerTestRuns.h"
#include "server/SqliteRunStore.h"

namespace {

// Queued runs verified by `workers` threads, each with its own connection; the seconds taken.
double VerifyQueue(const std::string& url, int workers, const server::RunVerifier& verifier,
                   std::atomic<int>& done) {
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i)
        threads.emplace_back([&, i] {
            server::PostgresRunStore store(url);
            while (store.VerifyNext(verifier, "bench-" + std::to_string(i))) ++done;
        });
    for (std::thread& t : threads) t.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int workers = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const bool postgres = argc > 3 && std::string(argv[3]) == "--postgres";
    const char* url = std::getenv("EGGSTORM_PG_URL");
    if (postgres && !url) {
        std::fprintf(stderr, "server_bench: --postgres needs EGGSTORM_PG_URL (scripts/with-postgres.sh)\n");
        return 2;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);

    // Every fifth run endless (two minutes of game), the others classic levels 1 to 12.
    const auto sounds = std::make_shared<game::SoundBank>(game::BuildSoundBank());
    std::vector<server_testing::RecordedRun> runs;
    double gameSeconds = 0;
    for (int i = 0; i < count; ++i) {
        const auto seed = static_cast<uint32_t>(1000 + i);
        runs.push_back(server_testing::Record(i % 5 == 4 ? server_testing::BotRun(seed, 1, true, 120)
                                                         : server_testing::BotRun(seed, 1 + i % 12),
                                              std::make_shared<engine::MemoryKeyValueStore>(), sounds));
        gameSeconds += runs.back().report.gameSeconds;
    }
    std::printf("recorded %d runs, %.0f s of game\n", count, gameSeconds);

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("eggstorm-server-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    int verified = 0;
    double wall = 0;
    {
        std::unique_ptr<server::RunStore> store;
        if (postgres)
            store = std::make_unique<server::PostgresRunStore>(url);
        else
            store = std::make_unique<server::SqliteRunStore>(dir / "scores.db");
        server::ServerConfig config;
        config.port = 0;
        config.workers = workers;
        config.addressPerMinute = 0;
        config.playerPerMinute = 0;
        server::LeaderboardServer http(*store, config);
        const int port = http.Bind();
        if (port < 0) {
            std::fprintf(stderr, "server_bench: cannot listen\n");
            return 1;
        }
        std::thread serving([&] { http.Serve(); });
        server_testing::ServerClient setup("127.0.0.1", port);
        const server_testing::Player player = setup.NewPlayer("Bench");

        // All runs sent at once by twice as many senders as workers; on SQLite the answer comes
        // once a run is verified, so a run always waits for each worker.
        std::atomic<int> accepted{0};
        auto sendAll = [&] {
            std::atomic<int> next{0};
            std::vector<std::thread> senders;
            for (int s = 0; s < workers * 2; ++s)
                senders.emplace_back([&] {
                    server_testing::ServerClient client("127.0.0.1", port);
                    for (int i = next++; i < count; i = next++) {
                        const auto& r = runs[static_cast<size_t>(i)];
                        const int status = client.Submit(player, r.claim, r.replay).status;
                        if (status == 201 || status == 202) ++accepted;
                    }
                });
            for (std::thread& t : senders) t.join();
        };
        if (!postgres) {
            const auto t0 = std::chrono::steady_clock::now();
            sendAll();
            wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            verified = accepted;
        } else {
            const server::RunVerifier verifier;
            std::atomic<int> done{0};
            sendAll();
            const double one = VerifyQueue(url, 1, verifier, done);
            std::printf("postgres: 1 worker verified %d runs in %.2f s\n", done.load(), one);
            done = 0;
            sendAll();
            wall = VerifyQueue(url, workers, verifier, done);
            verified = done;
            std::printf("postgres: %d workers verified %d runs in %.2f s, %.2f x what one does\n", workers,
                        verified, wall, one / wall);
        }
        http.Stop();
        serving.join();
    }
    std::filesystem::remove_all(dir);
    if (verified != count) std::printf("only %d of %d runs were verified\n", verified, count);
    std::printf("server: %.1f runs verified per second on %d workers, %.0f x real time per worker\n",
                verified / wall, workers, gameSeconds / wall / workers);
    return verified == count ? 0 : 1;
}
