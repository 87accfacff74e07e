// Text layout and drawing: wrapping, alignment, colours of runs, and glyphs
// from a system font where ours have none.
#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/render/text_renderer.h"

namespace {

const std::string FONTS = std::string(CORSAVO_ASSET_DIR) + "/fonts/";

struct Surface {
    explicit Surface(SDL_Surface* s) : s(s) {}
    ~Surface() { SDL_FreeSurface(s); }
    SDL_Surface* s;
};

/// Whether some pixel is close to the colour and mostly opaque.
bool HasColour(SDL_Surface* s, Uint8 r, Uint8 g, Uint8 b) {
    auto* pixels = static_cast<Uint32*>(s->pixels);
    for (int i = 0; i < s->w * s->h; ++i) {
        Uint8 pr, pg, pb, pa;
        SDL_GetRGBA(pixels[i], s->format, &pr, &pg, &pb, &pa);
        if (pa > 200 && std::abs(pr - r) < 40 && std::abs(pg - g) < 40 && std::abs(pb - b) < 40) return true;
    }
    return false;
}

/// The summed opacity of every pixel: how much ink the text put down.
long Ink(SDL_Surface* s) {
    long ink = 0;
    auto* pixels = static_cast<Uint32*>(s->pixels);
    for (int i = 0; i < s->w * s->h; ++i) {
        Uint8 pr, pg, pb, pa;
        SDL_GetRGBA(pixels[i], s->format, &pr, &pg, &pb, &pa);
        ink += pa;
    }
    return ink;
}

TEST(TextRendererTest, WrapsAtTheWidthAndKeepsLinesTogether) {
    engine::TextRenderer text;
    engine::TextStyle style{FONTS + "OpenSans-Regular.ttf", 20, 0, engine::TextStyle::Align::Left};
    std::vector<engine::ColoredRun> runs{{"one two three four five six", {1, 1, 1, 1}}};
    auto [w1, h1] = text.Measure(runs, style);
    style.wrapWidth = w1 / 2;
    auto [w2, h2] = text.Measure(runs, style);
    EXPECT_LE(w2, w1 / 2);
    EXPECT_GE(h2, 2 * h1);
    // Narrower than any letter: every letter still shows, one a line.
    style.wrapWidth = 5;
    auto [w3, h3] = text.Measure(runs, style);
    EXPECT_GT(w3, 5);
    EXPECT_EQ(h3, 22 * h1);
    // Line breaks in the text are kept.
    style.wrapWidth = 0;
    EXPECT_EQ(text.Measure({{"a\nb\nc", {}}}, style).second, 3 * h1);
}

struct WrapCase {
    const char* name;
    const char* text;
    const char* widthOf;  // the wrap width is the width of this text
    std::vector<std::string> lines;
};

class TextWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(TextWrap, EndsLinesWhereTheScriptAllows) {
    engine::TextRenderer text;
    engine::TextStyle style{FONTS + "OpenSans-Regular.ttf", 20, 0, engine::TextStyle::Align::Left};
    style.wrapWidth = text.Measure({{GetParam().widthOf, {}}}, style).first;
    EXPECT_EQ(text.LineTexts({{GetParam().text, {}}}, style), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrap,
    testing::Values(WrapCase{"Spaces", "one two three", "one two", {"one two", "three"}},
                    // Japanese has no spaces: any character may end a line...
                    WrapCase{"Japanese", "私たちはもっと良い", "私たちは", {"私たちは", "もっと良", "い"}},
                    // ...but a closing mark stays with the character it closes.
                    WrapCase{"ClosingMark", "良いアプリです。次", "良いアプリです", {"良いアプリで", "す。次"}},
                    WrapCase{"MixedLatinAndKana", "Google Playで評価", "Google Playで", {"Google Playで", "評価"}},
                    // A word wider than the line is cut rather than running off the edge.
                    WrapCase{"LongWord", "abcdefghij", "abcdef", {"abcdef", "ghij"}},
                    // Thai has no spaces between words; the cut never strands a vowel or tone mark.
                    WrapCase{"ThaiMarks", "ที่นี่ที่นี่", "ที่นี่", {"ที่นี่", "ที่นี่"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(TextRendererTest, EachRunKeepsItsColour) {
    engine::TextRenderer text;
    engine::TextStyle style{FONTS + "OpenSans-Bold.ttf", 40, 0, engine::TextStyle::Align::Left};
    Surface s(text.Render({{"RED ", {1, 0, 0, 1}}, {"AQUA", {0, 1, 1, 1}}}, style));
    ASSERT_NE(s.s, nullptr);
    EXPECT_TRUE(HasColour(s.s, 255, 0, 0));
    EXPECT_TRUE(HasColour(s.s, 0, 255, 255));
    EXPECT_FALSE(HasColour(s.s, 0, 0, 255));
}

TEST(TextRendererTest, BoldAndItalicRunsAreDrawnInTheirStyle) {
    engine::TextRenderer text;
    engine::TextStyle style{FONTS + "OpenSans-Regular.ttf", 30, 0, engine::TextStyle::Align::Left};
    // Emboldening thickens the strokes: more ink, and a slightly wider line.
    Surface plain(text.Render({{"Ahoy there", {1, 1, 1, 1}}}, style));
    Surface bold(text.Render({{"Ahoy there", {1, 1, 1, 1}, true, false}}, style));
    ASSERT_NE(plain.s, nullptr);
    ASSERT_NE(bold.s, nullptr);
    EXPECT_GT(bold.s->w, plain.s->w);
    EXPECT_GT(Ink(bold.s), Ink(plain.s) * 11 / 10);
    // A run of each style in one line: only the styled part is thicker.
    Surface mixed(text.Render({{"Ahoy ", {1, 1, 1, 1}}, {"there", {1, 1, 1, 1}, true, false}}, style));
    ASSERT_NE(mixed.s, nullptr);
    EXPECT_GT(Ink(mixed.s), Ink(plain.s));
    EXPECT_LT(Ink(mixed.s), Ink(bold.s));
    Surface italic(text.Render({{"Ahoy", {1, 1, 1, 1}, false, true}}, style));
    EXPECT_NE(italic.s, nullptr);
}

TEST(TextRendererTest, CharactersOurFontLacksComeFromASystemFont) {
    engine::TextRenderer text;
    std::string display = FONTS + "LuckiestGuy_400Regular.ttf";
    // The display font has Latin letters only; Greek comes from elsewhere.
    EXPECT_EQ(text.FontFileFor(display, 30, U'A'), display);
    std::string greek = text.FontFileFor(display, 30, U'Ω');
    EXPECT_NE(greek, display);
    ASSERT_FALSE(greek.empty()) << "no system font with Greek letters";
    engine::TextStyle style{display, 30, 0, engine::TextStyle::Align::Left};
    // The Greek word is as wide as a Latin word of the same length, not empty boxes.
    auto [latin, lh] = text.Measure({{"Kalimera", {}}}, style);
    auto [mixed, mh] = text.Measure({{"Καλημέρα", {}}}, style);
    EXPECT_GT(mixed, latin / 2);
    // A character no font has at all is no crash.
    Surface s(text.Render({{"ok \U0010FFFD", {1, 1, 1, 1}}}, style));
    EXPECT_NE(s.s, nullptr);
}

TEST(TextRendererTest, Utf8RoundTripAndMalformedBytes) {
    std::string text = "aß€😀";
    std::u32string decoded = engine::DecodeUtf8(text);
    EXPECT_EQ(decoded, U"aß€😀");
    std::string back;
    for (char32_t c : decoded) back += engine::EncodeUtf8(c);
    EXPECT_EQ(back, text);
    EXPECT_EQ(engine::DecodeUtf8("a\xff"
                                 "b\xe2\x82"),
              U"a\uFFFDb\uFFFD\uFFFD");
}

}  // namespace

namespace {

TEST(TextFitTest, ShrinksThenWrapsThenCutsWithAnEllipsis) {
    engine::TextRenderer text;
    engine::TextStyle style{FONTS + "OpenSans-Regular.ttf", 40, 0, engine::TextStyle::Align::Left};
    std::vector<engine::ColoredRun> runs{{"About this app", {1, 1, 1, 1}}};
    auto [w, h] = text.Measure(runs, style);
    // Room for it at two thirds of its size: it shrinks to fit, nothing cut.
    style.boxWidth = w * 2 / 3;
    style.boxHeight = h;
    style.minSize = 20;
    engine::TextFit fit = text.Fit(runs, style);
    EXPECT_FALSE(fit.cut);
    EXPECT_LT(fit.size, 40);
    EXPECT_GE(fit.size, 20);
    EXPECT_LE(fit.width, style.boxWidth);
    EXPECT_LE(fit.height, style.boxHeight);
    // Too narrow even at the smallest size: cut, and the line ends in an ellipsis.
    style.boxWidth = w / 4;
    fit = text.Fit(runs, style);
    EXPECT_TRUE(fit.cut);
    EXPECT_EQ(fit.size, 20);
    EXPECT_LE(fit.width, style.boxWidth);
    auto lines = text.LineTexts(runs, style);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "\u2026");
    // A wrapping text takes a second line before it shrinks below it.
    style.boxWidth = style.wrapWidth = w * 3 / 5;
    style.boxHeight = h * 2 + 4;
    fit = text.Fit(runs, style);
    EXPECT_FALSE(fit.cut);
    EXPECT_EQ(text.LineTexts(runs, style).size(), 2u);
}

}  // namespace

namespace {

/// The first row, from the top, with any ink.
int FirstInkedRow(SDL_Surface* s) {
    auto* pixels = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(pixels[y * (s->pitch / 4) + x], s->format, &r, &g, &b, &a);
            if (a > 64) return y;
        }
    }
    return s->h;
}

TEST(TextRendererTest, MarksAboveAndBeforeTheirLettersAreDrawn) {
    engine::TextRenderer text;
    engine::TextStyle style{FONTS + "LuckiestGuy_400Regular.ttf", 60, 0, engine::TextStyle::Align::Left};
    // The same letters with and without their vowel and tone marks: the marks
    // add ink, and they sit above the tallest letter.
    struct Pair {
        const char* marked;
        const char* bare;
    };
    for (Pair p : {Pair{"การตั้งค่า", "การตงคา"}, Pair{"เกี่ยวกับ", "เกยวกบ"}, Pair{"इसके बारे में", "इसक बार म"}}) {
        Surface marked(text.Render({{p.marked, {1, 1, 1, 1}}}, style));
        Surface bare(text.Render({{p.bare, {1, 1, 1, 1}}}, style));
        ASSERT_NE(marked.s, nullptr);
        ASSERT_NE(bare.s, nullptr);
        EXPECT_GT(Ink(marked.s), Ink(bare.s) * 21 / 20) << p.marked;
        EXPECT_LT(FirstInkedRow(marked.s), FirstInkedRow(bare.s) - 3) << p.marked;
    }
}

}  // namespace
