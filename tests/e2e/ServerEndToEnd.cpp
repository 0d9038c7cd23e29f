// The end-to-end test of eggstorm-server (scripts/server-e2e.sh starts the
// server and runs this against it): bot runs of levels 1 and 5 and an endless
// run are verified and listed in score order; a raised score, a changed input,
// other content, a cut replay and an oversized body are each refused with
// their reason; the top run's replay downloads and plays back to the same
// report.
//   server_e2e PORT [--queued]
// With --queued (a server on PostgreSQL with --verify-only workers) a run is
// first accepted as pending and its verdict read from GET /runs/<id>/status;
// every run must be verified exactly once.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "app/HeadlessRun.h"
#include "app/ReplaySetup.h"
#include "engine/core/World.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"
#include "server/ServerClient.h"
#include "server/ServerTestRuns.h"

namespace {

using server_testing::Answer;

// Plays several players against a running server over HTTP and counts what does not answer as
// expected. Run goes through one long sequence in which later steps rest on earlier ones: honest
// runs fill the boards, the boards are read, bad submissions must leave them unchanged, and the
// top run is fetched and replayed. A failed check is counted here and the sequence goes on, while
// an exception ends it in main. The boards must be empty at the start, since their rows are
// counted exactly.
int failures = 0;
// Set once by main before Run; it makes Submit wait for verdicts and Run check their counts.
bool queued = false;
// One entry for each verdict Submit waited for. A submission turned down at once, without a 202,
// adds none.
std::vector<int> verificationCounts;

// Prints a line for each check and never stops the run. With an answer given, a failure also shows
// its status and the first 400 characters of its body.
void Expect(bool ok, const std::string& what, const Answer* a = nullptr) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) {
        ++failures;
        if (a) std::printf("     answered %d: %s\n", a->status, a->body.substr(0, 400).c_str());
    }
}

// A refusal with `status` whose check is `check` and whose reason holds `part`.
void ExpectRefused(const Answer& a, int status, const std::string& check, const std::string& part,
                   const std::string& what) {
    // is_object comes first because value() throws on JSON that is not an object, which would end
    // the whole run instead of failing one check.
    const bool ok = a.status == status && a.json.is_object() && a.json.value("status", "") == "refused" &&
                    a.json.value("check", "") == check &&
                    a.json.value("reason", "").find(part) != std::string::npos;
    Expect(ok, what + " refused (" + check + ")", &a);
    if (ok) std::printf("     reason: %s\n", a.json.value("reason", "").c_str());
}

// Replays `bytes` as `eggstorm --replay` does; the report's comparable keys.
nlohmann::json PlayBack(const std::vector<uint8_t>& bytes) {
    // Everything taken from the header, the options, the seed and the store, has to be read before
    // the file is moved into the player below.
    engine::ReplayFile file = engine::ReplayFile::Parse(bytes, "downloaded");
    app::CheckReplayHeader(file.header, "downloaded");
    app::Options base;
    base.headless = true;
    const app::Options o = app::OptionsFromReplay(file.header, base);
    const auto store = app::StoreFromReplay(file.header);
    engine::World w(o.seed);
    std::string refusal;
    if (!app::InstallServices(w, o, refusal, store)) throw std::runtime_error(refusal);
    engine::ReplayPlayer player(std::move(file), app::GameReplayCheck);
    const app::RunReport r = app::RunReplayHeadless(w, o, player);
    // A playback that strays from its recording throws, so a report is returned only for one that
    // matched.
    if (!app::ReplayDifference(player, r).empty()) throw std::runtime_error(app::ReplayDifference(player, r));
    return app::ComparableReport(app::ToJson(r));
}

// POST /runs; with a queueing server, waits for the verdict and answers as a verifying one
// does (201 verified, 422 refused).
Answer Submit(server_testing::ServerClient& client, const server_testing::Player& p,
              const std::string& body) {
    Answer a = client.Submit(p, body);
    // Immediate refusals, such as 413 for size or 403 for a wrong secret, pass through unchanged
    // in both modes.
    if (!queued || a.status != 202) return a;
    if (a.json.value("status", "") != "pending") return a;
    const std::string id = a.json["id"];
    // 1200 polls with 50 ms between them make 60 seconds, plus the time of the requests
    // themselves.
    for (int i = 0; i < 1200; ++i) {
        const Answer s = client.Get("/runs/" + id + "/status");
        const std::string status = s.json.value("status", "");
        if (status == "pending") {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        // A missing count is stored as 0, which fails the exactly-once check at the end.
        verificationCounts.push_back(s.json.value("verifications", 0));
        Answer out;
        // Translates the verdict into the status a directly verifying server gives, so the callers
        // need no case for the queue. The JSON is carried over whole because ExpectRefused reads
        // its check and reason.
        out.status = status == "verified" ? 201 : 422;
        out.json = s.json;
        if (status == "refused") out.json["status"] = "refused";
        out.body = s.body;
        return out;
    }
    throw std::runtime_error("run " + id + " still pending after a minute");
}
// Builds the body from a claim and a replay; the overload above takes a finished body, which the
// oversized submission needs.
Answer Submit(server_testing::ServerClient& client, const server_testing::Player& p,
              const server::Claim& claim, const std::vector<uint8_t>& replay) {
    return Submit(client, p, server::ComposeSubmission(claim, replay));
}

// Equal scores may stand side by side, but ranks must still count 1, 2, 3: scores 90, 90, 40 with
// ranks 1, 1, 3 fail at the second row. An empty board is false too, and the size test before
// rows[0] keeps that case from reading a row that is not there.
bool InScoreOrder(const nlohmann::json& rows) {
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i - 1]["score"].get<int>() < rows[i]["score"].get<int>() ||
            rows[i]["rank"].get<int>() != static_cast<int>(i) + 1)
            return false;
    return !rows.empty() && rows[0]["rank"] == 1;
}

int Run(int port) {
    using server_testing::BotRun;
    using server_testing::Record;
    server_testing::ServerClient client("127.0.0.1", port);

    const server_testing::Player alice = client.NewPlayer("Alice");
    const server_testing::Player bob = client.NewPlayer("Bob");
    const server_testing::Player carol = client.NewPlayer("Carol");

    // Honest runs.
    struct Sent {
        server_testing::RecordedRun run;
        // Points at one of the players declared above, which outlive this list.
        const server_testing::Player* by;
        // Stays empty unless the run was verified, so a run that failed cannot be taken for the
        // top run later.
        std::string id;
    };
    // Two runs on level 1, two on level 5 and one endless, by different players on each board. The
    // row counts below depend on this mix, and the first entry is the base of the altered
    // submissions.
    std::vector<Sent> sent = {{Record(BotRun(1, 1)), &alice, {}},
                              {Record(BotRun(2, 1)), &bob, {}},
                              {Record(BotRun(3, 5)), &alice, {}},
                              {Record(BotRun(4, 5)), &bob, {}},
                              {Record(BotRun(5, 1, true, 60)), &carol, {}}};
    for (Sent& s : sent) {
        const Answer a = Submit(client, *s.by, s.run.claim, s.run.replay);
        const bool ok = a.status == 201 && a.json.value("status", "") == "verified";
        Expect(ok,
               "a bot run of " +
                   (s.run.claim.mode == "endless" ? std::string("the endless mode")
                                                  : "level " + std::to_string(s.run.claim.level)) +
                   " (" + s.run.claim.result + ", score " + std::to_string(s.run.claim.score) +
                   ") is verified",
               &a);
        if (ok) s.id = a.json["id"];
        // Asked in both modes, so the status route must also know runs that were verified
        // directly.
        const Answer status = client.Get("/runs/" + s.id + "/status");
        Expect(status.status == 200 && status.json.value("status", "") == "verified",
               "its status reads verified", &status);
    }

    // The boards.
    for (const char* board : {"/boards/level/1", "/boards/level/5", "/boards/endless"}) {
        const Answer a = client.Get(board);
        Expect(a.status == 200 && InScoreOrder(a.json["rows"]),
               std::string(board) + " lists its runs in score order", &a);
    }
    const Answer level1 = client.Get("/boards/level/1");
    Expect(level1.json["rows"].size() == 2, "level 1's board has Alice's and Bob's runs", &level1);
    const Answer one = client.Get("/boards/level/1?limit=1");
    Expect(one.status == 200 && one.json["rows"].size() == 1, "?limit=1 gives one row", &one);
    // Looks Bob up by id but finds him by name in the rows, so this has to come before he is
    // renamed.
    const Answer around = client.Get("/boards/level/5?around=" + bob.id);
    bool bobThere = false;
    for (const auto& r : around.json["rows"]) bobThere = bobThere || r["name"] == "Bob";
    Expect(around.status == 200 && bobThere, "?around= lists Bob's neighbourhood with Bob in it", &around);
    const Answer endless = client.Get("/boards/endless");
    Expect(endless.json["rows"].size() == 1 && endless.json["rows"][0]["name"] == "Carol" &&
               endless.json["rows"][0]["upgrades"].contains("power"),
           "the endless board shows Carol's run and the upgrades it started with", &endless);

    // Cheats and bad submissions.
    const server_testing::RecordedRun& base = sent[0].run;
    server::Claim raised = base.claim;
    ++raised.score;
    ExpectRefused(Submit(client, alice, raised, base.replay), 422, "claim", "score",
                  "a claim one point higher");
    ExpectRefused(Submit(client, alice, base.claim, server_testing::WithOneInputChanged(base.replay)), 422,
                  "divergence", "diverges", "a replay with one frame's input changed");
    // Only the header's content entry is edited, and the refusal must name the version check
    // rather than a divergence in play.
    ExpectRefused(
        Submit(client, alice, base.claim,
               server_testing::Edited(
                   base.replay, [](engine::ReplayFile& f) { f.header["content"]["maps"] = "other maps"; })),
        422, "version", "other content", "a replay of other content");
    std::vector<uint8_t> cut = base.replay;
    // Keeps the first two thirds: 900 bytes would become 600.
    cut.resize(cut.size() * 2 / 3);
    ExpectRefused(Submit(client, alice, base.claim, cut), 422, "replay", "truncated", "a truncated replay");
    const std::string big =
        "{\"claim\": {\"mode\": \"classic\", \"level\": 1, \"result\": \"complete\", \"score\": 1}, "
        "\"replay\": \"" +
        std::string(3u << 20, 'A') + "\"}";
    ExpectRefused(Submit(client, alice, big), 413, "size", "2 MiB", "a 3 MiB body");
    // Alice's id paired with Bob's secret: both exist, but they do not belong together.
    ExpectRefused(Submit(client, {alice.id, bob.secret}, base.claim, base.replay), 403, "player", "secret",
                  "a run sent with another player's secret");
    const Answer board = client.Get("/boards/level/1");
    // Still the two honest rows, and the first does not carry the raised score.
    Expect(board.json["rows"].size() == 2 && board.json["rows"][0]["score"] != raised.score,
           "no refused run reached the board", &board);

    // Names.
    ExpectRefused(client.Rename(bob, "x"), 400, "name", "3 to 16", "a one-letter name");
    const Answer renamed = client.Rename(bob, "Robert");
    Expect(renamed.status == 200, "Bob renames himself Robert", &renamed);

    // The top run of level 1 downloads and plays back to the same report.
    const nlohmann::json top = client.Get("/boards/level/1").json["rows"][0];
    const Answer replay = client.Get("/runs/" + top["run"].get<std::string>());
    // Matched by run id, not by player name, so Bob's new name makes no difference.
    const Sent* original = nullptr;
    for (const Sent& s : sent)
        if (s.id == top["run"]) original = &s;
    Expect(replay.status == 200 && original &&
               std::vector<uint8_t>(replay.body.begin(), replay.body.end()) == original->run.replay,
           "the top run's replay downloads as it was sent", &replay);
    // The comparison needs the report recorded when the run was made, so without a match there is
    // nothing to play back against.
    if (original) {
        const nlohmann::json played = PlayBack({replay.body.begin(), replay.body.end()});
        Expect(played == app::ComparableReport(app::ToJson(original->run.report)),
               "the downloaded replay plays back to the same report (score " + played["score"].dump() + ")");
    }

    // The browser build may call the server.
    const auto cors = client.http().Options("/runs");
    Expect(cors && cors->status == 204 && cors->get_header_value("Access-Control-Allow-Origin") == "*",
           "CORS headers answer the browser's preflight");

    // Too many runs from one player in a minute (the server was started with --rate-player 20).
    int limited = 0;
    // 21 tries exceed the limit of 20 on their own, whether or not Carol's earlier run still
    // counts. It calls the client directly, so nothing is polled or counted, and it comes last
    // because Carol is held back afterwards. Alice sends eight submissions in all, below the
    // limit.
    for (int i = 0; i < 21 && limited == 0; ++i)
        if (client.Submit(carol, "{}").status == 429) limited = i + 1;
    Expect(limited > 0, "a player sending runs too fast is held back (429)");

    if (queued) {
        // Starts false when no verdict was waited for, so a server that never queued anything
        // cannot pass with --queued.
        bool once = !verificationCounts.empty();
        for (int n : verificationCounts) once = once && n == 1;
        Expect(once, "every one of " + std::to_string(verificationCounts.size()) +
                         " queued runs was verified exactly once");
    }
    std::printf("%s: %d failure(s)\n", failures ? "FAILED" : "passed", failures);
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Wrong usage exits with 2, apart from the 1 that a failed check or an exception gives.
    if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--queued")) {
        std::fprintf(stderr, "usage: server_e2e PORT [--queued]\n");
        return 2;
    }
    queued = argc == 3;
    // Exceptions from the client, the JSON access, PlayBack or a verdict that never came end here,
    // without the closing count of failures.
    try {
        return Run(std::atoi(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "server_e2e: %s\n", e.what());
        return 1;
    }
}
