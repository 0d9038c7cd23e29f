/*
 * Judges a submission by replaying it and comparing the outcome with the claim. Verify goes from
 * cheap checks to the costly one: the file must parse, its header must match this game and
 * describe a fair start, and its length must be within bounds before it is played in a new world.
 * A failed check leaves through Refuse with that check's name. Sounds, tuning and campaign length
 * are loaded once, on construction, and serve every submission.
 */
#include "server/RunVerifier.h"

#include <climits>
#include <exception>
#include <optional>

#include "app/ReplaySetup.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileSystemPaths.h"
#include "engine/core/World.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"
#include "level/Campaign.h"
#include "scene/SoundBank.h"
#include "shell/GameConfig.h"
#include "shell/SavedKeys.h"
#include "shell/Session.h"

namespace server {

namespace {

// The one place the server reads a replay file: false with `reason` for bytes that are not a
// whole, sound replay.
bool ReadSubmittedReplay(const std::vector<uint8_t>& bytes, engine::ReplayFile& out, std::string& reason) {
    try {
        out = engine::ReplayFile::Parse(bytes, "submitted");
        return true;
    } catch (const std::exception& e) {
        reason = e.what();
        return false;
    }
}

struct Range {
    int32_t low, high;
};

// What the game can hold in each saved key a run starts with.
std::optional<Range> RangeOf(std::string_view key, const game::GameConfig& config, int32_t levels) {
    namespace k = game::keys;
    // Tracks are indexed from 0: five entries allow 0 to 4, and an empty track only 0.
    auto top = [](const std::vector<float>& track) {
        return std::max<int32_t>(0, static_cast<int32_t>(track.size()) - 1);
    };
    if (key == k::Coin.name || key == k::High.name) return Range{0, INT32_MAX};
    if (key == k::Power.name) return Range{0, top(config.valuePower)};
    if (key == k::MaxPower.name) return Range{0, top(config.valueMax)};
    if (key == k::Sound.name || key == k::Music.name || key == k::RemoveAds.name ||
        key == k::RelaxedHearts.name)
        return Range{0, 1};
    // With levels at 0 this range is empty, so any saved level is refused.
    if (key == k::Level.name || key == k::Max.name || key == k::Map.name) return Range{1, levels};
    for (const game::SavedKey& b : k::Bonus)
        if (key == b.name) return Range{0, k::MaxBonusCount};
    return std::nullopt;
}

// Empty when the run started as a fair run does; else why not.
std::string StartProblem(const nlohmann::json& header, const game::GameConfig& config, int32_t levels,
                         std::string& check) {
    // Names the group being tested, for the caller to report with the sentence. A missing section
    // or a wrongly typed option can make the JSON calls throw, which Verify catches.
    check = "options";
    const nlohmann::json& o = header.at("options");
    if (o.value("dev", false)) return "the run was made with --dev";
    if (o.value("invincible", false)) return "the run was made with --invincible";
    // An absent wave passes; a present one must equal 1 as JSON, so the string "1" is refused.
    if (const auto wave = o.find("wave"); wave != o.end() && *wave != 1)
        return "the run started at wave " + wave->dump() + ", not 1";
    if (const auto ads = o.find("ads"); ads != o.end() && *ads != "ok")
        return "the run was made with the ads mode " + ads->dump() + ", not \"ok\"";
    if (o.value("screen", std::string()) != "") return "the run did not start from a level";
    if (o.value("levels", std::string()) != "") return "the run was played from a level pack";
    const bool endless = o.value("endless", false);
    const auto level = o.find("level");
    if (!endless) {
        if (level == o.end() || !level->is_number_integer()) return "the run did not start from a level";
        const int64_t n = level->get<int64_t>();
        if (n < 1 || n > levels)
            return "the run started on level " + level->dump() + ", which the game does not have";
    }
    check = "saved";
    // The relaxed rule forgives hits; its runs are not ranked with the others.
    if (const auto relaxed = header.at("saved").find(game::keys::RelaxedHearts.name);
        relaxed != header.at("saved").end() && *relaxed == 1)
        return "the run was played with relaxed hearts, which the boards do not rank";
    for (const auto& [key, value] : header.at("saved").items()) {
        // An unknown key refuses the run rather than being skipped, so a new saved key needs its
        // range in RangeOf first.
        const std::optional<Range> range = RangeOf(key, config, levels);
        if (!range) return "the run started with a saved \"" + key + "\", which the game does not keep";
        if (!value.is_number_integer())
            return "the run started with a saved \"" + key + "\" that is not a number";
        const int64_t v = value.get<int64_t>();
        // A huge unsigned value wraps in v, 18446744073709551615 to -1, and so falls below low,
        // which is 0 or 1; the last test also compares it as parsed.
        if (v < range->low || v > range->high ||
            (value.is_number_unsigned() && value.get<uint64_t>() > INT32_MAX))
            return "the run started with the saved \"" + key + "\" at " + value.dump() +
                   ", beyond what the game holds (" + std::to_string(range->low) + ".." +
                   std::to_string(range->high) + ")";
    }
    return {};
}

// Keys the header leaves out count at their default, so the result lists both powers and each
// bonus whatever was saved. StartProblem has already bounded the values that are present.
nlohmann::json UpgradesOf(const nlohmann::json& header) {
    const nlohmann::json& saved = header.at("saved");
    auto value = [&](const game::SavedKey& k) {
        const auto it = saved.find(std::string(k.name));
        return it != saved.end() && it->is_number_integer() ? it->get<int32_t>() : k.defaultValue;
    };
    nlohmann::json u = {{std::string(game::keys::Power.name), value(game::keys::Power)},
                        {std::string(game::keys::MaxPower.name), value(game::keys::MaxPower)}};
    for (const game::SavedKey& b : game::keys::Bonus) u[std::string(b.name)] = value(b);
    return u;
}

// Keeps what v already holds, so a run refused late still carries its board, upgrades and any
// report.
Verdict Refuse(Verdict v, std::string check, std::string reason) {
    v.verified = false;
    v.check = std::move(check);
    v.reason = std::move(reason);
    return v;
}

// Where the claim and the server's report differ ("" when they agree).
std::string ClaimDifference(const Claim& c, const app::RunReport& r, const std::string& result) {
    // Collects every difference, not just the first: "score 900 claimed, 850 played, waves 9
    // claimed, 8 played".
    std::string diff;
    auto add = [&diff](const std::string& what, const std::string& claimed, const std::string& played) {
        if (claimed == played) return;
        diff += (diff.empty() ? "" : ", ") + what + " " + claimed + " claimed, " + played + " played";
    };
    add("mode", c.mode, r.mode);
    // The level counts only in classic mode, and the waves below only when the claim gives them.
    if (c.mode == "classic") add("level", std::to_string(c.level), std::to_string(r.level));
    add("result", c.result, result);
    add("score", std::to_string(c.score), std::to_string(r.score));
    if (c.waves) add("waves", std::to_string(*c.waves), std::to_string(r.wavesCleared));
    return diff;
}

// The shipped campaign's length, from the server's own campaign.json.
int32_t CampaignLength() {
    std::string reason;
    const auto text = engine::ReadWholeFile(engine::AssetDir() / game::kCampaignResource,
                                            engine::kMaxConfigFileBytes, reason);
    // A campaign that cannot be read or parsed counts 0 levels, and then StartProblem refuses each
    // classic run, as even level 1 is above 0.
    if (!text) return 0;
    const game::CampaignParse parsed = game::ParseCampaign(*text);
    return parsed.campaign ? parsed.campaign->LevelCount() : 0;
}

}  // namespace

RunVerifier::RunVerifier()
    : sounds_(std::make_shared<game::SoundBank>(game::BuildSoundBank())),
      config_(std::make_shared<const game::GameConfig>(game::LoadGameConfig(game::GameConfigPath()))),
      campaignLevels_(CampaignLength()) {}

RunVerifier::~RunVerifier() = default;

Verdict RunVerifier::Verify(const Submission& s) const {
    Verdict v;
    engine::ReplayFile file;
    std::string reason;
    if (!ReadSubmittedReplay(s.replay, file, reason))
        return Refuse(v, "replay", "unreadable replay: " + reason);
    try {
        app::CheckReplayHeader(file.header, "submitted");
    } catch (const std::exception& e) {
        return Refuse(v, "version", std::string("another game version or content: ") + e.what());
    }
    std::string check;
    // A header of the wrong shape ends as a refusal here; the lines after it rely on options,
    // saved and, for a classic run, an integer level.
    try {
        if (std::string why = StartProblem(file.header, *config_, campaignLevels_, check); !why.empty())
            return Refuse(v, check, why);
    } catch (const std::exception&) {
        return Refuse(v, "replay", "unreadable replay: its header is not one the game writes");
    }
    // The limit comes to 432000 frames, and exactly that many still pass.
    if (file.frames.frameCount() > kMaxReplayFrames)
        return Refuse(v, "replay",
                      "the replay holds " + std::to_string(file.frames.frameCount()) +
                          " frames, more than a run may last");
    const bool endless = file.header["options"].value("endless", false);
    // A classic run on level 7 goes to "level/7"; endless runs share one board.
    v.board = endless ? "endless" : "level/" + file.header["options"]["level"].dump();
    v.upgrades = UpgradesOf(file.header);

    try {
        app::Options base;
        base.headless = true;
        const app::Options o = app::OptionsFromReplay(file.header, base);
        auto store = app::StoreFromReplay(file.header);
        engine::World w(o.seed);
        std::string refusal;
        if (!app::InstallServices(w, o, refusal, store)) return Refuse(v, "replay", refusal);
        w.SetService(sounds_);
        // This gives up file, so the options, store, board and upgrades have to be taken from its
        // header before.
        engine::ReplayPlayer player(std::move(file), app::GameReplayCheck);
        v.report = app::RunReplayHeadless(w, o, player);
        // Divergence is tested before the claim, so a claim is only compared with a run that
        // followed its recording.
        if (std::string diff = app::ReplayDifference(player, v.report); !diff.empty())
            return Refuse(v, "divergence", "the replay diverges: " + diff);
        // A run left for the home screen (or the map) shows no result panel.
        std::string result = v.report.result;
        if (result == "timeout" && game::Session::Of(w).scene != game::Scene::GAMEPLAY) result = "home";
        if (result == "error") return Refuse(v, "replay", "the run's map could not be loaded");
        if (std::string diff = ClaimDifference(s.claim, v.report, result); !diff.empty())
            return Refuse(v, "claim", "the claim differs from the replay: " + diff);
        // Carries "home" into the report as well, which MakeStoredRun copies from.
        v.report.result = result;
    } catch (const std::exception& e) {
        // A standard exception raised while playing becomes a refusal; passed on to VerifyNext, it
        // would leave the run pending, to be taken again.
        return Refuse(v, "replay", std::string("the replay cannot be played: ") + e.what());
    }
    // The only place that sets verified to true: no check above refused the run.
    v.verified = true;
    return v;
}

}  // namespace server
