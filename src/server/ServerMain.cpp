// eggstorm-server: the leaderboard that takes a score only after playing the run again itself.
//   eggstorm-server --db scores.db [--port 8090] [--bind 127.0.0.1]
//   eggstorm-server --postgres URL [--port ...]     (runs queued for the workers)
//   eggstorm-server --postgres URL --verify-only    (a worker: verifies queued runs)

#include <pthread.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/ReplaySetup.h"
#include "engine/core/Log.h"
#include "server/LeaderboardServer.h"
#include "server/PostgresRunStore.h"
#include "server/RunVerifier.h"
#include "server/SqliteRunStore.h"

namespace {

// Set when SIGINT or SIGTERM arrives; waits end early then.
struct StopFlag {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;

    void Stop() {
        // The flag changes under the mutex, so a waiter that has just found it false cannot fall
        // asleep and miss the notification.
        const std::lock_guard lock(mutex);
        stopping = true;
        changed.notify_all();
    }
    // Waits up to `d`; true once stopping.
    bool WaitFor(std::chrono::milliseconds d) {
        std::unique_lock lock(mutex);
        // The predicate form returns the flag's value when the wait ends, so spurious wake-ups do
        // not count, and a wait of 0 ms is a plain poll. Nothing clears the flag, so a true answer
        // stays true.
        return changed.wait_for(lock, d, [this] { return stopping; });
    }
};

std::string WorkerName(int index) {
    // The initialiser fills the rest of the array with zeros, and the call below may write all but
    // the last byte, so a truncated name still ends in a NUL. Worker 0 of process 4711 on "box" is
    // named "box:4711:0".
    char host[256] = "host";
    gethostname(host, sizeof host - 1);
    return std::string(host) + ":" + std::to_string(getpid()) + ":" + std::to_string(index);
}

// `workers` threads, each with its own connection, verify queued runs until stopped; an idle one
// looks again every 100 ms, a failing one reconnects after a second.
int VerifyQueued(const std::string& url, int workers, StopFlag& stop) {
    const server::RunVerifier verifier;
    std::atomic<int> verified{0};
    std::vector<std::thread> threads;
    // The lambda copies `i`, which changes with the loop, and takes the rest by reference. Those
    // locals outlive the threads because they are joined before the function returns.
    for (int i = 0; i < workers; ++i)
        threads.emplace_back([&, i] {
            const std::string name = WorkerName(i);
            std::unique_ptr<server::PostgresRunStore> store;
            while (!stop.WaitFor(std::chrono::milliseconds(0))) {
                try {
                    // Connecting inside the try sends a refused connection down the same log, wait
                    // and retry path as a failed query.
                    if (!store) store = std::make_unique<server::PostgresRunStore>(url);
                    if (store->VerifyNext(verifier, name)) {
                        ++verified;
                        // After a verified run the worker looks again at once, so a backlog is
                        // worked off without pauses.
                        continue;
                    }
                    stop.WaitFor(std::chrono::milliseconds(100));
                } catch (const std::exception& e) {
                    engine::LogError("worker {}: {}", name, e.what());
                    // Dropping the store makes the next pass open a new connection instead of
                    // using the one that failed.
                    store.reset();
                    stop.WaitFor(std::chrono::seconds(1));
                }
            }
        });
    for (std::thread& t : threads) t.join();
    std::printf("eggstorm-server: %d runs verified\n", verified.load());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{
        "Eggstorm's leaderboard server: verifies each submitted run by replaying it headless, "
        "then lists it on the boards.",
        "eggstorm-server"};
    std::string db, postgres;
    bool verifyOnly = false;
    server::ServerConfig config;
    auto* dbOption =
        cli.add_option("--db", db, "The SQLite file that keeps players and runs (created when absent)");
    auto* pgOption = cli.add_option("--postgres", postgres,
                                    "Keep players and runs in PostgreSQL (a libpq URL); runs then wait for "
                                    "--verify-only workers");
    dbOption->excludes(pgOption);
    // --verify-only without --postgres is a parse error, and an empty URL is turned away below, so
    // VerifyQueued is given a URL that is not empty.
    cli.add_flag("--verify-only", verifyOnly, "Serve no HTTP: verify the runs waiting in PostgreSQL")
        ->needs(pgOption);
    cli.add_option("--port", config.port, "The port to listen on (0: any free one, printed)")
        ->capture_default_str();
    cli.add_option("--bind", config.bind, "The address to listen on")->capture_default_str();
    // The range matters to VerifyQueued too: with 0 workers it would start no thread and return at
    // once.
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
    // This macro returns from main on a bad option, --help or --version, so it has to come before
    // the stopper thread exists.
    CLI11_PARSE(cli, argc, argv);
    if (db.empty() && postgres.empty()) {
        std::fprintf(stderr, "eggstorm-server: give --db FILE (SQLite) or --postgres URL\n");
        return 2;
    }

    // SIGINT and SIGTERM are taken by a thread of their own, which stops the server.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit this mask, so it is set before the first one starts. In a thread that left
    // them unblocked, either signal could end the process by its default action instead of waiting
    // for sigwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    StopFlag stop;
    // Does nothing until the HTTP server is bound; a signal before that only sets the flag.
    std::function<void()> onStop = [] {};
    std::mutex onStopMutex;
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        // The flag is set before the callback runs, and main installs the callback before it reads
        // the flag. A signal in between is therefore noticed by one side or the other.
        stop.Stop();
        const std::lock_guard lock(onStopMutex);
        onStop();
    });
    // Ended without a signal: wake the stopper.
    auto endStopper = [&] {
        // The signal is aimed at the stopper thread, where it stays pending until sigwait takes
        // it. The join must follow, because destroying a joinable std::thread terminates the
        // process.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    };

    int status = 0;
    try {
        if (verifyOnly) {
            std::printf("eggstorm-server %s: verifying queued runs with %d workers\n",
                        app::GameVersion().c_str(), config.workers);
            std::fflush(stdout);
            status = VerifyQueued(postgres, config.workers, stop);
        } else {
            // Declared before the server that uses it, so it is destroyed after it.
            std::unique_ptr<server::RunStore> store;
            if (!postgres.empty())
                store = std::make_unique<server::PostgresRunStore>(postgres);
            else
                store = std::make_unique<server::SqliteRunStore>(db);
            server::LeaderboardServer http(*store, config);
            const int port = http.Bind();
            // A negative port means that binding failed. Otherwise it is the port to print, since
            // config.port may be 0.
            if (port < 0) {
                std::fprintf(stderr, "eggstorm-server: cannot listen on %s:%d\n", config.bind.c_str(),
                             config.port);
                status = 1;
            } else {
                std::printf(
                    "eggstorm-server %s: listening on http://%s:%d (%s)\n", app::GameVersion().c_str(),
                    config.bind.c_str(), port,
                    postgres.empty() ? ("database " + db).c_str() : "PostgreSQL, runs queued for workers");
                // Serving blocks, and a piped stdout is buffered, so without the flush a reader
                // might not see the port until the process ends.
                std::fflush(stdout);
                // A stop that comes before the server listens is tried again until it takes.
                std::atomic<bool> served{false};
                {
                    const std::lock_guard lock(onStopMutex);
                    onStop = [&http, &served] {
                        // The stopper holds onStopMutex for as long as this loop runs; only
                        // `served` ends it.
                        while (!served) {
                            http.Stop();
                            std::this_thread::sleep_for(std::chrono::milliseconds(50));
                        }
                    };
                }
                if (!stop.WaitFor(std::chrono::milliseconds(0))) http.Serve();
                // Must come before the lock below. The stopper may be looping with that mutex
                // held, and in the other order each thread would wait for the other.
                served = true;
                const std::lock_guard lock(onStopMutex);
                // The old callback refers to `http` and `served`, which are about to go out of
                // scope, and the signal sent by endStopper runs onStop once more.
                onStop = [] {};
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "eggstorm-server: %s\n", e.what());
        status = 1;
    }
    endStopper();
    return status;
}
