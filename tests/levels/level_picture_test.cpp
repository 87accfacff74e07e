// The level pictures: the rectangle a picture covers, the shapes of a loaded
// level that must fit, and one small picture of a shipped level.
#include <SDL_image.h>

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "levels/level_picture.h"
#include "levels/level_play.h"
#include "levels/level_solutions.h"
#include "support/temp_dir.h"

namespace {

using Shapes = LevelPicture::Shapes;

struct CoverCase {
    const char* name;
    Shapes shapes;
    float margin;
    engine::Rect expected;
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class CoverRect : public testing::TestWithParam<CoverCase> {};

TEST_P(CoverRect, HoldsEveryPointAndCircle) {
    const CoverCase& c = GetParam();
    engine::Rect r = LevelPicture::CoverRect(c.shapes, c.margin);
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
}

const CoverCase COVER_CASES[] = {
    {"Nothing", {}, 1, {0, 0, 0, 0}},
    {"OnePointGetsTheMargin", {{{2, 3}}, {}}, 1, {1, 2, 2, 2}},
    {"Waypoints", {{{0, 0}, {8, -2}, {4, 5}}, {}}, 0, {0, -2, 8, 7}},
    {"RangeBeyondTheWaypoints", {{{0, 0}, {10, 0}}, {{{5, 1}, 4}}}, 0.5f, {-0.5f, -3.5f, 11, 9}},
    {"RangeLeftOfTheStart", {{{0, 0}, {10, 0}}, {{{-1, 0}, 3}}}, 0, {-4, -3, 14, 6}},
    {"CircleAlone", {{}, {{{-2, 2}, 1}}}, 0, {-3, 1, 2, 2}},
    {"NegativeRadiusCountsAsItsSize", {{}, {{{0, 0}, -2}}}, 0, {-2, -2, 4, 4}},
};

INSTANTIATE_TEST_SUITE_P(Shapes, CoverRect, testing::ValuesIn(COVER_CASES),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

bool Inside(const engine::Rect& r, float x0, float y0, float x1, float y1) {
    return r.x <= x0 && r.y <= y0 && r.x + r.width >= x1 && r.y + r.height >= y1;
}

class LevelPictureTest : public testing::Test {
protected:
    static void SetUpTestSuite() { player = std::make_unique<LevelPlayer>(); }
    static void TearDownTestSuite() { player.reset(); }
    static inline std::unique_ptr<LevelPlayer> player;
};

// The fixture's waypoints, markers and the cannon's range circle (3 around (2, 3)).
TEST_F(LevelPictureTest, ShapesOfALevelHoldItsPathsMarkersAndRanges) {
    ASSERT_FALSE(player->StartError());
    nlohmann::json level = ReadJson(std::string(CORSAVO_TEST_DATA) + "/levels/LevelCheckFixture.json");
    ASSERT_FALSE(player->World().LoadSceneFromJson("Level004", level, "scenes/Level004.json"));
    player->World().Step(LevelPlayer::FRAME);
    engine::Rect cover = LevelPicture::CoverRect(LevelPicture::LevelShapes(player->World()), 0);
    EXPECT_TRUE(Inside(cover, -3, -4, 11, 4)) << "markers";
    EXPECT_TRUE(Inside(cover, 0, 0, 8, 0)) << "player's path";
    EXPECT_TRUE(Inside(cover, 6, -3, 6, 3)) << "pirate's path";
    EXPECT_TRUE(Inside(cover, -1, 0, 5, 6)) << "cannon range";
    // Nothing of the fixture lies far beyond its markers: the sea is not counted.
    EXPECT_TRUE(Inside({-5, -6, 18, 14}, cover.x, cover.y, cover.x + cover.width, cover.y + cover.height))
        << cover.x << " " << cover.y << " " << cover.width << " " << cover.height;
}

int CountNear(SDL_Surface* s, uint8_t r, uint8_t g, uint8_t b) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    int count = 0;
    auto* pixels = static_cast<uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            uint8_t* p = pixels + static_cast<ptrdiff_t>(y) * rgba->pitch + static_cast<ptrdiff_t>(x) * 4;
            if (std::abs(p[0] - r) < 12 && std::abs(p[1] - g) < 12 && std::abs(p[2] - b) < 12) ++count;
        }
    }
    SDL_FreeSurface(rgba);
    return count;
}

// A small picture of a shipped level, with and without the solver's run: the
// size follows the level's shape, and only the solved one shows the route.
TEST_F(LevelPictureTest, DrawsAPictureOfTheWholeLevel) {
    ASSERT_FALSE(player->StartError());
    TempDir dir;
    auto solutions = LevelSolutions::Read(std::string(CORSAVO_TEST_DATA) + "/levels/level_solutions.json", "fixture");
    LevelPicture picture(*player);
    for (bool solved : {true, false}) {
        SCOPED_TRACE(solved ? "solved" : "unsolved");
        std::string png = dir.Path() + (solved ? "/solved.png" : "/unsolved.png");
        LevelPicture::Result result;
        auto error = picture.Draw("Level001", solved ? &solutions.at("Level001") : nullptr, png, 400, &result);
        ASSERT_FALSE(error) << *error;
        EXPECT_EQ(result.tutorial, "FixedCannon");
        EXPECT_EQ(result.seconds3Stars, 8);
        EXPECT_EQ(result.routeDrawn, solved);

        SDL_Surface* image = IMG_Load(png.c_str());
        ASSERT_NE(image, nullptr) << IMG_GetError();
        EXPECT_EQ(image->w, 400);
        EXPECT_EQ(image->h, result.height);
        // Level001's markers span 23 by 10.2 units; the picture keeps that
        // shape, with the ranges and the margin around, under the title band.
        float worldAspect = 400.0f / (image->h - LevelPicture::HEADER_PIXELS);
        EXPECT_GT(worldAspect, 1.2f);
        EXPECT_LT(worldAspect, 23.0f / 10.2f);
        int routePixels = CountNear(image, 255, 176, 32);
        if (solved) {
            EXPECT_GT(routePixels, 100);
        } else {
            EXPECT_LT(routePixels, 10);
        }
        SDL_FreeSurface(image);
    }
}

}  // namespace
