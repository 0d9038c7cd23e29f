#pragma once
// A run sent to the server: what the client claims about it and the replay
// file that must prove it. ParseSubmission reads the body of POST /runs
// (JSON, the replay in base64) and says in a sentence what is wrong with a bad
// one; nothing in a body makes it throw.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Base64.h"

namespace server {

// The most a replay file may weigh; larger ones are refused unread.
inline constexpr size_t kMaxReplayBytes = 2u << 20;
// The most a body of POST /runs may weigh: the replay in base64 and a claim.
inline constexpr size_t kMaxSubmissionBytes = kMaxReplayBytes / 3 * 4 + 8 + 16 * 1024;

struct Claim {
    std::string mode;  // "classic" or "endless"
    int32_t level = 1;
    std::string result;  // "complete", "gameover", "home" or "timeout"
    int32_t score = 0;
    // Waves cleared in the whole run, when the client says.
    std::optional<int32_t> waves;
};

struct Submission {
    Claim claim;
    std::vector<uint8_t> replay;
};

// Fills `out` from a body of POST /runs; false with `reason` set when the body is not one.
bool ParseSubmission(std::string_view body, Submission& out, std::string& reason);

// A claim from its JSON object (as in the body); false with `reason` for a bad one.
bool ParseClaim(const nlohmann::json& claim, Claim& out, std::string& reason);
nlohmann::json ClaimJson(const Claim& claim);

// The body of POST /runs for a claim and a replay file.
std::string ComposeSubmission(const Claim& claim, const std::vector<uint8_t>& replay);

using engine::DecodeBase64;
using engine::EncodeBase64;

}  // namespace server
