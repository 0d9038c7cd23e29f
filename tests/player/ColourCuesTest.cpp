// Colour is never the only cue: the pickups and the hazards, drawn from their SVGs and seen
// through the two commonest red-green colour deficiencies, still differ clearly from each other.
//
// The measure: each sprite is drawn at 48 x 48 over the field's dark blue, passed through the
// deficiency's matrix (Machado et al. 2009, full severity, on sRGB values), and turned into
// luminance. Two sprites differ by the number of pixels where their luminance differs by a
// visible step; that takes in both brightness and shape (where each one's outline, badge and
// emblem lie). A pair must differ in at least kClearly pixels.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/FileSystemPaths.h"
#include "player/ItemSprites.h"

namespace {

constexpr int kSide = 48;
// A step of luminance anyone sees, and how many pixels of 48 x 48 must show it: about a 7 x 7
// patch, the size of an emblem's stroke or point.
constexpr double kVisibleStep = 0.2;
constexpr int kClearly = 48;

using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix kDeuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kProtanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};

// Luminance per pixel, as seen through `m`.
std::vector<double> Seen(const std::string& sprite, const Matrix& m) {
    const std::string path = (engine::AssetDir() / "sprites" / (sprite + ".svg")).string();
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    EXPECT_NE(rw, nullptr) << path;
    if (!rw) return {};
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, kSide, kSide);
    SDL_RWclose(rw);
    EXPECT_NE(drawn, nullptr) << path;
    if (!drawn) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    std::vector<double> y(static_cast<size_t>(kSide * kSide));
    constexpr std::array<double, 3> kField{0.04, 0.06, 0.16};
    for (int row = 0; row < kSide && row < s->h; ++row) {
        const auto* p = static_cast<const uint8_t*>(s->pixels) + row * s->pitch;
        for (int col = 0; col < kSide && col < s->w; ++col, p += 4) {
            const double a = p[3] / 255.0;
            std::array<double, 3> c{};
            for (int i = 0; i < 3; ++i) c[i] = a * p[i] / 255.0 + (1 - a) * kField[static_cast<size_t>(i)];
            std::array<double, 3> seen{};
            for (size_t i = 0; i < 3; ++i)
                seen[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
            y[static_cast<size_t>(row * kSide + col)] =
                0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
        }
    }
    SDL_FreeSurface(s);
    return y;
}

// Pixels whose luminance differs by more than kVisibleStep.
int Difference(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size() || a.empty()) return 0;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += std::fabs(a[i] - b[i]) > kVisibleStep ? 1 : 0;
    return n;
}

// The boxes the game shows for each weapon kind.
const std::vector<std::string>& kGifts = game::ItemSprites::Default().spriteBullets;
const std::vector<std::string> kRewards{"coin_gold", "coin_silver", "drumstick",
                                        "meat1",     "meat2",       "hamburger"};
const std::vector<std::string> kHazards{"egg",
                                        "bullet_boss",
                                        "bullet_boss_blue",
                                        "bullet_boss_star",
                                        "bullet_boss_green",
                                        "bullet_boss_violet",
                                        "bullet_boss_needle",
                                        "bullet_space",
                                        "bullet_chicken9"};

TEST(ColourCuesTest, GiftsDifferFromEachOtherAndHazardsFromEveryRewardWithoutRedAndGreen) {
    for (const auto& [name, m] :
         {std::pair{"deuteranopia", kDeuteranopia}, std::pair{"protanopia", kProtanopia}}) {
        SCOPED_TRACE(name);
        for (size_t i = 0; i < kGifts.size(); ++i)
            for (size_t j = i + 1; j < kGifts.size(); ++j)
                EXPECT_GE(Difference(Seen(kGifts[i], m), Seen(kGifts[j], m)), kClearly)
                    << kGifts[i] << " and " << kGifts[j];
        std::vector<std::string> rewards = kRewards;
        rewards.insert(rewards.end(), kGifts.begin(), kGifts.end());
        for (const std::string& hazard : kHazards)
            for (const std::string& reward : rewards)
                EXPECT_GE(Difference(Seen(hazard, m), Seen(reward, m)), kClearly)
                    << hazard << " and " << reward;
    }
}

TEST(ColourCuesTest, OneBoxForEveryKindWouldFail) {
    // As the gifts were: one box, told apart by the hue of a glow behind it only.
    EXPECT_EQ(Difference(Seen("gift_box", kDeuteranopia), Seen("gift_box", kDeuteranopia)), 0);
    EXPECT_EQ(kGifts.size(), 5u);
}

}  // namespace
