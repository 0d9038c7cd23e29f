/*
 * Checks how SVG art gets into the atlas: reading a document's size from its text, loading a
 * folder, and drawing at a limited size. Loading only reads sizes and sorts by name, and pixels
 * appear first in Build, so most tests need no renderer. Art that cannot be loaded raises an
 * exception naming the file or folder, while a picture that is merely too large is drawn smaller
 * with a warning.
 */
#include "platform/sdl/SvgAtlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/Log.h"
#include "platform/TempDir.h"

using namespace engine;
using testing_support::TempDir;

namespace {

struct SizeCase {
    const char* svg;
    // Empty where the text must be refused.
    std::optional<Vec2> size;
};

TEST(SvgAtlasTest, ParsesTheDocumentSize) {
    // Near misses are included: stroke-width must not pass for width, which would give 3 instead
    // of 10, and svgfoo is not svg. With one side given, the other follows the box: 40 by 20 at
    // width 80 gives height 40. Percentages with no viewBox leave nothing to work out a size from.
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
        // Stops the test when only one side has a value, so c.size is read below only when it
        // holds one.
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
    // Written in the opposite order to the names, so index 0 for a shows the sorting. The text
    // file must not be counted.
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
    // A tag that never ends. The sound file beside it does not save the load: one bad sprite stops
    // all of it.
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
    // Grows the file to one byte over the limit. It still begins with a valid tag, so only its
    // length can be the reason for refusal.
    std::filesystem::resize_file(dir / "fat.svg", SvgAtlas::kMaxFileBytes + 1);
    SvgAtlas refused;
    try {
        refused.Load(dir.path());
        FAIL() << "read an oversized sprite file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("fat.svg"), std::string::npos) << e.what();
    }
    // Removed, or the next load of this folder would stop at it again.
    std::filesystem::remove(dir / "fat.svg");

    Write("huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="50000">)"
                      R"(<rect width="100000" height="50000" fill="#fff"/></svg>)");
    // A small surface in memory lets SDL's software renderer work without a window.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The inner scope ends the atlas before the renderer is destroyed, because SDL textures
        // must not be used once their renderer is gone.
        SvgAtlas atlas;
        atlas.Load(dir.path());
        // Capturing starts after Load, so the warning has to come from Build.
        LogCapture log;
        atlas.Build(renderer, 1.f);
        const AtlasSprite& s = atlas.sprite(atlas.Find("huge"));
        // At scale 1 the picture would be 100000 by 50000. The longer side is cut to the limit and
        // the other keeps the 2 to 1 shape.
        EXPECT_EQ(s.rect.w, SvgAtlas::kMaxRasterSide);
        EXPECT_EQ(s.rect.h, SvgAtlas::kMaxRasterSide / 2);
        EXPECT_TRUE(log.Contains(LogLevel::Warn, (dir / "huge.svg").string()));
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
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
