/*
 * Checks how JSON shot patterns are parsed and how whole folders of them are handled.
 * ParseShotPattern gives either a pattern, flattened into a list of operations with its totals
 * worked out, or an error naming the step and the reason. ShotPatterns builds on the same errors:
 * Lint writes them out for each bad file, while LoadDirectory keeps the good patterns and
 * remembers why the others failed. The last test runs Lint over the game's own patterns, so a
 * broken asset fails here.
 */
#include "engine/shots/ShotPattern.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/TempDir.h"
#include "engine/shots/ShotPatterns.h"

namespace engine {
namespace {

TEST(ShotPatternParse, StepsBecomeAFlatProgramWithItsTotals) {
    const ShotParseResult r = ParseShotPattern(R"({
        "bullet": {"sprite": "orb", "size": 0.3, "radius": 0.12},
        "steps": [
            {"repeat": {"times": 3, "steps": [
                {"fire": {"count": 12, "spread": 360, "speed": [1, 2],
                          "direction": {"type": "step", "start": 0, "angle": 10}}},
                {"wait": 0.2}]}},
            {"fire": {"direction": {"type": "aim", "angle": 5}, "accel": 1.5, "turn": -30}},
            {"wait": 1}]})");
    ASSERT_TRUE(r.ok()) << r.error.step << ": " << r.error.reason;
    const ShotPattern& p = *r.pattern;
    EXPECT_EQ(p.bullet.sprite, "orb");
    EXPECT_FLOAT_EQ(p.bullet.radius, 0.12f);
    // The nested steps become Repeat, Fire, Wait, EndRepeat, Fire, Wait: the end of a repeat takes
    // a place of its own in the list.
    ASSERT_EQ(p.ops.size(), 6u);
    EXPECT_EQ(p.ops[0].kind, ShotOp::Kind::Repeat);
    EXPECT_EQ(p.ops[0].arg, 3);
    EXPECT_EQ(p.ops[3].kind, ShotOp::Kind::EndRepeat);
    EXPECT_EQ(p.ops[3].arg, 0);
    EXPECT_EQ(p.depth, 1);
    // The totals count repeats in full: 3 * 0.2 + 1 = 1.6 s, and 3 * 12 + 1 = 37 bullets.
    EXPECT_NEAR(p.cycleSeconds, 1.6, 1e-9);
    EXPECT_EQ(p.cycleBullets, 37);
    // One entry per fire step written, not per volley: the first is used three times in a cycle.
    ASSERT_EQ(p.fires.size(), 2u);
    EXPECT_EQ(p.fires[0].aim, ShotAim::Step);
    EXPECT_FLOAT_EQ(p.fires[0].speedMax, 2);
    EXPECT_EQ(p.fires[1].aim, ShotAim::Target);
    EXPECT_FLOAT_EQ(p.fires[1].angle, 5);
    EXPECT_FLOAT_EQ(p.fires[1].turn, -30);
}

TEST(ShotPatternParse, BadPatternsNameTheStepAndTheReason) {
    struct Case {
        const char* text;
        const char* step;
        const char* reason;
    };
    // The step must match exactly, and is empty when the fault lies with the text as a whole; the
    // reason needs only to contain the given words. Some cases are well formed but still refused:
    // a fire with no wait would loop without time passing, and 1000 volleys of 360 bullets in 0.1
    // s go far beyond the rate limit.
    const Case cases[] = {
        {"{\"steps\": [", "", "not valid JSON"},
        {"[1, 2]", "", "one JSON object"},
        {"{\"bullet\": {}}", "", "\"steps\" is missing"},
        {"{\"steps\": []}", "steps", "non-empty list"},
        {"{\"steps\": [{\"shoot\": {}}, {\"wait\": 1}]}", "steps[0]", "unknown step \"shoot\""},
        {"{\"steps\": [{\"wait\": 1}, {\"fire\": {\"count\": 0}}]}", "steps[1].fire", "\"count\" is 0"},
        {"{\"steps\": [{\"wait\": 1}, {\"fire\": {\"count\": 2.5}}]}", "steps[1].fire", "whole number"},
        {"{\"steps\": [{\"wait\": -1}]}", "steps[0]", "[0, 60]"},
        {"{\"steps\": [{\"fire\": {}}]}", "steps", "fire without end"},
        {"{\"steps\": [{\"wait\": 1}, {\"fire\": {\"spead\": 30}}]}", "steps[1].fire",
         "unknown key \"spead\""},
        {"{\"steps\": [{\"wait\": 1}, {\"fire\": {\"direction\": {\"type\": \"up\"}}}]}",
         "steps[1].fire.direction", "unknown type \"up\""},
        {"{\"steps\": [{\"wait\": 1}, {\"fire\": {\"speed\": [3, 1]}}]}", "steps[1].fire", "min <= max"},
        {"{\"steps\": [{\"repeat\": {\"steps\": [{\"wait\": 1}]}}]}", "steps[0].repeat",
         "\"times\" is missing"},
        {"{\"steps\": [{\"wait\": 0.1}, {\"repeat\": {\"times\": 1000, \"steps\": [{\"fire\": {\"count\": "
         "360}}]}}]}",
         "steps", "at most 2000 a second"},
        {"{\"bullet\": {\"radius\": 9}, \"steps\": [{\"wait\": 1}]}", "bullet", "\"radius\" is 9"},
        {"{\"steps\": [{\"wait\": 1, \"fire\": {}}]}", "steps[0]", "one key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ShotParseResult r = ParseShotPattern(c.text);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error.step, c.step);
        EXPECT_NE(r.error.reason.find(c.reason), std::string::npos) << r.error.reason;
    }
}

TEST(ShotPatternParse, RepeatsNestOnlyToTheLimit) {
    // Builds from the inside out, each level wrapping the last. With times at 1 the cycle stays at
    // 1 s for any depth, so no limit but the nesting can refuse it.
    auto nested = [](int levels) {
        std::string s = "{\"wait\": 1}";
        for (int i = 0; i < levels; ++i) s = "{\"repeat\": {\"times\": 1, \"steps\": [" + s + "]}}";
        return "{\"steps\": [" + s + "]}";
    };
    EXPECT_TRUE(ParseShotPattern(nested(ShotLimits::kMaxDepth)).ok());
    const ShotParseResult deep = ParseShotPattern(nested(ShotLimits::kMaxDepth + 1));
    ASSERT_FALSE(deep.ok());
    EXPECT_NE(deep.error.reason.find("nest deeper"), std::string::npos);
}

TEST(ShotPatternFiles, LintListsEveryBadFileWithStepAndReasonAndLoadingKeepsTheGoodOnes) {
    testing_support::TempDir dir;
    dir.Write("Ring.json", R"({"steps": [{"fire": {"count": 8, "spread": 360}}, {"wait": 0.5}]})");
    dir.Write("Broken.json", R"({"steps": [{"wait": 0.5}, {"fire": {"count": -3}}]})");
    std::ostringstream out;
    // Lint returns the number of bad files. The output is compared whole, so the good file must
    // add nothing to it.
    EXPECT_EQ(ShotPatterns::Lint(dir.path(), out), 1);
    EXPECT_EQ(out.str(), (dir / "Broken.json").string() +
                             ": steps[1].fire: \"count\" is -3; it must be from 1 to 360\n");

    ShotPatterns patterns;
    EXPECT_EQ(patterns.LoadDirectory(dir.path()), 1);
    EXPECT_NE(patterns.Find("Ring"), nullptr);
    EXPECT_EQ(patterns.Find("Broken"), nullptr);
    // A pattern is named after its file without the ending. Failure tells a pattern that was
    // refused from a name it has not met.
    EXPECT_NE(patterns.Failure("Broken").find("steps[1].fire"), std::string::npos);
    EXPECT_EQ(patterns.Failure("Nope"), "no such pattern");
}

TEST(ShotPatternFiles, EveryShippedPatternLoads) {
    std::ostringstream out;
    // The folder is joined to the macro by literal concatenation, so the build must define it as a
    // quoted string. On failure Lint's own report becomes the test's message.
    EXPECT_EQ(ShotPatterns::Lint(EGGSTORM_ASSET_DIR "/shots", out), 0) << out.str();
}

}  // namespace
}  // namespace engine
