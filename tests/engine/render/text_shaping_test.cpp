// Shaped text against HarfBuzz's own hb-shape on the same font: each sample
// comes out in one font, with the glyphs and positions hb-shape gives for
// its script.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/text_renderer.h"

namespace {

const std::string FONTS = std::string(CORSAVO_ASSET_DIR) + "/fonts/";

struct ShapeCase {
    const char* name;
    const char* text;
    const char* script;  // ISO 15924, as hb-shape takes it
    const char* font;    // the label's font, below assets/fonts
};

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::ostream& operator<<(std::ostream& out, const ShapeCase& c) { return out << c.name; }

class TextShaping : public testing::TestWithParam<ShapeCase> {};

TEST_P(TextShaping, MatchesHbShapeInOneFont) {
    if (Output("command -v hb-shape").empty()) GTEST_SKIP() << "hb-shape is not installed (libharfbuzz-bin)";
    const ShapeCase& c = GetParam();
    constexpr int SIZE = 40;
    engine::TextRenderer text;
    engine::TextStyle style{FONTS + c.font, SIZE, 0, engine::TextStyle::Align::Left};
    auto lines = text.Shape({{c.text, {1, 1, 1, 1}}}, style);
    ASSERT_EQ(lines.size(), 1u);
    const auto& glyphs = lines[0];
    ASSERT_FALSE(glyphs.empty());
    // One font for the whole text: none of it in the label's font, which lacks the script.
    std::string font = glyphs[0].fontFile;
    for (const auto& g : glyphs) EXPECT_EQ(g.fontFile, font) << "glyph " << g.glyph;
    EXPECT_NE(font, FONTS + c.font);

    // hb-shape at the same scale: 1/64 pixel units. The text goes in a file,
    // so the command line's encoding does not matter.
    std::string file = testing::TempDir() + "shape_" + c.name + ".txt";
    if (FILE* f = fopen(file.c_str(), "wb")) {
        fputs(c.text, f);
        fclose(f);
    }
    std::string out =
        Output("LC_ALL=C.UTF-8 hb-shape --no-glyph-names --font-funcs=ot --font-size=" + std::to_string(SIZE * 64) +
               " --script=" + c.script + " --direction=ltr -O json --text-file=" + Quote(file) + " " + Quote(font));
    std::remove(file.c_str());
    auto expected = nlohmann::json::parse(out, nullptr, false);
    ASSERT_TRUE(expected.is_array()) << out;
    ASSERT_EQ(glyphs.size(), expected.size()) << out;
    int pen = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(glyphs[i].glyph, e["g"].get<unsigned>()) << "glyph " << i << " of " << out;
        EXPECT_EQ(glyphs[i].x, pen + e["dx"].get<int>()) << "glyph " << i << " of " << out;
        EXPECT_EQ(glyphs[i].y, e["dy"].get<int>()) << "glyph " << i << " of " << out;
        pen += e["ax"].get<int>();
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, TextShaping,
                         testing::Values(
                             // Vowel signs before their consonant, conjuncts, nasal marks.
                             ShapeCase{"HindiAbout", "इसके बारे में", "Deva", "LuckiestGuy_400Regular.ttf"},
                             ShapeCase{"HindiSettings", "सेटिंग्स", "Deva", "LuckiestGuy_400Regular.ttf"},
                             ShapeCase{"HindiLanguage", "भाषा चुनें", "Deva", "OpenSans-Regular.ttf"},
                             // Two-part vowel signs around their consonant.
                             ShapeCase{"BengaliSettings", "সেটিংস", "Beng", "LuckiestGuy_400Regular.ttf"},
                             ShapeCase{"BengaliAbout", "সম্পর্কে", "Beng", "OpenSans-Regular.ttf"},
                             // Marks above and below the base, stacked tone marks.
                             ShapeCase{"ThaiSettings", "การตั้งค่า", "Thai", "LuckiestGuy_400Regular.ttf"},
                             ShapeCase{"ThaiAbout", "เกี่ยวกับ", "Thai", "OpenSans-Regular.ttf"}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
