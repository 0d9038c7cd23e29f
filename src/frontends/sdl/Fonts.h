#pragma once
// The UI fonts: DejaVu Sans, regular and bold, opened once per pixel size
// through SDL2_ttf. The files are read at start-up; a missing one stops the
// start with the paths that were tried.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Fonts final {
  public:
    static constexpr const char* kRegularFile = "DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

    // Starts SDL2_ttf and reads both fonts from `overrideDir` (when not empty) or the system
    // font folders. Throws std::runtime_error naming every path tried for a font not found.
    explicit Fonts(const std::filesystem::path& overrideDir = {});
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Where a font file is looked for, in order.
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& overrideDir,
                                                         const char* file);

    // The font at `pixelSize` (clamped to 1..512), opened on first use.
    TTF_Font* Get(int pixelSize, bool bold);
    // White text on a transparent surface, lines broken at '\n' and wherever a line would grow
    // wider than wrapWidth pixels (0: only at '\n'). nullptr for an empty text or on failure
    // (logged). The caller frees the surface.
    SDL_Surface* Render(std::string_view text, int pixelSize, bool bold, int wrapWidth, TextAlign align);

    // Whether `text` at pixelSize fits a box of boxWidth × boxHeight pixels as Render lays it out
    // with that wrap width: no word wider than the box (Render would break it inside), and the
    // lines no taller than it.
    bool Fits(std::string_view text, int pixelSize, bool bold, int boxWidth, int boxHeight);
    // The largest size from pixelSize down to minSize at which `text` fits; minSize when none does.
    int FitSize(std::string_view text, int pixelSize, int minSize, bool bold, int boxWidth, int boxHeight);

    const std::filesystem::path& regularPath() const { return regular_.path; }
    const std::filesystem::path& boldPath() const { return bold_.path; }

  private:
    struct Face {
        std::filesystem::path path;
        std::vector<char> bytes;
    };
    static Face Read(const std::filesystem::path& overrideDir, const char* file);

    Face regular_, bold_;
    std::map<std::pair<int, bool>, TTF_Font*> open_;
    std::string scratch_;
};

}  // namespace engine
