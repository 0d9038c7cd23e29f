// libFuzzer harness for the server's reading of a run submission (the body of POST /runs): any
// bytes either give a claim within its bounds and a replay under the size limit, which compose
// into a body that reads back the same, or fail with a reason; never an exception.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/Submission.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    server::Submission s;
    std::string reason;
    if (!server::ParseSubmission(body, s, reason)) {
        if (reason.empty()) std::abort();
        return 0;
    }
    const server::Claim& c = s.claim;
    if (c.mode != "classic" && c.mode != "endless") std::abort();
    if (c.result != "complete" && c.result != "gameover" && c.result != "home" && c.result != "timeout")
        std::abort();
    if (c.score < 0 || c.level < 1 || (c.waves && *c.waves < 0)) std::abort();
    if (s.replay.size() > server::kMaxReplayBytes) std::abort();
    server::Submission again;
    if (!server::ParseSubmission(server::ComposeSubmission(c, s.replay), again, reason)) std::abort();
    if (again.replay != s.replay || again.claim.mode != c.mode || again.claim.result != c.result ||
        again.claim.score != c.score || again.claim.waves != c.waves ||
        (c.mode == "classic" && again.claim.level != c.level))
        std::abort();
    return 0;
}
