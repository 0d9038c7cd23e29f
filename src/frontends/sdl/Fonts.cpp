/*
 * Reads two font files into memory, opens them at the pixel sizes asked for, and draws text with
 * them or measures whether it fits a box. The constructor reads the bytes; Get opens a size from
 * those bytes on its first request and keeps it for later ones. Render and Fits both go through
 * Get and overwrite the shared scratch_, and FitSize calls Fits at falling sizes.
 */
#include "frontends/sdl/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Larger than any font a system ships.
constexpr std::uintmax_t kMaxFontBytes = 64u << 20;

}  // namespace

std::vector<std::filesystem::path> Fonts::Candidates(const std::filesystem::path& overrideDir,
                                                     const char* file) {
    std::vector<std::filesystem::path> out;
    if (!overrideDir.empty()) out.push_back(overrideDir / file);
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                            "/usr/share/fonts/dejavu", "/usr/local/share/fonts"})
        out.push_back(std::filesystem::path(dir) / file);
    return out;
}

Fonts::Face Fonts::Read(const std::filesystem::path& overrideDir, const char* file) {
    std::string tried;
    for (const auto& path : Candidates(overrideDir, file)) {
        std::string why;
        // An empty file counts as not found, so the next folder gets its turn.
        if (auto bytes = engine::ReadWholeFile(path, kMaxFontBytes, why); bytes && !bytes->empty()) {
            Face f;
            f.path = path;
            f.bytes.assign(bytes->begin(), bytes->end());
            return f;
        }
        tried += "\n  " + path.string();
    }
    throw std::runtime_error(std::string("font ") + file + " not found; tried:" + tried +
                             "\n(install fonts-dejavu-core or pass a font folder)");
}

Fonts::Fonts(const std::filesystem::path& overrideDir) {
    regular_ = Read(overrideDir, kRegularFile);
    bold_ = Read(overrideDir, kBoldFile);
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    LogDebug("fonts: {} and {}", regular_.path.string(), bold_.path.string());
}

Fonts::~Fonts() {
    // The fonts close before TTF_Quit and before the members that hold their bytes are destroyed,
    // because an open font still reads from that memory.
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    open_.clear();
    TTF_Quit();
}

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(pixelSize, bold);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    const Face& face = bold ? bold_ : regular_;
    // The stream reads face.bytes in place, so the bytes must stay where they are while the font
    // is open. The 1 passed to TTF_OpenFontRW hands the stream over to SDL_ttf, which closes it
    // even when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(face.bytes.data(), static_cast<int>(face.bytes.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) LogError("font {} at {} px: {}", face.path.string(), pixelSize, TTF_GetError());
    // A failure is kept as a null entry too, so it is logged once per size and weight, not at
    // every draw.
    open_.emplace(key, font);
    return font;
}

SDL_Surface* Fonts::Render(std::string_view text, int pixelSize, bool bold, int wrapWidth, TextAlign align) {
    if (text.empty()) return nullptr;
    TTF_Font* font = Get(pixelSize, bold);
    if (!font) return nullptr;
    scratch_.assign(text);  // SDL_ttf wants a terminated string
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, scratch_.c_str(), white,
                                                    static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!s) LogWarn("text '{}': {}", scratch_, TTF_GetError());
    return s;
}

bool Fonts::Fits(std::string_view text, int pixelSize, bool bold, int boxWidth, int boxHeight) {
    if (text.empty()) return true;
    TTF_Font* font = Get(pixelSize, bold);
    if (!font) return true;  // nothing can be measured (logged): nothing is blamed
    // Measures word by word. In "ab cd" the words are 0 to 2 and 3 to 5; the last end equals the
    // text's size, so start becomes 6 and the loop stops.
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of(" \n", start), text.size());
        if (end > start) {
            scratch_.assign(text.substr(start, end - start));
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) == 0 && w > boxWidth) return false;
        }
        start = end + 1;
    }
    // One line that fits across is as tall as the font.
    scratch_.assign(text);
    int w = 0, h = 0;
    if (text.find('\n') == std::string_view::npos && TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) == 0 &&
        w <= boxWidth)
        return TTF_FontHeight(font) <= boxHeight;
    // Text with line breaks, or wider than the box, has to be laid out for real to learn its
    // wrapped height; the surface serves only that and is freed at once.
    SDL_Surface* s = Render(text, pixelSize, bold, boxWidth, TextAlign::Left);
    if (!s) return true;
    const int height = s->h;
    SDL_FreeSurface(s);
    return height <= boxHeight;
}

int Fonts::FitSize(std::string_view text, int pixelSize, int minSize, bool bold, int boxWidth,
                   int boxHeight) {
    // From 32 with a minimum of 24 this tries 32 down to 25 and then returns 24 without measuring
    // it. A pixelSize already below minSize comes back unchanged.
    for (int size = pixelSize; size > minSize; --size)
        if (Fits(text, size, bold, boxWidth, boxHeight)) return size;
    return std::min(minSize, pixelSize);
}

}  // namespace engine
