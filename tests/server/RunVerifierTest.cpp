// The server's verification of a run: a bot run's honest claim passes, and
// each way of cheating or of sending a run the server cannot trust is refused
// with the check that caught it.

#include "server/RunVerifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "server/ServerTestRuns.h"

namespace server {
namespace {

using server_testing::BotRun;
using server_testing::Edited;
using server_testing::Record;
using server_testing::RecordedRun;

// Both runs are recorded once for the whole suite, because recording one plays a game from start
// to end. Tests share them, so they take a copy through Honest and edit that; a change to level1
// or endless themselves would leak into later tests.
class RunVerifierTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        verifier = new RunVerifier;
        level1 = new RecordedRun(Record(BotRun(3, 1)));
        // With endless set, BotRun ignores the level argument, so the 1 has no effect here; 40
        // caps the run at 40 seconds of game time.
        endless = new RecordedRun(Record(BotRun(5, 1, true, 40)));
    }
    static void TearDownTestSuite() {
        delete level1;
        delete endless;
        delete verifier;
    }
    static Verdict VerifyRun(const Submission& s) { return verifier->Verify(s); }
    // Copies the claim and the replay bytes, so the caller may edit the result freely.
    static Submission Honest(const RecordedRun& r) { return {r.claim, r.replay}; }
    static RecordedRun* level1;
    static RecordedRun* endless;
    static RunVerifier* verifier;
};
// Static members need these definitions outside the class; the pointers stay null until
// SetUpTestSuite runs.
RunVerifier* RunVerifierTest::verifier = nullptr;
RecordedRun* RunVerifierTest::level1 = nullptr;
RecordedRun* RunVerifierTest::endless = nullptr;

TEST_F(RunVerifierTest, HonestClaimsOfClassicAndEndlessRunsAreVerified) {
    // The cheat table depends on this: claiming "gameover" is a lie only if the recorded run ended
    // as "complete".
    ASSERT_EQ(level1->report.result, "complete");
    for (const RecordedRun* r : {level1, endless}) {
        const Verdict v = VerifyRun(Honest(*r));
        EXPECT_TRUE(v.verified) << v.check << ": " << v.reason;
        // Compares the verdict's own report with the recording's report, not with the claim that
        // was sent in.
        EXPECT_EQ(v.report.score, r->report.score);
    }
    EXPECT_EQ(VerifyRun(Honest(*level1)).board, "level/1");
    EXPECT_EQ(VerifyRun(Honest(*endless)).board, "endless");
    // level1 was recorded from an empty store, so 1 is what an unsaved "power" counts as.
    EXPECT_EQ(VerifyRun(Honest(*level1)).upgrades["power"], 1);
}

// One row of the table below. The edit changes an honest submission in place; the verdict's check
// must equal `check` exactly, while `reason` need only occur somewhere in the text.
struct Cheat {
    const char* name;
    std::function<void(Submission&)> edit;
    const char* check;
    const char* reason;  // a part of the reason given
};

TEST_F(RunVerifierTest, EachCheatIsRefusedByTheCheckThatCatchesIt) {
    // Turns a change of the header JSON into an edit of a submission. The replay is parsed and
    // composed again, so the file stays well formed and the refusal must come from the header's
    // content. `change` is captured by value because the returned lambda outlives this call.
    auto header = [](std::function<void(nlohmann::json&)> change) {
        return [change](Submission& s) {
            s.replay = Edited(s.replay, [&](engine::ReplayFile& f) { change(f.header); });
        };
    };
    // Claim rows leave the replay untouched, and header rows leave the claim and the frames
    // untouched, so each row has one thing wrong. The truncated and flipped rows work on the raw
    // bytes without composing again; XOR with 0x40 always alters the byte it hits.
    const Cheat cheats[] = {
        {"score raised by one", [](Submission& s) { ++s.claim.score; }, "claim", "score"},
        {"another result", [](Submission& s) { s.claim.result = "gameover"; }, "claim", "result"},
        {"another level", [](Submission& s) { s.claim.level = 2; }, "claim", "level"},
        {"more waves", [](Submission& s) { s.claim.waves = *s.claim.waves + 1; }, "claim", "waves"},
        {"endless claimed", [](Submission& s) { s.claim.mode = "endless"; }, "claim", "mode"},
        {"one frame's input changed",
         [](Submission& s) { s.replay = server_testing::WithOneInputChanged(s.replay); }, "divergence",
         "diverges"},
        {"truncated", [](Submission& s) { s.replay.resize(s.replay.size() / 2); }, "replay", "truncated"},
        {"a byte flipped", [](Submission& s) { s.replay[s.replay.size() / 2] ^= 0x40; }, "replay",
         "unreadable"},
        {"not a replay", [](Submission& s) { s.replay.assign(100, 'x'); }, "replay", "not a replay"},
        {"other content", header([](nlohmann::json& h) { h["content"]["maps"] = "0000"; }), "version",
         "other content"},
        {"another version", header([](nlohmann::json& h) { h["version"] = "0.0.9"; }), "version", "0.0.9"},
        {"--dev", header([](nlohmann::json& h) { h["options"]["dev"] = true; }), "options", "--dev"},
        {"--invincible", header([](nlohmann::json& h) { h["options"]["invincible"] = true; }), "options",
         "--invincible"},
        {"start wave 3", header([](nlohmann::json& h) { h["options"]["wave"] = 3; }), "options", "wave 3"},
        {"ads failing", header([](nlohmann::json& h) { h["options"]["ads"] = "fail"; }), "options",
         "\"fail\""},
        {"from the home screen", header([](nlohmann::json& h) { h["options"]["level"] = nullptr; }),
         "options", "did not start from a level"},
        {"power beyond the track", header([](nlohmann::json& h) { h["saved"]["power"] = 40; }), "saved",
         "\"power\" at 40"},
        {"bonuses beyond the shop's", header([](nlohmann::json& h) { h["saved"]["Rocket"] = 500; }), "saved",
         "\"Rocket\" at 500"},
        {"negative coins", header([](nlohmann::json& h) { h["saved"]["coin"] = -5; }), "saved",
         "\"coin\" at -5"},
        {"relaxed hearts", header([](nlohmann::json& h) { h["saved"]["relaxedHearts"] = 1; }), "saved",
         "relaxed hearts"},
        {"a key the game does not keep", header([](nlohmann::json& h) { h["saved"]["best1"] = 99999; }),
         "saved", "does not keep"},
    };
    // Each row starts from a fresh honest copy, so edits do not add up. EXPECT rather than ASSERT
    // lets the remaining rows run after a failure, and the row's name tells which one failed.
    for (const Cheat& c : cheats) {
        Submission s = Honest(*level1);
        c.edit(s);
        const Verdict v = VerifyRun(s);
        EXPECT_FALSE(v.verified) << c.name;
        EXPECT_EQ(v.check, c.check) << c.name << ": " << v.reason;
        EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.name << ": " << v.reason;
    }
}

TEST_F(RunVerifierTest, AnEditedHeaderThatStillPlaysTheSameIsVerifiedSoTheEditsAboveAreWhatIsCaught) {
    // Composing the file again changes nothing by itself.
    Submission s = Honest(*level1);
    // The empty edit still goes through parsing, encoding the frames and composing. If that round
    // trip spoiled a replay, the header rows above could be refused for the wrong reason.
    s.replay = Edited(s.replay, [](engine::ReplayFile&) {});
    const Verdict v = VerifyRun(s);
    EXPECT_TRUE(v.verified) << v.reason;
}

TEST_F(RunVerifierTest, SavedUpgradesWithinTheirTracksAreVerifiedAndShownOnTheRow) {
    auto saved = std::make_shared<engine::MemoryKeyValueStore>();
    saved->SetInt("power", 5);
    saved->SetInt("Rocket", 3);
    // Record writes the header from this store before the first step of the game, so it holds the
    // starting values 5 and 3.
    const RecordedRun r = Record(BotRun(8, 2), saved);
    const Verdict v = VerifyRun({r.claim, r.replay});
    ASSERT_TRUE(v.verified) << v.reason;
    EXPECT_EQ(v.upgrades["power"], 5);
    EXPECT_EQ(v.upgrades["Rocket"], 3);
}

}  // namespace
}  // namespace server
