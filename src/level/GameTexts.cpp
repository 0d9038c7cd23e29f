/*
 * Hands out the world's text resources, registering a default set on first request, and builds map
 * names and an existence probe on top of them.
 */
#include "level/GameTexts.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/World.h"

namespace game {

const engine::TextResources& GameTexts(engine::World& w) {
    if (const auto* r = w.GetService<engine::TextResources>()) return *r;
    auto r = std::make_shared<engine::TextResources>();
    const engine::TextResources& ref = *r;
    w.SetService<engine::TextResources>(std::move(r));
    return ref;
}

std::string MapResource(int32_t id) {
    return "Maps/Map" + std::to_string(id);
}

bool HasGameText(engine::World& w, std::string_view path) {
    namespace fs = std::filesystem;
    const fs::path root = GameTexts(w).root();
    // The overloads taking an error code return false for a missing file instead of throwing.
    std::error_code ec;
    const std::string p(path);
    return fs::is_regular_file(root / (p + ".txt"), ec) || fs::is_regular_file(root / p, ec);
}

}  // namespace game
