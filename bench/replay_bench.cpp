// Ten minutes of the endless mode, headless through the real game with the bot
// steering the invincible ship, recorded and played back: checks that the
// replay gives the same report, and prints the replay's size per minute of
// play and how fast a headless replay runs, last the line with both figures.

#include <cstdio>
#include <filesystem>
#include <string>

#include "HeadlessGame.h"

#include "app/ReplaySetup.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"

int main() {
    bench::QuietLog();
    const auto file = std::filesystem::temp_directory_path() / "eggstorm-replay-bench.replay";
    app::Options o = bench::EndlessBotOptions();
    o.maxGameSeconds = 600;
    o.record = file.string();
    std::string refusal;
    app::RunReport recorded;
    {
        engine::World w(o.seed);
        if (!app::InstallServices(w, o, refusal)) return 1;
        recorded = app::RunHeadless(w, o);
    }
    const double bytes = static_cast<double>(std::filesystem::file_size(file));

    engine::ReplayFile r = engine::ReplayFile::Load(file);
    app::CheckReplayHeader(r.header, file.string());
    const app::Options again = app::OptionsFromReplay(r.header, app::Options{});
    const auto scratch = app::StoreFromReplay(r.header);
    engine::ReplayPlayer player(std::move(r), app::GameReplayCheck);
    engine::World w(again.seed);
    if (!app::InstallServices(w, again, refusal, scratch)) return 1;
    const app::RunReport played = app::RunReplayHeadless(w, again, player);
    std::filesystem::remove(file);

    const std::string difference = app::ReplayDifference(player, played);
    std::printf("recorded: %s\n", app::ToJson(recorded).c_str());
    std::printf("replayed: %s\n", app::ToJson(played).c_str());
    if (!difference.empty()) {
        std::printf("the replay differs: %s\n", difference.c_str());
        return 1;
    }
    const double minutes = recorded.gameSeconds / 60.0;
    std::printf(
        "replay: %.1f KiB per minute of play (%.0f bytes for %.1f minutes), headless replay %.0f game s per "
        "wall s\n",
        bytes / 1024.0 / minutes, bytes, minutes, played.gameSeconds / played.wallSeconds);
    return 0;
}
