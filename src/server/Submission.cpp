/*
 * Turns the JSON body of a submitted run into a Claim and replay bytes, and builds such a body
 * from them. ParseSubmission checks size and shape, leaves the claim to ParseClaim, then decodes
 * the replay; the first failure sets `reason` and ends the parse. Outputs may be partly filled by
 * then, so they count only when the result is true. ComposeSubmission goes the other way through
 * ClaimJson.
 */
#include "server/Submission.h"

#include <nlohmann/json.hpp>

namespace server {

namespace {

constexpr std::string_view kModes[] = {"classic", "endless"};
constexpr std::string_view kResults[] = {"complete", "gameover", "home", "timeout"};

template <size_t N>
bool OneOf(const std::string& s, const std::string_view (&list)[N]) {
    for (std::string_view v : list)
        if (s == v) return true;
    return false;
}

// The integer at `key` of `j` if it is one that fits 32 bits.
std::optional<int32_t> Int32(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    // Whole numbers written as floats, such as 1.0, are not integers to the parser and are
    // refused.
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    const int64_t v = it->get<int64_t>();
    // An unsigned value above the int64 range wraps in the conversion: 18446744073709551615
    // becomes -1, which would pass the first two tests. The last test looks at the unsigned value
    // to catch it.
    if (v < INT32_MIN || v > INT32_MAX || (it->is_number_unsigned() && it->get<uint64_t>() > INT32_MAX))
        return std::nullopt;
    return static_cast<int32_t>(v);
}

}  // namespace

bool ParseClaim(const nlohmann::json& c, Claim& out, std::string& reason) {
    const auto mode = c.find("mode");
    if (mode == c.end() || !mode->is_string() || !OneOf(mode->get<std::string>(), kModes)) {
        reason = "the claim's \"mode\" is not \"classic\" or \"endless\"";
        return false;
    }
    const auto result = c.find("result");
    if (result == c.end() || !result->is_string() || !OneOf(result->get<std::string>(), kResults)) {
        reason = "the claim's \"result\" is not \"complete\", \"gameover\", \"home\" or \"timeout\"";
        return false;
    }
    const std::optional<int32_t> score = Int32(c, "score");
    if (!score || *score < 0) {
        reason = "the claim's \"score\" is not a whole number from 0";
        return false;
    }
    out.mode = mode->get<std::string>();
    out.result = result->get<std::string>();
    out.score = *score;
    // Endless runs keep level 1, and a "level" sent with one is ignored.
    out.level = 1;
    if (out.mode == "classic") {
        const std::optional<int32_t> level = Int32(c, "level");
        if (!level || *level < 1) {
            reason = "the claim's \"level\" is not a level number";
            return false;
        }
        out.level = *level;
    }
    // Clears what a reused `out` may still hold, so absent waves read as unset.
    out.waves.reset();
    // A "waves" of null counts as present and is refused.
    if (c.contains("waves")) {
        const std::optional<int32_t> waves = Int32(c, "waves");
        if (!waves || *waves < 0) {
            reason = "the claim's \"waves\" is not a whole number from 0";
            return false;
        }
        out.waves = waves;
    }
    return true;
}

bool ParseSubmission(std::string_view body, Submission& out, std::string& reason) {
    // Checked before parsing, so an oversized body costs no JSON work. The limit comes to 2796200
    // + 8 + 16384 = 2812592 bytes.
    if (body.size() > kMaxSubmissionBytes) {
        reason = "the replay is larger than " + std::to_string(kMaxReplayBytes >> 20) + " MiB";
        return false;
    }
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) {
        reason = "the body is not a JSON object";
        return false;
    }
    const auto claim = j.find("claim");
    if (claim == j.end() || !claim->is_object()) {
        reason = "the body lacks \"claim\"";
        return false;
    }
    if (!ParseClaim(*claim, out.claim, reason)) return false;
    const auto replay = j.find("replay");
    if (replay == j.end() || !replay->is_string()) {
        reason = "the body lacks \"replay\"";
        return false;
    }
    auto bytes = DecodeBase64(replay->get_ref<const std::string&>());
    if (!bytes) {
        reason = "the replay is not base64";
        return false;
    }
    // The body limit alone is not enough: a short claim leaves part of its 16384 bytes for extra
    // base64, so the decoded size is checked as well.
    if (bytes->size() > kMaxReplayBytes) {
        reason = "the replay is larger than " + std::to_string(kMaxReplayBytes >> 20) + " MiB";
        return false;
    }
    out.replay = std::move(*bytes);
    return true;
}

nlohmann::json ClaimJson(const Claim& claim) {
    nlohmann::json c = {{"mode", claim.mode}, {"result", claim.result}, {"score", claim.score}};
    // Level and waves are written under the conditions by which ParseClaim reads them, so the
    // result parses back to the same claim.
    if (claim.mode == "classic") c["level"] = claim.level;
    if (claim.waves) c["waves"] = *claim.waves;
    return c;
}

std::string ComposeSubmission(const Claim& claim, const std::vector<uint8_t>& replay) {
    return nlohmann::json{{"claim", ClaimJson(claim)}, {"replay", EncodeBase64(replay)}}.dump();
}

}  // namespace server
