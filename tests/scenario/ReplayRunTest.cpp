// Whole games recorded and played back headless, as `eggstorm --headless
// --record FILE` and `--replay FILE` do: a bot's run and a person's input give
// the same report again, a replay runs on a scratch store seeded from its
// header and leaves the player's save alone, a replay made with other content
// or by another version is refused, and the replays kept under tests/replays
// still play as they were recorded.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/HeadlessRun.h"
#include "app/ReplaySetup.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TempDir.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/replay/ReplayFile.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "player/PlayerController.h"
#include "session/GamePlayManager.h"
#include "shell/Session.h"

namespace app {
namespace {

// Record writes run.replay into a temp folder while the game runs headless; Replay loads such a
// file, checks its header, rebuilds options and store from that header and plays the input back.
// ExpectSameRun joins the two, comparing the replay's own difference text and then the whole
// report as JSON. The header tests play nothing: they spoil a good header and expect
// CheckReplayHeader to refuse it. The last test runs the files kept in the source tree, and this
// hint is added to its failures.
constexpr const char* kRerecord =
    "if the change of play is deliberate, re-record with scripts/record-replays.sh";

// Within one test each Record call uses the same path, so a recording has to be loaded or replayed
// before the next one is made.
class ReplayRunTest : public ::testing::Test {
  protected:
    // Records a run of `o` into the temp folder; `before` may add to the world first.
    RunReport Record(Options o, const std::function<void(engine::World&)>& before = {}) {
        // The options come by value, so a test can change one field of its own copy and record
        // again, as the language test does.
        o.headless = true;
        o.seedGiven = true;
        o.record = (dir / "run.replay").string();
        // The world takes its seed from the options, and Replay does the same with the options
        // rebuilt from the header; both worlds must start from one seed to draw the same numbers.
        engine::World w(o.seed);
        std::string refusal;
        EXPECT_TRUE(InstallServices(w, o, refusal)) << refusal;
        // Runs once the services are in and before the game starts, so what it adds takes part
        // from the beginning. The default is an empty function, and calling that would throw
        // std::bad_function_call.
        if (before) before(w);
        return RunHeadless(w, o);
    }

    // Plays a replay file as `eggstorm --headless --replay FILE` does; fills `difference`.
    static RunReport Replay(const std::filesystem::path& file, std::string& difference, Options base = {}) {
        // The check comes before anything is built from the header, so a refused file leaves with
        // a ReplayError before there is a world.
        engine::ReplayFile r = engine::ReplayFile::Load(file);
        CheckReplayHeader(r.header, file.string());
        base.headless = true;
        const Options o = OptionsFromReplay(r.header, base);
        const auto scratch = StoreFromReplay(r.header);
        // The file is moved into the player here, so the options and the store have to be taken
        // from r.header above, and r must not be read below.
        engine::ReplayPlayer player(std::move(r), GameReplayCheck);
        engine::World w(o.seed);
        std::string refusal;
        // Handing in scratch makes the run use the store seeded from the header, whatever save
        // path the options may carry.
        EXPECT_TRUE(InstallServices(w, o, refusal, scratch)) << refusal;
        const RunReport report = RunReplayHeadless(w, o, player);
        // Filled only after a whole run: when a ReplayError is thrown above, the caller's string
        // stays as it was.
        difference = ReplayDifference(player, report);
        return report;
    }

    // Needs a Record call earlier in the same test, since it reads run.replay from the temp
    // folder.
    void ExpectSameRun(const RunReport& recorded) {
        std::string difference;
        const RunReport again = Replay(dir / "run.replay", difference);
        EXPECT_EQ(difference, "");
        EXPECT_EQ(ComparableReport(ToJson(again)), ComparableReport(ToJson(recorded)));
    }

    testing_support::TempDir dir;
};

// The language is in the header and a replay plays back in it; it changes nothing of the play.
TEST_F(ReplayRunTest, TheLanguageIsRecordedAndChangesNothingOfThePlay) {
    Options o;
    o.autoplay = true;
    o.level = 2;
    o.seed = 3;
    o.maxGameSeconds = 60;
    o.language = "fr";
    const RunReport french = Record(o);
    // Loaded before the second Record below writes to the same path; r keeps the French header for
    // the last check.
    const engine::ReplayFile r = engine::ReplayFile::Load(dir / "run.replay");
    EXPECT_EQ(r.header["options"]["language"], "fr");
    EXPECT_EQ(OptionsFromReplay(r.header, Options{}).language, "fr");
    ExpectSameRun(french);

    o.language = "en";
    const RunReport english = Record(o);
    // Only the language was changed between the two runs, so a difference in the reports could
    // come from nothing else in the options.
    EXPECT_EQ(ComparableReport(ToJson(english)), ComparableReport(ToJson(french)));
    nlohmann::json old = r.header;
    old["options"].erase("language");
    EXPECT_EQ(OptionsFromReplay(old, Options{}).language, "en") << "a replay from before plays in English";
}

// One row of the table below, filled in the order of the fields. The name ends up in the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct BotRun {
    const char* name;
    // Empty for the endless row, and passed on to the options as it is.
    std::optional<int> level;
    bool endless;
    bool invincible;
    uint32_t seed;
    float seconds;
    // Has a default so that rows without a boss can leave it out; true demands exactly one
    // defeated boss in the recorded run.
    bool boss = false;
};

// Joins the fixture's Record and ExpectSameRun with GetParam, so that one test body serves all the
// rows.
class BotReplayTest : public ReplayRunTest, public ::testing::WithParamInterface<BotRun> {};

TEST_P(BotReplayTest, ABotRunPlaysBackToTheSameReport) {
    const BotRun& c = GetParam();
    Options o;
    o.autoplay = true;
    o.level = c.level;
    o.endless = c.endless;
    o.invincible = c.invincible;
    o.seed = c.seed;
    o.maxGameSeconds = c.seconds;
    const RunReport recorded = Record(o);
    // Makes sure the recording covers what the row is for. A run that never finished a map would
    // also play back equal, yet show nothing about passing from one map to the next.
    if (c.endless) {
        EXPECT_GE(recorded.mapsCompleted, 1) << ToJson(recorded);
    }
    // Likewise, a boss row that ended before its boss fell would compare equal without having
    // tested the fight.
    if (c.boss) {
        EXPECT_EQ(recorded.bossesDefeated, 1) << ToJson(recorded);
    }
    ExpectSameRun(recorded);
}

// The second row reads: level 5, not endless, invincible, seed 1, a limit of 600 game seconds,
// boss expected. Only the first row plays without invincibility. The lambda turns the row's name
// into the end of the test's name, as in
// Runs/BotReplayTest.ABotRunPlaysBackToTheSameReport/boss_level_5.
INSTANTIATE_TEST_SUITE_P(Runs, BotReplayTest,
                         ::testing::Values(BotRun{"classic_level_12", 12, false, false, 4, 600},
                                           BotRun{"boss_level_5", 5, false, true, 1, 600, true},
                                           BotRun{"endless_over_several_maps", std::nullopt, true, true, 5,
                                                  150}),
                         [](const auto& info) { return std::string(info.param.name); });

// A person's play, scripted: a finger on the ship dragging it to and fro, the rocket key, and a
// pause through the Escape key that Enter ends.
class ScriptedPerson final : public engine::Component {
  public:
    // Feeds engine::Input as a device would, so the run is recorded from its input. Replay adds no
    // such component: there the same play has to come from the file alone.
    void Update() override {
        engine::Input& in = *engine::Input::Get(world());
        const game::PlayerController* ship = game::PlayerController::In(world());
        // Frames without a ship or during loading are not counted, so the script begins at the
        // same point of play however long loading takes.
        if (!ship || game::Session::Of(world()).state == game::StateGame::LOADING) return;
        ++frame_;
        const engine::Vec3 at = ship->gameObject().position();
        if (frame_ == 60) {
            finger_ = {at.x, at.y, 0};
            in.FeedPointer(4, engine::TouchPhase::Began, engine::Camera::WorldToScreen(finger_));
        } else if (frame_ > 60 && frame_ < 1500) {
            // The path depends on the frame count alone. x swings between -2.5 and 2.5 about every
            // 314 frames, y between -4.3 and -2.7 about every 126. At frame 61 that gives x = 2.5
            // * sin(1.22), about 2.35, and y = -3.5 + 0.8 * cos(3.05), about -4.3.
            finger_.x = 2.5f * std::sin(static_cast<float>(frame_) * 0.02f);
            finger_.y = -3.5f + 0.8f * std::cos(static_cast<float>(frame_) * 0.05f);
            in.FeedPointer(4, engine::TouchPhase::Moved, engine::Camera::WorldToScreen(finger_));
        } else if (frame_ == 1500) {
            // finger_ still holds the point of frame 1499, so the finger lifts where it last was,
            // under the same pointer number 4 it went down with.
            in.FeedPointer(4, engine::TouchPhase::Ended, engine::Camera::WorldToScreen(finger_));
        }
        // Pressed at frames 200, 600, 1000 and so on and let go one frame later, so each press is
        // a separate one.
        if (frame_ % 400 == 200) in.FeedKey(engine::Key::Space, true);
        if (frame_ % 400 == 201) in.FeedKey(engine::Key::Space, false);
        // The pause runs from frame 700 to Enter at 790. The script relies on Update still being
        // called meanwhile; otherwise frame_ would never get to 790 and the pause would not end.
        if (frame_ == 700) in.FeedKey(engine::Key::Escape, true);
        if (frame_ == 701) in.FeedKey(engine::Key::Escape, false);
        if (frame_ == 790) in.FeedKey(engine::Key::Enter, true);
        if (frame_ == 791) in.FeedKey(engine::Key::Enter, false);
    }

  private:
    // Counts only the updates that get past the loading check, so it is not the world's frame
    // number.
    int frame_ = 0;
    engine::Vec3 finger_{};
};

TEST_F(ReplayRunTest, APersonsTouchesAndKeysPlayBackToTheSameReport) {
    Options o;
    o.level = 2;
    o.seed = 3;
    o.invincible = true;
    o.maxGameSeconds = 40;
    const RunReport recorded = Record(o, [](engine::World& w) {
        engine::GameObject* person = w.CreateObject("Person");
        person->AddComponent<ScriptedPerson>();
        // The person is made before the game's scenes and has to outlast their loading, or the
        // input would stop with the first change of scene.
        w.DontDestroyOnLoad(person);
    });
    // Shows that something was played: two runs in which nothing happened would also give equal
    // reports.
    EXPECT_GT(recorded.score, 0) << ToJson(recorded);
    ExpectSameRun(recorded);
}

TEST_F(ReplayRunTest, AReplayStartsFromTheSavedValuesOfItsRunAndLeavesTheSaveAlone) {
    const auto save = dir / "save.db";
    {
        // The block closes this store before the recorded run opens the same file.
        engine::SqliteKeyValueStore store(save);
        store.SetInt("coin", 1234);
        store.SetInt("max", 3);
    }
    Options o;
    o.autoplay = true;
    o.invincible = true;
    o.level = 1;
    o.seed = 1;
    o.save = save.string();
    const RunReport recorded = Record(o);
    // An assertion, because the coin checks below only mean something when the level was finished
    // and paid.
    ASSERT_EQ(recorded.result, "complete") << ToJson(recorded);
    EXPECT_EQ(recorded.coinsBefore, 1234);
    // A temporary store, gone at the end of the statement, so it does not hold the file open
    // during the replay.
    const int32_t coinsAfterRun = engine::SqliteKeyValueStore(save).GetInt("coin");
    EXPECT_GT(coinsAfterRun, 1234);

    std::string difference;
    Options base;
    base.save = save.string();  // as if the player named the save too: the replay still leaves it
    // By now the save holds more than 1234 coins, so a coinsBefore of 1234 can only have come from
    // the replay's header.
    const RunReport again = Replay(dir / "run.replay", difference, base);
    EXPECT_EQ(difference, "");
    EXPECT_EQ(again.coinsBefore, 1234) << "the coins the run began with, not today's";
    EXPECT_EQ(again.coinsAfter, recorded.coinsAfter);
    EXPECT_EQ(engine::SqliteKeyValueStore(save).GetInt("coin"), coinsAfterRun) << "no coins paid twice";
}

TEST_F(ReplayRunTest, AReplayOfOtherContentOrAnotherVersionIsRefusedNamingWhatDiffers) {
    Options o;
    o.level = 1;
    o.seed = 2;
    // No game is run: options and an empty store are enough to make a header, and each case below
    // spoils a copy of it.
    const nlohmann::json good = MakeReplayHeader(o, engine::MemoryKeyValueStore(), "headless");
    EXPECT_NO_THROW(CheckReplayHeader(good, "r.bin"));
    // `change` spoils the header and `says` is a piece of the message the refusal must contain.
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        const char* says;
    };
    // EGGSTORM_VERSION is a string literal that the compiler joins to the text before it, so the
    // expected message follows the build's version. One part that differs is named with "differs",
    // two are joined by "and" with "differ".
    const Case cases[] = {
        {"another version", [](nlohmann::json& h) { h["version"] = "9.9"; },
         "made by eggstorm 9.9; this is eggstorm " EGGSTORM_VERSION},
        {"other maps", [](nlohmann::json& h) { h["content"]["maps"] = "0123456789abcdef"; },
         "other content: the maps (assets/Maps) differs"},
        {"other maps and tuning",
         [](nlohmann::json& h) {
             h["content"]["maps"] = "x";
             h["content"]["tuning"] = "y";
         },
         "the maps (assets/Maps) and the tuning (assets/config) differ"},
        {"no shot patterns named", [](nlohmann::json& h) { h["content"].erase("shots"); },
         "the shot patterns (assets/shots)"},
        {"another game", [](nlohmann::json& h) { h["game"] = "other"; }, "not a replay of this game"},
        {"no content", [](nlohmann::json& h) { h.erase("content"); }, "lacks \"content\""},
        {"no seed", [](nlohmann::json& h) { h["seed"] = "four"; }, "lacks \"seed\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that changes do not add up.
        nlohmann::json h = good;
        c.change(h);
        // Caught by hand, not with EXPECT_THROW, because the message is examined too. An exception
        // of another type would leave the loop and fail the test.
        try {
            CheckReplayHeader(h, "r.bin");
            ADD_FAILURE() << "accepted";
        } catch (const engine::ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find("replay r.bin: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// Every header field is read with its type and the command line's bounds: a value of another
// type or out of bounds is refused naming the field, never thrown as a library error.
TEST_F(ReplayRunTest, HeaderFieldsOfTheWrongTypeOrOutOfBoundsAreRefusedNamingThem) {
    Options o;
    o.level = 1;
    o.seed = 2;
    const nlohmann::json good = MakeReplayHeader(o, engine::MemoryKeyValueStore(), "headless");
    using J = nlohmann::json;
    // Some expected texts are only the start of the message. Level 9999 lies within the bounds of
    // 1 to 9999 and is refused by a later check, that the game has such a level. 1ull << 40 is
    // 1099511627776, beyond 32 bits; the suffix is needed because shifting a plain int that far is
    // undefined.
    const struct {
        const char* field;  // "options.x" or a top-level key
        J value;
        const char* says;
    } cases[] = {
        {"options.endless", "yes", "\"options.endless\" must be true or false"},
        {"options.dev", 1, "\"options.dev\" must be true or false"},
        {"options.invincible", J::array(), "\"options.invincible\" must be true or false"},
        {"options.autoplay", "no", "\"options.autoplay\" must be true or false"},
        {"options.screen", 3, "\"options.screen\" must be one of"},
        {"options.screen", "bogus", "\"options.screen\" must be one of"},
        {"options.ads", false, "\"options.ads\" must be one of"},
        {"options.ads", "bogus", "\"options.ads\" must be one of"},
        {"options.language", "de", "\"options.language\" must be one of \"en\", \"fr\", \"es\""},
        {"options.language", 2, "\"options.language\" must be one of"},
        {"options.wave", "2", "\"options.wave\" must be a whole number from 1 to 9999"},
        {"options.wave", -5, "\"options.wave\" must be a whole number from 1 to 9999"},
        {"options.wave", 1000000000000LL, "\"options.wave\" must be a whole number"},
        {"options.level", 0, "\"options.level\" must be a whole number from 1 to 9999 or null"},
        {"options.level", -3, "\"options.level\""},
        {"options.level", 1000000000, "\"options.level\""},
        {"options.level", 1.5, "\"options.level\""},
        {"options.level", 9999, "names level 9999, which this game does not have"},
        {"recordedIn", 7, "\"recordedIn\" must be one of \"headless\", \"window\""},
        {"seed", 1ull << 40, "\"seed\" must be a whole number from 0 to 4294967295"},
        {"seed", -1, "\"seed\" must be a whole number"},
        {"saved", J{{"coin", 1ll << 40}}, "\"saved.coin\" must be a whole number"},
        {"saved", J{{"coin", "lots"}}, "\"saved.coin\" must be a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        J h = good;
        const std::string field = c.field;
        // rfind with position 0 only tests the start of the string. "options." has 8 characters,
        // so "options.wave" sets h["options"]["wave"], while "seed" or "saved" replaces the whole
        // top-level value.
        if (field.rfind("options.", 0) == 0) {
            h["options"][field.substr(8)] = c.value;
        } else {
            h[field] = c.value;
        }
        try {
            CheckReplayHeader(h, "r.bin");
            ADD_FAILURE() << "accepted";
        } catch (const engine::ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find("replay r.bin: corrupt: its header"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        // Reads the same bad header without relying on the check having refused it first.
        EXPECT_NO_THROW(OptionsFromReplay(h, Options{})) << "reading never throws a library error";
    }
    // Parts missing or of another kind: refused by the check, read without a library error.
    for (const auto& change : std::vector<std::function<void(J&)>>{
             [](J& h) { h.erase("options"); }, [](J& h) { h["options"] = 3; },
             [](J& h) { h["saved"] = J::array(); }, [](J& h) { h.erase("seed"); }}) {
        J h = good;
        change(h);
        EXPECT_THROW(CheckReplayHeader(h, "r.bin"), engine::ReplayError) << h.dump();
        EXPECT_NO_THROW(OptionsFromReplay(h, Options{})) << h.dump();
        EXPECT_NO_THROW(StoreFromReplay(h)) << h.dump();
    }
    // Options the command line refuses together.
    J screenAndLevel = good;
    // The good header already names level 1, so adding a screen makes the forbidden pair.
    screenAndLevel["options"]["screen"] = "map";
    EXPECT_THROW(CheckReplayHeader(screenAndLevel, "r.bin"), engine::ReplayError);
    J waveWithoutLevel = good;
    // Null is a valid level and 3 a valid wave; only the two together are refused.
    waveWithoutLevel["options"]["level"] = nullptr;
    waveWithoutLevel["options"]["wave"] = 3;
    EXPECT_THROW(CheckReplayHeader(waveWithoutLevel, "r.bin"), engine::ReplayError);
}

// The kept replays of campaign levels: each still plays as it was recorded.
TEST_F(ReplayRunTest, KeptReplaysStillPlayAsRecorded) {
    const std::filesystem::path folder = std::filesystem::path(EGGSTORM_TEST_DIR) / "replays";
    int played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // extension() includes the dot. Other files in the folder are passed over and not counted.
        if (entry.path().extension() != ".replay") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++played;
        std::string difference;
        try {
            Replay(entry.path(), difference);
        } catch (const engine::ReplayError& e) {
            // One refused file is noted and the loop goes on, so the others are still played.
            // Without `continue` the empty difference would be compared as if the replay had run.
            ADD_FAILURE() << e.what() << "; " << kRerecord;
            continue;
        }
        EXPECT_EQ(difference, "") << entry.path().string() << ": " << difference << "; " << kRerecord;
    }
    // With an empty folder the loop would check nothing and the test would pass.
    EXPECT_GT(played, 0) << "no replays in " << folder.string();
}

}  // namespace
}  // namespace app
