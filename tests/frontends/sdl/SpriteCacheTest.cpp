#include "frontends/sdl/SpriteCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/TempDir.h"

namespace engine {
namespace {

constexpr std::string_view kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="3"/>)";

SDL_Surface* Picture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<uint32_t*>(static_cast<char*>(s->pixels) + y * s->pitch)[x] =
                0x01020304u * (x + 4 * y);
    return s;
}

TEST(SpriteCache, KeepsAPictureAndGivesItBackOnlyWhenEverythingMatches) {
    testing_support::TempDir dir;
    const SpriteCache cache(dir.path());
    SDL_Surface* original = Picture();
    EXPECT_EQ(cache.Find(kSvg, 4, 3), nullptr);  // cold
    cache.Store(kSvg, *original);

    SDL_Surface* back = cache.Find(kSvg, 4, 3);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->format->format, original->format->format);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(std::memcmp(static_cast<char*>(back->pixels) + y * back->pitch,
                              static_cast<char*>(original->pixels) + y * original->pitch, 16),
                  0);
    SDL_FreeSurface(back);
    EXPECT_EQ(cache.Find(kSvg, 8, 6), nullptr);  // another scale
    EXPECT_EQ(cache.Find(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)", 4, 3), nullptr);

    // A damaged or cut file is not used; storing again mends it.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::fstream f(entry.path(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(-1, std::ios::end);
        f.put('\x7f');
    }
    EXPECT_EQ(cache.Find(kSvg, 4, 3), nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        std::filesystem::resize_file(entry.path(), 20);
    EXPECT_EQ(cache.Find(kSvg, 4, 3), nullptr);
    cache.Store(kSvg, *original);
    back = cache.Find(kSvg, 4, 3);
    EXPECT_NE(back, nullptr);
    SDL_FreeSurface(back);
    SDL_FreeSurface(original);
}

// The rasteriser may round a side the other way than the size asked for: the picture is kept
// under the size asked for, so that the next start finds it.
TEST(SpriteCache, KeepsAPictureUnderTheSizeAskedForWithItsFormatAndOpacity) {
    testing_support::TempDir dir;
    const SpriteCache cache(dir.path());
    SDL_Surface* original = Picture();  // 4 x 3
    cache.Store(kSvg, *original, 4, 2, true);
    bool opaque = false;
    SDL_Surface* back = cache.Find(kSvg, 4, 2, SDL_PIXELFORMAT_ARGB8888, &opaque);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 4);
    EXPECT_EQ(back->h, 3);
    EXPECT_TRUE(opaque);
    SDL_FreeSurface(back);
    EXPECT_EQ(cache.Find(kSvg, 4, 3), nullptr);                            // not asked for at that size
    EXPECT_EQ(cache.Find(kSvg, 4, 2, SDL_PIXELFORMAT_ABGR8888), nullptr);  // another format
    cache.Store(kSvg, *original, 4, 2, false);
    back = cache.Find(kSvg, 4, 2, SDL_PIXELFORMAT_ARGB8888, &opaque);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(opaque);
    SDL_FreeSurface(back);
    SDL_FreeSurface(original);
}

// Pictures of other sizes stay newest first while they fit in the spare room; what a start
// needs always stays, half-written files always go.
TEST(SpriteCache, PruningKeepsTheNeededAndTheNewestSpareThatFit) {
    testing_support::TempDir dir;
    const SpriteCache cache(dir.path());
    SDL_Surface* picture = Picture();
    const auto now = std::filesystem::file_time_type::clock::now();
    std::vector<std::string> names;
    for (int size = 1; size <= 4; ++size) {  // written one hour apart, size 4 newest
        cache.Store(kSvg, *picture, size, size);
        names.push_back(cache.FileName(kSvg, size, size, SDL_PIXELFORMAT_ARGB8888));
        std::filesystem::last_write_time(dir.path() / names.back(), now - std::chrono::hours(4 - size));
    }
    dir.Write("cut.px.3.tmp", "half");
    const uintmax_t one = std::filesystem::file_size(dir.path() / names[0]);

    // Size 1 is needed though oldest; room for one spare picture keeps size 4.
    EXPECT_EQ(cache.Prune({names[0]}, one + one / 2), 3u);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(std::filesystem::exists(dir.path() / names[i]), i == 0 || i == 3) << names[i];
    EXPECT_EQ(cache.Prune({names[0]}, one), 0u);
    EXPECT_EQ(cache.Prune({names[0]}), 1u);  // no spare room
    EXPECT_TRUE(std::filesystem::exists(dir.path() / names[0]));
    SDL_FreeSurface(picture);
}

TEST(SpriteCache, WithoutAFolderNothingIsKept) {
    const SpriteCache none;
    SDL_Surface* original = Picture();
    none.Store(kSvg, *original);
    EXPECT_EQ(none.Find(kSvg, 4, 3), nullptr);
    SDL_FreeSurface(original);
}

// What may stand in the cache folder instead of a picture or the start list: each is passed
// over at once (no hang on a FIFO, no endless read of a device) and never written through.
TEST(SpriteCache, SpecialFilesInTheFolderAreNeitherReadNorFollowed) {
    const struct {
        const char* name;
        void (*plant)(const std::filesystem::path&);
    } cases[] = {
        {"FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link to /dev/zero",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const SpriteCache cache(dir.path());
        c.plant(dir / cache.FileName(kSvg, 4, 3, SDL_PIXELFORMAT_ARGB8888));
        c.plant(dir / SpriteCache::kStartList);
        EXPECT_EQ(cache.Find(kSvg, 4, 3), nullptr);
        cache.KeepStartList({"a.px"});
        // Not written through: what was planted stays as it was.
        EXPECT_FALSE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / SpriteCache::kStartList)));
    }
}

}  // namespace
}  // namespace engine
