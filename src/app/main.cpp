#include <cstdio>
#include <iostream>

#include "app/CommandLine.h"
#include "level/MapTools.h"
#include "platform/FileSystemPaths.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto status = app::ParseCommandLine(argc, argv, options)) return *status;

    // Tools for level authors: no window, no log file.
    if (!options.checkMap.empty()) return game::RunCheckMap(options.checkMap, std::cout, std::cerr);
    if (options.lintMaps) {
        const auto assets = engine::AssetDir();
        const std::string dir = options.lintDir.empty() ? (assets / "Maps").string() : options.lintDir;
        return game::RunLintMaps(dir, game::DefaultMapLintRules((assets / "paths").string()), std::cout);
    }

    std::fprintf(stderr, "eggstorm: nothing to run yet\n");
    return 0;
}
