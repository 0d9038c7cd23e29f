// The JSON view of a parsed map: exact keys, points as [x, y], plain numbers.

#include "level/MapJson.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace game {
namespace {

using nlohmann::json;

// Turns map text into a parsed map, writes that as JSON and reads it back with an independent JSON
// library, so the checks see values and not spacing or key order. Key names are compared as whole
// sets, which makes an extra key fail as well as a missing one. The error record goes through the
// same round trip.
std::set<std::string> Keys(const json& o) {
    std::set<std::string> k;
    for (auto it = o.begin(); it != o.end(); ++it) k.insert(it.key());
    return k;
}

json ToJson(std::string_view text) {
    const MapParseResult r = ParseMap(text);
    EXPECT_TRUE(r.ok());
    // A failed parse falls back to an empty map, so the failure is recorded without reading a map
    // that is not there.
    return json::parse(MapToJson(r.ok() ? r.map() : ParsedMap{}));
}

TEST(MapJson, WritesEveryFieldUnderItsName) {
    const json j = ToJson(
        "tile=First\ntype=1\nstart=-5,3.5\ndistance=0.7\nsafe=[1,-4.5][2,2]\nbonus=1,2,0\n"
        "[0,2,0,0,0.2,1.5,1][3,4,2,0,0,1,0]\n[12,30,1,1,0,1,1]\n"
        ";\ntile=Loop\npath=PathA,PathB\nspeed=3\nloop=true\nrotation=true\n[1,2,0,0,0,1,1]\n"
        ";\nboss=4\n");
    EXPECT_EQ(Keys(j), (std::set<std::string>{"countWave", "idBoss", "waves"}));
    // The last section holds only a boss and still counts as a wave.
    EXPECT_EQ(j["countWave"], 3);
    EXPECT_EQ(j["idBoss"], 4);
    ASSERT_EQ(j["waves"].size(), 3u);

    const json& w = j["waves"][0];
    EXPECT_EQ(Keys(w), (std::set<std::string>{"Width", "idThienThach", "TextWave", "posSafe", "posUnSafe",
                                              "TypeSort", "Distance", "Bonus", "Time", "Speed", "namePath",
                                              "posStart", "rotation", "Count", "Loop", "Grid"}));
    // Width is the largest dx in the wave, here 2 from the second cell, and not the number of
    // cells in a row.
    EXPECT_EQ(w["Width"], 2);
    EXPECT_EQ(w["idThienThach"], -1);
    EXPECT_EQ(w["TextWave"], "First");
    EXPECT_EQ(w["posSafe"], json::parse("[[1,-4.5],[2,2]]"));
    EXPECT_EQ(w["posUnSafe"], json::array());
    EXPECT_EQ(w["TypeSort"], 1);
    EXPECT_EQ(w["Distance"].get<double>(), 0.7);  // shortest form, not 0.699999988
    EXPECT_EQ(w["Bonus"], json::parse("[1,2,0]"));
    // The first wave sets neither time nor speed, so this and the next check see the defaults 1
    // and 10.
    EXPECT_EQ(w["Time"], 1);
    EXPECT_EQ(w["Speed"], 10);
    EXPECT_EQ(w["namePath"], json::parse(R"(["",""])"));
    EXPECT_EQ(w["posStart"], json::parse("[-5,3.5]"));
    EXPECT_EQ(w["rotation"], false);
    EXPECT_EQ(w["Count"], 3);
    EXPECT_EQ(w["Loop"], false);
    ASSERT_EQ(w["Grid"].size(), 2u);
    ASSERT_EQ(w["Grid"][0].size(), 2u);
    const json& c = w["Grid"][0][0];
    EXPECT_EQ(Keys(c), (std::set<std::string>{"Type", "Health", "dx", "dy", "Delay", "Speed", "Arrow"}));
    EXPECT_EQ(c, json::parse(R"({"Type":0,"Health":2,"dx":0,"dy":0,"Delay":0.2,"Speed":1.5,"Arrow":1})"));
    // The text gives 0 for this arrow; the parser has already turned it into -1.
    EXPECT_EQ(w["Grid"][0][1]["Arrow"], -1);
    EXPECT_EQ(w["Grid"][1][0]["Type"], 12);

    const json& p = j["waves"][1];
    EXPECT_EQ(p["namePath"], json::parse(R"(["PathA","PathB"])"));
    EXPECT_EQ(p["Loop"], true);
    EXPECT_EQ(p["rotation"], true);
    EXPECT_EQ(p["Speed"], 3);

    EXPECT_EQ(j["waves"][2]["Grid"], json::array());
    EXPECT_EQ(j["waves"][2]["Count"], 0);
}

TEST(MapJson, EmptyMapAndBadBytesInTitles) {
    EXPECT_EQ(json::parse(MapToJson(ParsedMap{})), json::parse(R"({"countWave":0,"idBoss":-1,"waves":[]})"));
    // A title that is not UTF-8 still gives valid JSON.
    const json j = ToJson("tile=Wave \xff\xfe\n[0,1,0,0,0,1,1]");
    // The parse inside ToJson would have thrown on invalid UTF-8, so reaching this line already
    // shows that the bytes were replaced or dropped.
    EXPECT_TRUE(j["waves"][0]["TextWave"].is_string());
}

TEST(MapJson, ErrorRecord) {
    // The quotes in the reason must be escaped on writing, or the record would not parse.
    const json j = json::parse(MapErrorToJson(MapError{7, "bad \"x\""}));
    EXPECT_EQ(j, json::parse(R"({"error":{"line":7,"reason":"bad \"x\""}})"));
}

}  // namespace
}  // namespace game
