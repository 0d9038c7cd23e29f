/*
 * Translates a status by exact match first, then by its REFUSED prefix, and returns anything else
 * unchanged.
 */
#include "shell/OnlineWords.h"

#include <utility>

#include "shell/Translations.h"

namespace game {

std::string OnlineWords(engine::World& w, std::string_view status) {
    static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
        {"QUEUED", "online.queued"},
        {"SENT", "online.sent"},
        {"VERIFIED", "online.verified"},
        {"OFFLINE", "online.offline"},
        {"LOADING", "online.loading"},
        {"NO RUNS YET: BE THE FIRST", "online.noRuns"},
        {"DOWNLOADING THE RUN", "online.downloading"},
        {"THE RUN CANNOT BE DOWNLOADED", "online.noDownload"},
    };
    for (const auto& [word, key] : kWords)
        if (status == word) return Tr(w, key);
    // Only the leading word is translated: "REFUSED: too old" keeps ": too old" after it, and a
    // bare "REFUSED" adds an empty tail.
    constexpr std::string_view kRefused = "REFUSED";
    if (status.starts_with(kRefused))
        return Tr(w, "online.refused") + std::string(status.substr(kRefused.size()));
    return std::string(status);
}

}  // namespace game
