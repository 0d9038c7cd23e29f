// eggstorm-server: the leaderboard that takes a score only after playing the run again itself.
//   eggstorm-server --db scores.db [--port 8090] [--bind 127.0.0.1]

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <exception>
#include <thread>

#include <pthread.h>

#include "app/ReplaySetup.h"
#include "engine/core/Log.h"
#include "server/LeaderboardServer.h"
#include "server/SqliteRunStore.h"

int main(int argc, char** argv) {
    CLI::App cli{
        "Eggstorm's leaderboard server: verifies each submitted run by replaying it headless, "
        "then lists it on the boards.",
        "eggstorm-server"};
    std::string db;
    server::ServerConfig config;
    cli.add_option("--db", db, "The SQLite file that keeps players and runs (created when absent)")
        ->required();
    cli.add_option("--port", config.port, "The port to listen on (0: any free one, printed)")
        ->capture_default_str();
    cli.add_option("--bind", config.bind, "The address to listen on")->capture_default_str();
    cli.add_option("--workers", config.workers, "Runs verified at once")
        ->capture_default_str()
        ->check(CLI::Range(1, 1024));
    cli.add_option("--rate-address", config.addressPerMinute,
                   "Requests that change something, per client address and minute (0: no limit)")
        ->capture_default_str();
    cli.add_option("--rate-player", config.playerPerMinute,
                   "Runs submitted per player and minute (0: no limit)")
        ->capture_default_str();
    cli.set_version_flag("--version", "eggstorm-server " + app::GameVersion());
    CLI11_PARSE(cli, argc, argv);

    // SIGINT and SIGTERM are taken by a thread of their own, which stops the server.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        server::SqliteRunStore store(db);
        server::LeaderboardServer http(store, config);
        const int port = http.Bind();
        if (port < 0) {
            std::fprintf(stderr, "eggstorm-server: cannot listen on %s:%d\n", config.bind.c_str(),
                         config.port);
            return 1;
        }
        std::printf("eggstorm-server %s: listening on http://%s:%d (database %s)\n",
                    app::GameVersion().c_str(), config.bind.c_str(), port, db.c_str());
        std::fflush(stdout);
        std::thread stopper([&] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            http.Stop();
        });
        http.Serve();
        // Served to its end without a signal (the listener failed): wake the stopper.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "eggstorm-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
