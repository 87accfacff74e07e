// The colour tools: hex round trips, the strict digit rule, clamping, the
// contrast decision at known points and its cache, the palette search.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "widgets/zorvik_color_tools.h"

namespace {

using T = ZorvikColorTools;

// Checks the colour conversions as pure functions, going from hex text to float or byte colours
// and back, mostly with exact equality. Malformed text must come back as transparent black, and
// components out of range must be clamped. The contrast tests also touch state shared by the whole
// process, a cache keyed by the text and a counter of decisions, so they compare the counter with
// its earlier value.
TEST(ColourTools, EveryByteSurvivesTheRoundTripThroughHex) {
    for (int v = 0; v < 256; ++v) {
        // Red rises while green falls, so every byte value passes through both channels.
        const engine::Color c = T::Color32ToColor({static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), 0, 255});
        const std::string hex = T::ColorToString(c);
        // Writing truncates, so a product landing just under v would come out as v - 1. Trying all
        // 256 values rules that out.
        EXPECT_EQ(T::StringToColor(hex), c) << v;
        // The byte colour takes its alpha from the second argument, here 7, and not from the
        // colour's own alpha of 1.
        EXPECT_EQ(T::ColorToColor32(c, 7), (Color32{static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), 0, 7}));
    }
    EXPECT_EQ(T::ColorToString(T::StringToColor("31acd6")), "31ACD6");
    EXPECT_EQ(T::StringToColor("31ACD6"), (engine::Color{49 / 255.0f, 172 / 255.0f, 214 / 255.0f, 1}));
    EXPECT_EQ(T::Color32ToString(T::StringToColor32("0a1B2c3D")), "0A1B2C3D");
    // Red sits in the lowest byte and alpha in the highest, so the packed number reads in reverse
    // order of the text.
    EXPECT_EQ(T::StringToColor32("0A1B2C3D").Packed(), 0x3D2C1B0Au);
    EXPECT_EQ(T::StringToColor("31ACD6FFjunk"), T::StringToColor("31ACD6"));  // characters after the sixth are ignored
}

// The flag picks the reader: eight digits with alpha when true, otherwise six digits.
struct BadHex {
    const char* text;
    bool is32;
};

class ColourToolsBadHex : public testing::TestWithParam<BadHex> {};

TEST_P(ColourToolsBadHex, IsTransparentBlackNotAnException) {
    const BadHex& bad = GetParam();
    if (bad.is32) {
        EXPECT_TRUE(T::Color32Is0000(T::StringToColor32(bad.text))) << bad.text;
    } else {
        EXPECT_EQ(T::StringToColor(bad.text), (engine::Color{0, 0, 0, 0})) << bad.text;
    }
}

// Apart from the short ones, these texts have enough characters but hold a space, sign or 0x
// prefix that a lenient number parser could accept. 1234567 is long enough for six digits but one
// short of eight.
INSTANTIATE_TEST_SUITE_P(Cases, ColourToolsBadHex,
                         testing::Values(BadHex{"12345", false}, BadHex{"", false}, BadHex{"GG0000", false},
                                         BadHex{" 10000", false}, BadHex{"+10000", false}, BadHex{"0x1234", false},
                                         BadHex{"12-456", false}, BadHex{"1234567", true}, BadHex{"112233 4", true},
                                         BadHex{"0x112233", true}));

TEST(ColourTools, ComponentsOutsideTheRangeAreClampedNotWrapped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Red is capped at FF, and both the negative component and NaN become 00.
    EXPECT_EQ(T::ColorToString({1.01f, -0.5f, nan, 1}), "FF0000");
    EXPECT_EQ(T::ColorToString({2.0f, 1.0f, 0.5f, 1}), "FFFF7F");  // 127.5 truncates
    // 0.999 * 255 is about 254.7, which truncates to 254. The alpha of 0.2 is ignored in favour of
    // 9.
    EXPECT_EQ(T::ColorToColor32({-1, 300, 0.999f, 0.2f}, 9), (Color32{0, 255, 254, 9}));
}

TEST(ColourTools, SameColourComparesUpperCasedNames) {
    const engine::Color c = T::StringToColor("31ACD6");
    EXPECT_TRUE(T::IsSameColor(c, "31acd6"));
    EXPECT_FALSE(T::IsSameColor(c, "31ACD7"));
    EXPECT_TRUE(T::IsSameColor(Color32{0x31, 0xAC, 0xD6, 0x80}, "31acd680"));
    // A byte colour is named with eight digits, 31ACD680, so a six-digit name cannot match even
    // when red, green and blue agree.
    EXPECT_FALSE(T::IsSameColor(Color32{0x31, 0xAC, 0xD6, 0x80}, "31ACD6"));
}

TEST(ColourTools, ContrastAtKnownPoints) {
    const engine::Color black{0, 0, 0, 1};
    const engine::Color white{1, 1, 1, 1};
    EXPECT_EQ(T::GetContrastColor("FFFFFF"), black);
    EXPECT_EQ(T::GetContrastColor("000000"), white);
    // Middle grey still gets white: the dividing line lies between this luminance and that of the
    // next grey, well below one half.
    EXPECT_EQ(T::GetContrastColor("808080"), white);  // luminance about 0.22
    EXPECT_EQ(T::GetContrastColor("8A8A8A"), black);  // about 0.254, above the line
    EXPECT_EQ(T::GetContrastColor("00FF00"), black);  // green weighs most
    EXPECT_EQ(T::GetContrastColor("0000FF"), white);
    EXPECT_EQ(T::GetContrastColor("not a colour"), white);  // reads as transparent black
}

TEST(ColourTools, ContrastIsDecidedOncePerExactString) {
    // Earlier tests may have raised the counter, so only differences count. The text must be new
    // to the cache, or the first call would add nothing.
    const size_t before = T::ContrastDecisionsComputed();
    T::GetContrastColor("A1B2C3");
    T::GetContrastColor("A1B2C3");
    EXPECT_EQ(T::ContrastDecisionsComputed(), before + 1);
    T::GetContrastColor("a1b2c3");  // another key, decided again
    EXPECT_EQ(T::ContrastDecisionsComputed(), before + 2);
}

TEST(ColourTools, PaletteSearchFindsTheFirstEqualEntry) {
    const engine::Color a{0.1f, 0.2f, 0.3f, 1};
    const engine::Color b{0.4f, 0.5f, 0.6f, 1};
    // With b at positions 1 and 2 the lower index wins.
    EXPECT_EQ(T::GetColorIndex(b, {a, b, b}), 1);
    EXPECT_EQ(T::GetColorIndex({0.4f, 0.5f, 0.6f, 0.5f}, {a, b}), -1);  // alpha counts
    EXPECT_EQ(T::GetColorIndex({0.4f, 0.5f, 0.6001f, 1}, {a, b}), -1);
    EXPECT_EQ(T::GetColorIndex(a, {}), -1);
}

}  // namespace
