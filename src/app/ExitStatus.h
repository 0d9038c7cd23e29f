#pragma once
// The program's exit statuses, as --help, the README and the man page list them.

namespace app {

inline constexpr int kExitOk = 0;
// Refused content: a map, an asset (or no data folder at all), a save, a lint problem.
inline constexpr int kExitRefused = 1;
// A usage error, or a file named on the command line that cannot be read, is not a regular
// file or is refused.
inline constexpr int kExitUsage = 2;
// Another copy of the game holds the save, or its lock cannot be opened.
inline constexpr int kExitSaveInUse = 3;
// A replay did not play as it was recorded.
inline constexpr int kExitReplayDiffers = 4;

// The table of the statuses, for --help.
inline constexpr const char* kExitStatusText =
    "Exit status:\n"
    "  0  ok\n"
    "  1  refused content: a map, an asset or the data folder, a save, a lint problem\n"
    "  2  usage error, or a file named on the command line that cannot be read, is not a\n"
    "     regular file or is refused\n"
    "  3  the save is in use by another Eggstorm, or cannot be locked\n"
    "  4  a replay played otherwise than recorded\n";

}  // namespace app
