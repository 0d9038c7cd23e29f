// The game's side of the online scores against a real eggstorm-server on a loopback port: a run
// started in a world of its own is recorded from its first frame and verified by the server;
// the sender keeps a run while the server is unreachable and sends it once it answers; a refusal
// shows its reason; with the switch off nothing is sent; the settings panel shows the switch
// only when a server is known.

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "app/HeadlessRun.h"
#include "app/OnlineScores.h"
#include "app/RunSender.h"
#include "app/SessionWorlds.h"
#include "engine/core/TempDir.h"
#include "engine/input/Input.h"
#include "engine/replay/ReplayFile.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/FocusNavigator.h"
#include "menus/HomeManager.h"
#include "menus/PanelLeaderboard.h"
#include "menus/PanelSetting.h"
#include "menus/SelectLevelManager.h"
#include "server/LeaderboardServer.h"
#include "server/ServerClient.h"
#include "server/ServerTestRuns.h"
#include "server/SqliteRunStore.h"
#include "session/GamePlayManager.h"
#include "session/PanelComplete.h"
#include "session/PanelPause.h"
#include "shell/GameManager.h"
#include "shell/Session.h"
#include "shell/Settings.h"

namespace app {
namespace {

using namespace std::chrono_literals;

// A port nothing listens on (bound once by the kernel's choice, then closed).
int FreePort() {
    // The port number is learned by binding to port 0 and asking the socket what it got. The
    // socket is closed before returning, so a connection to that port is refused until a
    // LocalServer is started on it, which is what the unreachable-server test relies on.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // getsockname reads this length as the size of the buffer and writes back the size it filled,
    // so it must be set before the call.
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    // The port in a sockaddr_in is in network byte order. Port 8080 is 0x1F90; on a little-endian
    // machine the raw field would read as 0x901F, 36895, without the conversion.
    return ntohs(a.sin_port);
}

// eggstorm-server on SQLite in a temporary folder, serving on its own thread.
class LocalServer {
  public:
    // With the default port 0 the real number is known only after Bind, so callers read it from
    // port() or address(). A fixed port is passed when a sender already holds the address and the
    // server has to appear there later.
    explicit LocalServer(const std::filesystem::path& dir, int port = 0) : store_(dir / "scores.db") {
        server::ServerConfig config;
        config.port = port;
        config.addressPerMinute = 0;
        config.playerPerMinute = 0;
        config.workers = 2;
        http_ = std::make_unique<server::LeaderboardServer>(store_, config);
        // Binding happens here rather than on the serving thread, so port_ is written before that
        // thread exists and address() is usable as soon as the constructor returns.
        port_ = http_->Bind();
        serving_ = std::thread([this] { http_->Serve(); });
    }
    // Stop has to come before join: the thread is inside Serve and join would otherwise wait for
    // it without end. The join cannot be left out either, as destroying a std::thread that is
    // still joinable ends the program.
    ~LocalServer() {
        http_->Stop();
        serving_.join();
    }
    int port() const { return port_; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Asks over HTTP instead of reading store_, so the tests compare what a client would be shown.
    // The name is the path below /boards/, such as "level/1".
    nlohmann::json Board(const std::string& board) {
        return server_testing::ServerClient("127.0.0.1", port_).Get("/boards/" + board).json;
    }

  private:
    // Declared before http_, which is built on it: members are destroyed in reverse order, so the
    // store outlives the server that uses it.
    server::SqliteRunStore store_;
    std::unique_ptr<server::LeaderboardServer> http_;
    std::thread serving_;
    int port_ = -1;
};

// Waits (at most a minute) until the status is no longer one of a run on its way.
std::string Verdict(const std::function<std::string()>& status) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    std::string s = status();
    // An empty status also counts as still on its way, since a run that has just ended may not
    // have reached the sender yet. "SENT" is not in this list and ends the wait, so a test that
    // must wait beyond it has to map it to "QUEUED". When time runs out the last status is
    // returned, and the caller's comparison then prints it.
    while ((s.empty() || s == "QUEUED" || s == "OFFLINE") && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(20ms);
        s = status();
    }
    return s;
}

// The folder is the player's identity and outbox: two senders given the same folder are the same
// player with the same waiting runs, and different folders are different players. The short retry
// delay lets a test see several attempts within a fraction of a second.
RunSender::Setup SetupFor(const std::string& address, const std::filesystem::path& folder) {
    RunSender::Setup s;
    s.address = address;
    s.folder = folder;
    s.retryDelay = 50ms;
    s.timeout = 5s;
    return s;
}

// A game booted on its home screen with the online scores of `setup`, the switch as given.
struct HomeGame {
    // The order matters: the online service is registered and the switch written before BuildGame,
    // so the scenes are built with both already in place. The settings live in a new in-memory
    // store, so no setting carries over from one HomeGame to the next. The 30 steps at the end are
    // half a second of game time for the home screen to come up.
    HomeGame(RunSender::Setup setup, bool on) : world(3) {
        Options o;
        o.headless = true;
        o.autoplay = true;
        options = o;
        std::string refusal;
        InstallServices(world, o, refusal, std::make_shared<engine::MemoryKeyValueStore>());
        online = std::make_shared<OnlineScores>(std::move(setup));
        online->startsRuns = true;
        world.SetService<game::OnlineRuns>(online);
        game::WriteSetting(world, game::settings::OnlineScores, on ? 1 : 0);
        BuildGame(world, o);
        for (int i = 0; i < 30; ++i) world.Step(1.f / 60);
    }
    game::GameManager& manager() { return game::GameManager::Instance(world); }
    // Level `level` pressed on the map: the start the program is handed, if any.
    std::optional<RunStart> PressLevel(int level) {
        // Level and mode are set first because ChangeState acts on them. With the switch on, the
        // scene stays where it is and the request waits in `online` until TakeStart collects it;
        // with the switch off, the level starts in this world and TakeStart returns nothing.
        manager().level = level;
        manager().isEndless = false;
        manager().ChangeState(game::Scene::GAMEPLAY);
        return online->TakeStart();
    }

    engine::World world;
    Options options;
    std::shared_ptr<OnlineScores> online;
};

// Steps `w` (giving the sender's worker time) until `done`, for at most 600 frames.
bool StepUntil(engine::World& w, const std::function<bool()>& done) {
    // The condition is tested before each step, so one that already holds costs no frame. The
    // sleep matters as much as the step: 600 frames would otherwise pass in far less real time
    // than a request to the server takes. With it the limit is at least 3 seconds of real time for
    // 10 seconds of game time.
    for (int i = 0; i < 600; ++i) {
        if (done()) return true;
        w.Step(1.f / 60);
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// Steps a run world until its level-complete or game-over panel has been open a few frames.
void PlayToItsEnd(engine::World& w) {
    // Starting at -1 makes the first frame with a panel open count as 0, so the loop ends on the
    // sixth such frame. The extra frames let the run's end be handled before the caller looks at
    // it. The limit of 60 * 60 * 10 frames is ten minutes of game time.
    int after = -1;
    for (int i = 0; i < 60 * 60 * 10 && after < 5; ++i) {
        w.Step(1.f / 60);
        // Looked up again each frame and checked for null, because the world has no manager until
        // its gameplay scene exists.
        const game::GamePlayManager* s = game::GamePlayManager::In(w);
        const bool shown = s && ((s->panelComplete && s->panelComplete->activeInHierarchy()) ||
                                 (s->panelGameOver && s->panelGameOver->activeInHierarchy()));
        if (shown) ++after;
    }
    ASSERT_GE(after, 5) << "the run did not end";
}

// Covers the whole path of an online run: the menu world hands out a start, a second world plays
// it, the sender shared with the menu world uploads it, and the server's board, the panel, the
// replay file and the player file are then compared with what was played.
TEST(OnlineScores, ARunStartedFromTheMenusIsRecordedInItsOwnWorldVerifiedAndShownOnThePanel) {
    testing_support::TempDir dir;
    LocalServer server(dir.path());
    HomeGame session(SetupFor(server.address(), dir / "player"), /*on=*/true);
    // Pressing level 1 on the map hands the run to the program instead of starting it in place.
    const std::optional<RunStart> start = session.PressLevel(1);
    EXPECT_NE(game::Session::Of(session.world).scene, game::Scene::GAMEPLAY);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->level, 1);
    EXPECT_FALSE(session.online->TakeStart()) << "taken once";

    const std::filesystem::path last = dir / "last.replay";
    // The run world is given the services of the session's world, which is why session.online can
    // report on a run played elsewhere. The last argument lists the replay files to write; the
    // test of the pause panel passes none.
    std::unique_ptr<engine::World> run =
        StartRunWorld(SessionServices::Of(session.world), session.options, *start, 99, {}, {last});
    PlayToItsEnd(*run);
    const game::GamePlayManager* s = game::GamePlayManager::In(*run);
    ASSERT_TRUE(s->panelComplete->activeInHierarchy()) << "the bot wins level 1";
    const int32_t score = s->score;

    // Verdict steps neither world, so the upload has to progress on the sender's own thread. It
    // also means that the panel cannot show the result until the run world is stepped again.
    EXPECT_EQ(Verdict([&] { return session.online->LastStatus(); }), "VERIFIED");
    const nlohmann::json board = server.Board("level/1");
    ASSERT_EQ(board.at("rows").size(), 1u) << board.dump();
    EXPECT_EQ(board["rows"][0]["score"], score);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with"; the
    // rest of the name is left open.
    EXPECT_EQ(board["rows"][0]["name"].get<std::string>().rfind("Pilot ", 0), 0u);

    // The panel says so.
    run->Step(1.f / 60);
    const auto* panel = s->panelComplete->GetComponent<game::PanelComplete>();
    EXPECT_EQ(panel->txtOnline->text(), "ONLINE: VERIFIED");
    // The run's own replay file begins at its start: a direct start of level 1.
    const engine::ReplayFile file = engine::ReplayFile::Load(last);
    EXPECT_EQ(file.header.value("level", 0), 1);
    // The player's id and secret are kept beside the save, for the player only.
    const auto perms = std::filesystem::status(dir / "player" / "online-player.json").permissions();
    // Masks out the owner's bits and expects nothing to remain: 0600 leaves 0, while 0640 would
    // leave 0040 and fail.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST(OnlineScores, ARunLeftForHomeFromThePausePanelIsSentAsHomeAndVerified) {
    testing_support::TempDir dir;
    LocalServer server(dir.path());
    HomeGame session(SetupFor(server.address(), dir / "player"), /*on=*/true);
    const std::optional<RunStart> start = session.PressLevel(1);
    ASSERT_TRUE(start);
    std::unique_ptr<engine::World> run =
        StartRunWorld(SessionServices::Of(session.world), session.options, *start, 7, {}, {});
    game::GamePlayManager* s = nullptr;
    // Plays only until the first points, for at most a minute of game time. The run has to be left
    // midway with a score above zero, so the checks below also make sure that it has not been
    // completed already.
    for (int i = 0; i < 60 * 60 && !(s && s->score > 0); ++i) {
        run->Step(1.f / 60);
        s = game::GamePlayManager::In(*run);
    }
    ASSERT_TRUE(s);
    ASSERT_FALSE(s->panelComplete->activeInHierarchy());
    ASSERT_GT(s->score, 0) << "the bot has scored before it pauses";
    // The window loses focus (the game pauses), comes back, and the player presses H (home):
    // input the replay holds, so the server plays the same.
    engine::Input& in = engine::Input::Install(*run);
    // The loss of focus gets a frame of its own before focus returns; fed together, the two could
    // cancel out before a frame had seen the window without focus.
    in.FeedFocus(false);
    run->Step(1.f / 60);
    in.FeedFocus(true);
    for (int i = 0; i < 60; ++i) run->Step(1.f / 60);
    ASSERT_TRUE(s->panelPause->activeInHierarchy());
    EXPECT_EQ(session.online->LastStatus(), "") << "nothing is sent while paused";
    // Down, one step, then up: the key is held for exactly one frame. The 120 steps that follow
    // are two seconds for the change of scene.
    in.FeedKey(engine::Key::H, true);
    run->Step(1.f / 60);
    in.FeedKey(engine::Key::H, false);
    for (int i = 0; i < 120; ++i) run->Step(1.f / 60);
    EXPECT_NE(game::Session::Of(*run).scene, game::Scene::GAMEPLAY);

    EXPECT_EQ(Verdict([&] { return session.online->LastStatus(); }), "VERIFIED");
    const nlohmann::json board = server.Board("level/1");
    ASSERT_EQ(board.at("rows").size(), 1u) << board.dump();
    // A board row does not tell how the run ended, so the row's run id is used to ask for the
    // run's status, which holds the result.
    const nlohmann::json status = server_testing::ServerClient("127.0.0.1", server.port())
                                      .Get("/runs/" + board["rows"][0]["run"].get<std::string>() + "/status")
                                      .json;
    EXPECT_EQ(status.value("result", ""), "home") << status.dump();
    // Sent once: staying home sends nothing more.
    for (int i = 0; i < 120; ++i) run->Step(1.f / 60);
    EXPECT_EQ(session.online->sender()->waiting(), 0u);
    EXPECT_EQ(server.Board("level/1").at("rows").size(), 1u);
}

TEST(OnlineScores, WithTheSwitchOffRunsStartInPlaceAndNothingIsSent) {
    testing_support::TempDir dir;
    LocalServer server(dir.path());
    HomeGame session(SetupFor(server.address(), dir / "player"), /*on=*/false);
    // The steps of PressLevel are written out here because the scene has to be checked between the
    // press and TakeStart.
    session.manager().level = 1;
    session.manager().isEndless = false;
    session.manager().ChangeState(game::Scene::GAMEPLAY);
    EXPECT_EQ(game::Session::Of(session.world).scene, game::Scene::GAMEPLAY);
    EXPECT_FALSE(session.online->TakeStart());
    // A run kept on its own with the switch off is written but not sent.
    std::unique_ptr<engine::World> run = StartRunWorld(SessionServices::Of(session.world), session.options,
                                                       RunStart{1, false}, 99, {}, {dir / "last.replay"});
    PlayToItsEnd(*run);
    EXPECT_TRUE(std::filesystem::exists(dir / "last.replay"));
    // Even a finished run does not bring a sender into being while the switch is off. Without one
    // there is no registration either, so the player file checked below must be missing.
    EXPECT_EQ(session.online->sender(), nullptr);
    EXPECT_EQ(session.online->LastStatus(), "");
    EXPECT_TRUE(server.Board("level/1").at("rows").empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "player" / "online-player.json"));
}

// One recorded bot run of level 1 serves the whole suite, and the tests only read it. dir_ belongs
// to the fixture object, which gtest makes anew for each test, so outbox, player and database
// start out empty every time.
class Sender : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        level1_ = std::make_unique<server_testing::RecordedRun>(
            server_testing::Record(server_testing::BotRun(5, 1)));
    }
    static void TearDownTestSuite() { level1_.reset(); }
    // Builds the claim sent along with the replay. With raise 0 it agrees with the recorded run;
    // any other value claims a score that the replay does not reach.
    static nlohmann::json Claim(int32_t raise = 0) {
        return RunClaim(false, 1, level1_->report.result, level1_->report.score + raise);
    }
    static std::unique_ptr<server_testing::RecordedRun> level1_;
    testing_support::TempDir dir_;
};
std::unique_ptr<server_testing::RecordedRun> Sender::level1_;

TEST_F(Sender, AnUnreachableServerLeavesTheRunQueuedUntilItAnswersEvenAcrossSessions) {
    const int port = FreePort();
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    uint64_t ticket = 0;
    {
        RunSender sender(SetupFor(address, dir_.path()));
        ticket = sender.Send(Claim(), level1_->replay);
        // Verdict would go on waiting through "OFFLINE", the very status wanted here, so it is
        // renamed to something Verdict does not know, which ends the wait.
        EXPECT_EQ(Verdict([&] {
                      const std::string s = sender.Status(ticket);
                      return s == "OFFLINE" ? "offline seen" : s;
                  }),
                  "offline seen");
        EXPECT_EQ(sender.waiting(), 1u);
    }
    // The game closed offline: the run waits in the outbox.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "outbox"), {}), 1);
    // A second sender on the same folder stands for the game started again. It takes up the run
    // left in the outbox under its own numbering, so the run is asked for as ticket 1 and not by
    // the number the first sender gave.
    RunSender sender(SetupFor(address, dir_.path()));
    std::this_thread::sleep_for(120ms);  // a retry or two, still unanswered
    EXPECT_EQ(sender.Status(1), "OFFLINE");
    LocalServer server(dir_.path(), port);
    // The sender already holds this address, so a server that ended up on another port would never
    // be found; the test stops here instead of waiting for a verdict.
    ASSERT_EQ(server.port(), port);
    sender.RetryNow();
    EXPECT_EQ(Verdict([&] { return sender.Status(1); }), "VERIFIED");
    EXPECT_EQ(sender.waiting(), 0u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "outbox"), {}), 0);
    EXPECT_EQ(server.Board("level/1").at("rows").size(), 1u);
}

TEST_F(Sender, WhilePausedARunWaitsInTheOutboxAndBoardsStillLoad) {
    LocalServer server(dir_.path());
    RunSender sender(SetupFor(server.address(), dir_.path()));
    // Paused before Send, so the upload has no chance to begin in between.
    sender.SetPaused(true);
    const uint64_t ticket = sender.Send(Claim(), level1_->replay);
    const uint64_t board = sender.Fetch("/boards/level/1");
    std::optional<RunSender::Fetched> answer;
    // Polls for up to 500 * 10 ms, 5 seconds. The assignment inside the condition keeps the answer
    // that ends the loop. Its arrival proves that the sender is working, so the run still being
    // queued afterwards is due to the pause alone.
    for (int i = 0; i < 500 && !(answer = sender.TakeFetched(board)); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(sender.Status(ticket), "QUEUED");
    EXPECT_TRUE(server.Board("level/1").at("rows").empty());
    sender.SetPaused(false);
    EXPECT_EQ(Verdict([&] { return sender.Status(ticket); }), "VERIFIED");
}

TEST_F(Sender, ARefusedRunShowsTheServersReasonAndIsNotSentAgain) {
    LocalServer server(dir_.path());
    RunSender sender(SetupFor(server.address(), dir_.path()));
    // The replay is genuine but the claim is one point too high, so the server can find the
    // difference only by comparing the claim with what the replay gives.
    const uint64_t forged = sender.Send(Claim(/*raise=*/1), level1_->replay);
    const std::string verdict = Verdict([&] { return sender.Status(forged); });
    EXPECT_EQ(verdict.rfind("REFUSED: ", 0), 0u) << verdict;
    EXPECT_NE(verdict.find("score"), std::string::npos) << verdict;
    EXPECT_EQ(sender.waiting(), 0u);
    EXPECT_TRUE(server.Board("level/1").at("rows").empty());
    // The same player sends the honest claim next: one registration, one row.
    const uint64_t honest = sender.Send(Claim(), level1_->replay);
    // The same replay bytes pass once the claim is right: a refusal counts against that claim, not
    // against the replay or the player.
    EXPECT_EQ(Verdict([&] { return sender.Status(honest); }), "VERIFIED");
    EXPECT_EQ(server.Board("level/1").at("rows").size(), 1u);
}

// A server that queues runs for its workers (202) and gives each verdict after a few asks: run
// "a1" is first unanswered (503), then pending, then verified; run "b2" pending, then refused.
class QueueingStub {
  public:
    // All handlers are registered before the listening thread starts. They run on the HTTP
    // library's threads while the test reads the record of asks, so runs_ and asked_ are touched
    // only under mutex_.
    QueueingStub() {
        http_.Post("/players", [](const httplib::Request&, httplib::Response& r) {
            r.status = 201;
            r.set_content(R"({"id":"0123abcd","secret":"5ec7e7"})", "application/json");
        });
        http_.Post("/runs", [this](const httplib::Request&, httplib::Response& r) {
            const std::lock_guard lock(mutex_);
            r.status = 202;
            r.set_content(nlohmann::json{{"id", runs_++ == 0 ? "a1" : "b2"}, {"status", "pending"}}.dump(),
                          "application/json");
        });
        // The pattern accepts hexadecimal digits only, which "a1" and "b2" both are; an id with
        // other letters would not reach this handler.
        http_.Get(R"(/runs/([0-9a-f]+)/status)", [this](const httplib::Request& q, httplib::Response& r) {
            const std::lock_guard lock(mutex_);
            const std::string id = q.matches[1].str();
            asked_[id].push_back(std::chrono::steady_clock::now());
            // The ask is recorded first, so n counts from 1. For "a1", n = 1 answers 503, n = 2
            // pending and n = 3 verified; for "b2", n = 1 answers pending and n = 2 refused. A
            // fourth ask gets a status that is no verdict, so asking on after the end does not
            // pass unnoticed.
            const size_t n = asked_[id].size();
            nlohmann::json body = {{"id", id}, {"status", "pending"}};
            if (id == "a1" && n == 1) {
                r.status = 503;
                return;
            }
            if (id == "a1" && n == 3) body["status"] = "verified";
            if (id == "b2" && n == 2)
                body.update({{"status", "refused"}, {"check", "claim"}, {"reason", "score differs"}});
            if (n > 3) body["status"] = "asked too often";
            r.status = 200;
            r.set_content(body.dump(), "application/json");
        });
        port_ = http_.bind_to_any_port("127.0.0.1");
        serving_ = std::thread([this] { http_.listen_after_bind(); });
    }
    ~QueueingStub() {
        http_.stop();
        serving_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Returns a copy made under the lock, so the test can go through the times while the server is
    // still answering. An id never asked about gives an empty list.
    std::vector<std::chrono::steady_clock::time_point> Asked(const std::string& id) {
        const std::lock_guard lock(mutex_);
        return asked_[id];
    }

  private:
    httplib::Server http_;
    std::thread serving_;
    int port_ = -1;
    std::mutex mutex_;
    int runs_ = 0;
    std::map<std::string, std::vector<std::chrono::steady_clock::time_point>> asked_;
};

TEST_F(Sender, ARunTheServerQueuedShowsSentThenItsVerdictAskedLessAndLessOften) {
    QueueingStub server;
    RunSender::Setup setup = SetupFor(server.address(), dir_.path());
    setup.pollDelay = 30ms;
    RunSender sender(setup);
    for (const auto& [id, expected] :
         {std::pair<std::string, std::string>{"a1", "VERIFIED"}, {"b2", "REFUSED: score differs"}}) {
        const uint64_t ticket = sender.Send(Claim(), level1_->replay);
        bool sentSeen = false;
        // "SENT" may last only a moment, so it is noted while polling and not checked afterwards.
        // It is passed on as "QUEUED" to keep Verdict waiting for the real answer.
        const std::string verdict = Verdict([&] {
            const std::string s = sender.Status(ticket);
            sentSeen = sentSeen || s == "SENT";
            return s == "SENT" ? "QUEUED" : s;
        });
        EXPECT_TRUE(sentSeen) << id;
        EXPECT_EQ(verdict, expected) << id;
        EXPECT_EQ(sender.waiting(), 0u);
        const auto asked = server.Asked(id);
        ASSERT_EQ(asked.size(), id == "a1" ? 3u : 2u) << id;
        // The waits double (60 then 120 ms between asks): never a loop.
        if (asked.size() == 3) {
            // Compares the two gaps with each other instead of with fixed times, so a slow machine
            // does not upset the check. It needs three asks; "b2" has two and therefore a single
            // gap.
            EXPECT_GT(asked[2] - asked[1], asked[1] - asked[0]);
        }
    }
    // Nothing is asked once every run has its verdict.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(server.Asked("a1").size(), 3u);
    EXPECT_EQ(server.Asked("b2").size(), 2u);
}

TEST(OnlineScores, TheSettingsPanelShowsTheSwitchOnlyWithAServerAndKeepsItInTheSettingsFile) {
    testing_support::TempDir dir;
    // An empty address means that no server is known. The second one only has to be set: the test
    // looks at the switch and its saved value and sends no run.
    for (const std::string address : {"", "http://127.0.0.1:9"}) {
        HomeGame session(SetupFor(address, dir.path()), /*on=*/false);
        auto* home = session.manager().homeManager->GetComponent<game::HomeManager>();
        game::PanelSetting* panel = home->panelSetting.get();
        ASSERT_NE(panel, nullptr);
        panel->gameObject().SetActive(true);
        session.world.Step(1.f / 60);
        // The whole row is hidden, label included, so the check is made on the parent of the tick
        // box.
        engine::GameObject* row = panel->checkOnline->gameObject().parent();
        EXPECT_EQ(row->activeSelf(), !address.empty()) << address;
        if (address.empty()) continue;
        panel->ClickOnline(nullptr);
        EXPECT_EQ(game::ReadSetting(session.world, game::settings::OnlineScores), 1);
        EXPECT_EQ(panel->checkOnline->sprite(), session.manager().checks[1]);
        panel->ClickOnline(nullptr);
        EXPECT_EQ(game::ReadSetting(session.world, game::settings::OnlineScores), 0);
    }
}

TEST_F(Sender, TheBoardScreenListsTheServersRowsAndAPressedRowIsDownloadedAndPlaysToItsEnd) {
    LocalServer server(dir_.path());
    {
        // The run is sent from the folder "other", while the game below uses "player". The board
        // therefore lists somebody else's run, and the button around the player's own place stays
        // hidden.
        RunSender sender(SetupFor(server.address(), dir_ / "other"));
        const uint64_t ticket = sender.Send(Claim(), level1_->replay);
        ASSERT_EQ(Verdict([&] { return sender.Status(ticket); }), "VERIFIED");
    }
    HomeGame game(SetupFor(server.address(), dir_ / "player"), /*on=*/true);
    auto* home = game.manager().homeManager->GetComponent<game::HomeManager>();
    ASSERT_TRUE(home->btnScores->activeInHierarchy()) << "shown with online scores on";
    home->OnClickScores(home->btnScores.get());
    game::PanelLeaderboard* board = home->panelLeaderboard.get();
    auto stepUntil = [&](const std::function<bool()>& done) { return StepUntil(game.world, done); };
    ASSERT_TRUE(stepUntil([&] { return board->gameObject().activeInHierarchy(); }));
    EXPECT_EQ(board->txtBoard->text(), "LEVEL 1");
    ASSERT_TRUE(stepUntil([&] { return board->rows[0].button->gameObject().activeSelf(); }))
        << board->txtStatus->text();
    EXPECT_EQ(board->rows[0].rank->text(), "1");
    EXPECT_EQ(board->rows[0].score->text(), std::to_string(level1_->report.score));
    EXPECT_EQ(board->rows[0].name->text().rfind("Pilot ", 0), 0u);
    EXPECT_EQ(board->rows[0].date->text().size(), 10u);
    EXPECT_FALSE(board->rows[1].button->gameObject().activeSelf());
    EXPECT_TRUE(board->txtStatus->text().empty());
    EXPECT_FALSE(board->btnAround->gameObject().activeSelf()) << "this player has sent nothing yet";

    // Back past level 1: the endless board, which is empty.
    board->ClickPrev(&board->btnPrev->gameObject());
    ASSERT_TRUE(stepUntil([&] { return board->txtStatus->text() == "NO RUNS YET: BE THE FIRST"; }))
        << board->txtStatus->text();
    EXPECT_EQ(board->txtBoard->text(), "ENDLESS");
    EXPECT_FALSE(board->rows[0].button->gameObject().activeSelf());

    // The top run of level 1, pressed, downloads and plays to the report the server verified.
    board->ClickNext(&board->btnNext->gameObject());
    ASSERT_TRUE(stepUntil([&] { return board->rows[0].button->gameObject().activeSelf(); }));
    board->ClickRow(0, &board->rows[0].button->gameObject());
    std::optional<std::vector<uint8_t>> bytes;
    // The download arrives during some later frame, and TakeWatched hands it over, so the lambda
    // stores the bytes in the same call that tests for them.
    ASSERT_TRUE(stepUntil([&] { return (bytes = game.online->TakeWatched()).has_value(); }))
        << board->txtStatus->text() << " / " << game.online->Board().status;
    EXPECT_EQ(*bytes, level1_->replay);
    std::unique_ptr<engine::ReplayPlayer> player;
    std::unique_ptr<engine::World> watch =
        StartWatchWorld(SessionServices::Of(game.world), game.options, *bytes, {}, player);
    ASSERT_TRUE(watch && player);
    // Step returns false when the playback is over, whether it reached its end or was refused, so
    // the refusal is checked before the score is compared.
    while (player->Step(*watch)) {
    }
    EXPECT_TRUE(player->refusal().empty()) << player->refusal();
    EXPECT_EQ(game::GamePlayManager::In(*watch)->score, level1_->report.score);
    EXPECT_TRUE(game::GamePlayManager::In(*watch)->panelComplete->activeInHierarchy());
}

TEST_F(Sender, TheLevelMapsScoresButtonOpensTheChosenLevelsBoardByItsKeysAndFollowsTheSwitch) {
    LocalServer server(dir_.path());
    {
        RunSender sender(SetupFor(server.address(), dir_ / "other"));
        const uint64_t ticket = sender.Send(Claim(), level1_->replay);
        ASSERT_EQ(Verdict([&] { return sender.Status(ticket); }), "VERIFIED");
    }
    HomeGame game(SetupFor(server.address(), dir_ / "player"), /*on=*/true);
    // The level is chosen before the map opens; the board is expected to open on that level.
    game.manager().level = 1;
    game.manager().ChangeState(game::Scene::SELECTLEVEL);
    for (int i = 0; i < 30; ++i) game.world.Step(1.f / 60);
    auto* map = game.manager().selectLevelManager->GetComponent<game::SelectLevelManager>();
    ASSERT_TRUE(map->btnScores->activeInHierarchy()) << "shown with online scores on";
    game::PanelLeaderboard* board = map->panelLeaderboard.get();
    ASSERT_FALSE(board->gameObject().activeInHierarchy());

    // Reached by the map's keys: focused, then pressed as Enter or A would.
    engine::FocusNavigator* keys = map->keys.get();
    keys->Focus(map->btnScores->GetComponent<engine::Button>());
    // Press acts on whatever has the focus, so the test first makes sure that the focus really
    // went to the scores button.
    ASSERT_EQ(keys->focused(), map->btnScores->GetComponent<engine::Button>());
    keys->Press();
    auto stepUntil = [&](const std::function<bool()>& done) { return StepUntil(game.world, done); };
    ASSERT_TRUE(stepUntil([&] { return board->gameObject().activeInHierarchy(); }));
    EXPECT_EQ(board->txtBoard->text(), "LEVEL 1");
    ASSERT_TRUE(stepUntil([&] { return board->rows[0].button->gameObject().activeSelf(); }))
        << board->txtStatus->text();
    EXPECT_EQ(board->rows[0].score->text(), std::to_string(level1_->report.score));
    // Closed, the map is still there.
    board->ClickClose(&board->btnClose->gameObject());
    ASSERT_TRUE(stepUntil([&] { return !board->gameObject().activeInHierarchy(); }));
    EXPECT_EQ(game::Session::Of(game.world).scene, game::Scene::SELECTLEVEL);

    // Switched off, the map shows no scores button.
    game::WriteSetting(game.world, game::settings::OnlineScores, 0);
    game.manager().ChangeState(game::Scene::HOME);
    for (int i = 0; i < 30; ++i) game.world.Step(1.f / 60);
    game.manager().ChangeState(game::Scene::SELECTLEVEL);
    for (int i = 0; i < 30; ++i) game.world.Step(1.f / 60);
    EXPECT_FALSE(map->btnScores->activeInHierarchy());
}

}  // namespace
}  // namespace app
