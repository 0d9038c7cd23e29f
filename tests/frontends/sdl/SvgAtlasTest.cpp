#include "frontends/sdl/SvgAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TempDir.h"

using namespace engine;
using testing_support::TempDir;

namespace {

struct SizeCase {
    const char* svg;
    std::optional<Vec2> size;
};

TEST(SvgAtlasTest, ParsesTheDocumentSize) {
    const SizeCase cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="100" viewBox="0 0 90 100">)",
         Vec2{90, 100}},
        {R"(<?xml version="1.0"?><svg width='12.5px' height='8px'></svg>)", Vec2{12.5f, 8}},
        {R"(<svg viewBox="0 0 720 1280"><rect width="5" height="5"/></svg>)", Vec2{720, 1280}},
        {R"(<svg viewBox="0,0,40,20" width="80">)", Vec2{80, 40}},  // one side keeps the box's shape
        {R"(<svg stroke-width="3" viewBox="0 0 10 20">)", Vec2{10, 20}},
        {R"(<svg width="50%" height="50%">)", std::nullopt},
        {R"(<svg width="0" height="10">)", std::nullopt},
        {R"(<svgfoo width="10" height="10">)", std::nullopt},
        {R"(<html></html>)", std::nullopt},
        {R"(<svg width="10" height="10")", std::nullopt},  // tag never closed
    };
    for (const auto& c : cases) {
        auto got = SvgAtlas::ParseSize(c.svg);
        ASSERT_EQ(got.has_value(), c.size.has_value()) << c.svg;
        if (got) {
            EXPECT_FLOAT_EQ(got->x, c.size->x) << c.svg;
            EXPECT_FLOAT_EQ(got->y, c.size->y) << c.svg;
        }
    }
}

class SvgAtlasLoadTest : public ::testing::Test {
  protected:
    void Write(const std::string& name, const std::string& text) { dir.Write(name, text); }
    TempDir dir;
};

TEST_F(SvgAtlasLoadTest, ReadsEverySvgSortedByNameWithoutRasterising) {
    Write("b.svg", R"(<svg width="20" height="10"></svg>)");
    Write("a.svg", R"(<svg viewBox="0 0 4 8"></svg>)");
    Write("notes.txt", "not art");
    SvgAtlas atlas;
    atlas.Load(dir.path());
    ASSERT_EQ(atlas.size(), 2u);
    EXPECT_EQ(atlas.Find("a"), 0);
    EXPECT_EQ(atlas.Find("b"), 1);
    EXPECT_EQ(atlas.Find("c"), -1);
    EXPECT_EQ(atlas.Find(""), -1);
    EXPECT_FLOAT_EQ(atlas.sprite(1).size.x, 20);
    EXPECT_TRUE(atlas.NeedsRebuild(1.f));  // nothing rasterised yet
}

TEST_F(SvgAtlasLoadTest, BadFileStopsTheLoadNamingIt) {
    Write("good.svg", R"(<svg width="20" height="10"></svg>)");
    Write("broken.svg", "<svg");
    SvgAtlas atlas;
    try {
        atlas.Load(dir.path());
        FAIL() << "loaded a broken sprite";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("broken.svg"), std::string::npos) << e.what();
    }
}

// Bad art is stopped before it takes the memory: an oversized file is not read, an enormous
// picture is drawn at most kMaxRasterSide pixels long, naming the file either way.
TEST_F(SvgAtlasLoadTest, OversizedArtIsRefusedOrDrawnSmallerNamingTheFile) {
    Write("fat.svg", R"(<svg width="20" height="10"></svg>)");
    std::filesystem::resize_file(dir / "fat.svg", SvgAtlas::kMaxFileBytes + 1);
    SvgAtlas refused;
    try {
        refused.Load(dir.path());
        FAIL() << "read an oversized sprite file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("fat.svg"), std::string::npos) << e.what();
    }
    std::filesystem::remove(dir / "fat.svg");

    Write("huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="50000">)"
                      R"(<rect width="100000" height="50000" fill="#fff"/></svg>)");
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        SvgAtlas atlas;
        atlas.Load(dir.path());
        LogCapture log;
        atlas.Build(renderer, 1.f);
        const AtlasSprite& s = atlas.sprite(atlas.Find("huge"));
        EXPECT_EQ(s.rect.w, SvgAtlas::kMaxRasterSide);
        EXPECT_EQ(s.rect.h, SvgAtlas::kMaxRasterSide / 2);
        EXPECT_TRUE(log.Contains(LogLevel::Warn, (dir / "huge.svg").string()));
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// A plain rectangle of one colour, w x h pixels at scale 1.
std::string Block(int w, int h, const char* fill) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"" + fill + "\"/></svg>";
}

// A software renderer over a small surface: the atlas keeps its pages' pixels for it.
struct SoftwareTarget {
    SoftwareTarget()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    ~SoftwareTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

// The sprite's pixels as they lie on its page, row by row (ARGB).
std::vector<uint32_t> PixelsOf(const SvgAtlas& atlas, const AtlasSprite& s) {
    const PixelView page = atlas.pixels(s.page);
    std::vector<uint32_t> out;
    for (int y = s.rect.y; y < s.rect.y + s.rect.h; ++y)
        for (int x = s.rect.x; x < s.rect.x + s.rect.w; ++x) out.push_back(page.pixels[y * page.pitch + x]);
    return out;
}

// A sprite asked for before its turn is rasterised on the spot, with the same pixels and
// opacity as when every sprite is rasterised at once, and nothing else is rasterised with it.
TEST_F(SvgAtlasLoadTest, ASpriteAskedForBeforeItsTurnIsRasterisedThenLikeInAWholeBuild) {
    Write("blue.svg", Block(20, 10, "#0000ff"));
    Write("green.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                       R"(<rect width="8" height="4" fill="#00ff00"/></svg>)");
    Write("red.svg", Block(10, 12, "#ff0000"));
    SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    SvgAtlas lazy, whole;
    lazy.Load(dir.path());
    whole.Load(dir.path());
    whole.Build(target.renderer, 1.f);
    lazy.Begin(target.renderer, 1.f);
    EXPECT_EQ(lazy.pending(), 3u);
    EXPECT_FALSE(lazy.NeedsRebuild(1.f));
    const int32_t blue = lazy.Find("blue");
    EXPECT_EQ(lazy.sprite(blue).page, -1);  // nothing rasterised before it is asked for

    const AtlasSprite& got = lazy.Ensure(blue);
    EXPECT_GE(got.page, 0);
    EXPECT_EQ(got.rect.w, 20);
    EXPECT_EQ(got.rect.h, 10);
    EXPECT_TRUE(got.opaque);
    EXPECT_EQ(lazy.pending(), 2u);
    EXPECT_EQ(lazy.sprite(lazy.Find("red")).page, -1);
    EXPECT_EQ(&lazy.Ensure(blue), &got);  // once only
    for (uint32_t px : PixelsOf(lazy, got)) ASSERT_EQ(px, 0xff0000ffu);

    EXPECT_EQ(lazy.RasteriseSome(1000.0), 0u);
    for (const char* name : {"blue", "green", "red"}) {
        const AtlasSprite& a = lazy.sprite(lazy.Find(name));
        const AtlasSprite& b = whole.sprite(whole.Find(name));
        EXPECT_EQ(PixelsOf(lazy, a), PixelsOf(whole, b)) << name;
        EXPECT_EQ(a.opaque, b.opaque) << name;
    }
    EXPECT_FALSE(lazy.sprite(lazy.Find("green")).opaque);
    // Each picture keeps a clear border on its page, which filtering may reach.
    const PixelView page = lazy.pixels(got.page);
    for (int x = got.rect.x - 1; x <= got.rect.x + got.rect.w; ++x) {
        EXPECT_EQ(page.pixels[(got.rect.y - 1) * page.pitch + x] >> 24, 0u);
        EXPECT_EQ(page.pixels[(got.rect.y + got.rect.h) * page.pitch + x] >> 24, 0u);
    }
}

// Ahead of use the preferred sprites come first, then the rest, tallest first in each group;
// one that was drawn already is not done again, and a new scale starts over in the same order.
TEST_F(SvgAtlasLoadTest, RasterisesAheadPreferredFirstThenByNameAndAgainAtANewScale) {
    for (const char* name : {"a", "b", "c"}) Write(std::string(name) + ".svg", Block(4, 4, "#fff"));
    Write("d.svg", Block(4, 2, "#fff"));
    Write("e.svg", Block(4, 6, "#fff"));
    SoftwareTarget target;
    SvgAtlas atlas;
    atlas.Load(dir.path());
    atlas.Prefer({atlas.Find("c"), -1, atlas.Find("a"), atlas.Find("c")});
    atlas.Begin(target.renderer, 1.f);
    atlas.Ensure(atlas.Find("b"));
    auto rasterised = [&] {
        std::string out;
        for (const char* name : {"a", "b", "c", "d", "e"})
            if (atlas.sprite(atlas.Find(name)).page >= 0) out += name;
        return out;
    };
    const struct {
        size_t left;
        const char* done;
    } steps[] = {{3, "bc"}, {2, "abc"}, {1, "abce"}, {0, "abcde"}, {0, "abcde"}};
    for (const auto& step : steps) {
        EXPECT_EQ(atlas.RasteriseSome(0.0), step.left);  // a budget of nothing still does one
        EXPECT_EQ(rasterised(), step.done);
    }
    atlas.Begin(target.renderer, 2.f);
    EXPECT_EQ(rasterised(), "");
    EXPECT_EQ(atlas.RasteriseSome(0.0), 4u);
    EXPECT_EQ(rasterised(), "c");
    EXPECT_EQ(atlas.sprite(atlas.Find("c")).rect.w, 8);
}

// An atlas of three blocks that keeps its pictures in a cache folder of its own.
class SvgAtlasCacheTest : public SvgAtlasLoadTest {
  protected:
    SvgAtlasCacheTest() {
        Write("a.svg", a);
        Write("b.svg", b);
        Write("c.svg", c);
        atlas.SetCache(SpriteCache(cache.path()));
        atlas.Load(dir.path());
    }
    // The software renderer's pages are ARGB.
    std::string FileOf(const std::string& svg, int w, int h) const {
        return files.FileName(svg, w, h, SDL_PIXELFORMAT_ARGB8888);
    }
    const std::string a = Block(6, 4, "#f00"), b = Block(6, 4, "#0f0"), c = Block(3, 5, "#00f");
    TempDir cache;
    const SpriteCache files{cache.path()};
    SoftwareTarget target;
    SvgAtlas atlas;
};

// What a start drew is listed for the next one, by the names of the cache files that keep it,
// and only that.
TEST_F(SvgAtlasCacheTest, TheStartListNamesTheCacheFilesOfWhatWasRasterised) {
    atlas.Begin(target.renderer, 2.f);
    atlas.Ensure(atlas.Find("c"));
    atlas.Ensure(atlas.Find("a"));
    atlas.KeepStartList();
    std::vector<std::string> names{FileOf(a, 12, 8), FileOf(c, 6, 10)};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(testing_support::ReadAll(cache / SpriteCache::kStartList), names[0] + "\n" + names[1] + "\n");
    for (const auto& name : names) EXPECT_TRUE(std::filesystem::exists(cache / name)) << name;
    EXPECT_FALSE(std::filesystem::exists(cache / FileOf(b, 12, 8)));
}

// Pruned, the cache keeps the pictures of every sprite at the current scale, and nothing of
// other scales, art no longer there or files left half written; its start list stays.
TEST_F(SvgAtlasCacheTest, APrunedCacheKeepsOnlyTheCurrentPictures) {
    atlas.Build(target.renderer, 1.f);  // another scale, kept from before
    atlas.Begin(target.renderer, 2.f);
    atlas.Ensure(atlas.Find("a"));
    atlas.KeepStartList();
    cache.Write("0123456789abcdef-4x4-16362004.px", "old art");
    cache.Write("half.px.7.tmp", "cut");
    EXPECT_EQ(atlas.RasteriseSome(1000.0), 0u);

    EXPECT_EQ(atlas.PruneCache(), 5u);  // a, b and c at scale 1, the old art, the half file
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(cache.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected{FileOf(a, 12, 8), FileOf(b, 12, 8), FileOf(c, 6, 10),
                                      SpriteCache::kStartList};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(atlas.PruneCache(), 0u);
}

TEST(SvgAtlasMissingTest, MissingFolderIsNamed) {
    SvgAtlas atlas;
    try {
        atlas.Load("/nonexistent/sprites");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/sprites"), std::string::npos);
    }
}

}  // namespace
