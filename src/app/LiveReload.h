#pragma once
// eggstorm --watch: while a level plays, the files a level author edits (the
// level's map, the campaign list, the shot patterns, the boss table, the tuning and the paths)
// are looked at a few times a second. A change that reads well restarts the
// current wave in place with it (the level from wave 1 when an earlier wave
// changed); a file that does not read shows "FILE:LINE: reason" on screen and
// in the log, and the last good version stays in play until it is mended.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FileWatcher.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {
struct MapTextOverrides;
}

namespace app {

class LiveReload final : public engine::Component {
  public:
    // Frames between two looks at the files: four looks a second at 60 frames a second.
    static constexpr int kFramesBetweenLooks = 15;

    void Start() override;
    void Update() override;

    // The problems shown now, one "FILE:LINE: reason" each; empty when every file reads.
    const std::vector<std::string>& problems() const { return problems_; }
    // Reloads done (each restarted the wave or the level).
    int reloads() const { return reloads_; }

  private:
    void WatchLevelMap();
    // Reads the changed files; what reads well waits in the pending lists for the restart.
    void Read(const std::vector<std::filesystem::path>& changed);
    bool ReadMap(const std::filesystem::path& file);
    void Restart();
    void Show();
    game::MapTextOverrides& Overrides();

    engine::FileWatcher watcher_;
    std::filesystem::path mapFile_;
    // The map's resource and its last text that parsed (played while the file does not read).
    std::string mapResource_, lastGoodMap_;
    int frames_ = 0;
    std::vector<std::string> problems_;
    int reloads_ = 0;
    // Read well, applied at the next restart.
    bool pending_ = false;
    bool mapChanged_ = false;
    bool earlierWavesChanged_ = false;
    bool bossesChanged_ = false;
    bool configChanged_ = false;
    // The campaign list of the world's campaign (a pack's or the game's).
    std::filesystem::path campaignFile_;
    bool ReadCampaign(const std::filesystem::path& file, const std::string& text);
    std::vector<std::filesystem::path> shots_, paths_;
    // Applied the frame after a restart, once the old boss and flights are gone.
    std::vector<std::filesystem::path> shotsAfter_, pathsAfter_;
    engine::Handle<engine::Text> text_;
};

}  // namespace app
