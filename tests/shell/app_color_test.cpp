// The app colour as six hexadecimal digits, and the Android colour integer
// made from it.
#include "shell/app_color.h"

#include <cstdio>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

// A colour text is parsed and turned back into an integer with alpha in the top byte, then red,
// green and blue. Text that cannot be read gives opaque black, so callers get a usable colour and
// no error.
struct ColorCase {
    const char* name;
    const char* text;
    uint32_t argb;
    friend void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }
};

class AppColorParse : public testing::TestWithParam<ColorCase> {};

TEST_P(AppColorParse, GivesOpaqueChannelsAndTheirArgb) {
    engine::Color color = AppColor::Parse(GetParam().text);
    EXPECT_EQ(color.a, 1.0f);
    EXPECT_EQ(AppColor::ToArgb(color), GetParam().argb);
}

// Only the first six digits are read: the last two of "31ACD6FF" are not taken as alpha. Fewer
// than six, or a character that is no hexadecimal digit, gives black.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppColorParse,
    testing::Values(ColorCase{"Upper", "2A7FB8", 0xFF2A7FB8u}, ColorCase{"Lower", "ff8000", 0xFFFF8000u},
                    ColorCase{"White", "FFFFFF", 0xFFFFFFFFu}, ColorCase{"ExtraDigitsIgnored", "31ACD6FF", 0xFF31ACD6u},
                    ColorCase{"Empty", "", 0xFF000000u}, ColorCase{"FiveDigits", "FFFFF", 0xFF000000u},
                    ColorCase{"NotHex", "GG0000", 0xFF000000u}, ColorCase{"HashPrefix", "#FFFFF", 0xFF000000u}),
    [](const testing::TestParamInfo<ColorCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(AppColor, ChannelsAreFractionsOf255) {
    engine::Color color = AppColor::Parse("FF8000");
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    EXPECT_FLOAT_EQ(color.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(color.b, 0.0f);
}

TEST(AppColor, EveryChannelValueSurvivesTheRoundTrip) {
    for (uint32_t v = 0; v < 256; ++v) {
        // Six digits and the terminating zero.
        char text[7];
        std::snprintf(text, sizeof text, "%02X%02X%02X", v, 255 - v, v);
        // Green runs against red and blue, so swapped channels show: 1 gives "01FE01" and
        // 0xFF01FE01.
        uint32_t expected = 0xFF000000u | v << 16 | (255 - v) << 8 | v;
        ASSERT_EQ(AppColor::ToArgb(AppColor::Parse(text)), expected) << text;
    }
}

}  // namespace
