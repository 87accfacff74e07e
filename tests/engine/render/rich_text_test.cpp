// Markup of UI text: well-formed, nested, and broken.
#include "engine/render/rich_text.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::ParseMarkupColor;
using engine::ParseRichText;
using engine::TextRun;

namespace {

const Color RED{1, 0, 0, 1};
const Color LIME{0, 1, 0, 1};
const Color BLUE{0, 0, 1, 1};
const Color AQUA{0, 1, 1, 1};

// The values fill text, colour, bold and italic in that order. An empty colour means the run sets
// none of its own, which the test tells apart from every set colour.
TextRun Plain(const char* text) { return {text, std::nullopt, false, false}; }
TextRun Colored(const char* text, Color c) { return {text, c, false, false}; }

// One row of the table: the markup fed in and the exact runs it must give. The name ends up in the
// test's own name, so it has to be unique and made of letters and digits.
struct MarkupCase {
    const char* name;
    const char* markup;
    std::vector<TextRun> runs;
};

class RichTextTest : public testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextTest, ProducesTheRuns) {
    const MarkupCase& c = GetParam();
    std::vector<TextRun> runs = ParseRichText(c.markup);
    // This must stop the test on a mismatch, because the loop uses one index for both lists and
    // would read past the shorter one.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, c.runs[i].text) << c.markup << " run " << i;
        // Checked apart from the channels, since the guard below skips them when either side has
        // no colour and would hide a missing one.
        EXPECT_EQ(runs[i].color.has_value(), c.runs[i].color.has_value()) << c.markup << " run " << i;
        if (runs[i].color && c.runs[i].color) {
            // One step of an 8-bit channel is 1/255, about 0.0039, so this tolerance forgives
            // float rounding but still fails a channel that is off by one.
            EXPECT_NEAR(runs[i].color->r, c.runs[i].color->r, 1e-3f);
            EXPECT_NEAR(runs[i].color->g, c.runs[i].color->g, 1e-3f);
            EXPECT_NEAR(runs[i].color->b, c.runs[i].color->b, 1e-3f);
            EXPECT_NEAR(runs[i].color->a, c.runs[i].color->a, 1e-3f);
        }
        EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.markup << " run " << i;
        EXPECT_EQ(runs[i].italic, c.runs[i].italic) << c.markup << " run " << i;
    }
}

// Closing a colour goes back to the one around it: in Nested, c is red again after the inner tag
// and d has no colour. In CrossedTagsCloseTheirOwnKind, </b> ends bold while the colour stays
// open, so y is red but not bold. Red and #FF0000 are the same style, so SameStyleMerges expects
// one run "ab", not two. A tag that cannot be read stays in the text in full, and its closing tag
// then has nothing to close and stays too.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTest,
    testing::Values(
        MarkupCase{"Empty", "", {}}, MarkupCase{"NoTags", "Hello, sailor", {Plain("Hello, sailor")}},
        MarkupCase{"NamedColour", "a<color=red>b</color>c", {Plain("a"), Colored("b", RED), Plain("c")}},
        MarkupCase{"HexColours",
                   "<color=#0000FF>x</color><color=#FF000080>y</color>",
                   {Colored("x", BLUE), Colored("y", {1, 0, 0, 128.0f / 255})}},
        MarkupCase{"Nested",
                   "<color=red>a<color=#00FF00>b</color>c</color>d",
                   {Colored("a", RED), Colored("b", LIME), Colored("c", RED), Plain("d")}},
        MarkupCase{"UnclosedRunsToTheEnd", "x<color=blue>abc", {Plain("x"), Colored("abc", BLUE)}},
        MarkupCase{
            "UnclosedInnerReturnsToNothingElse", "<color=red>a<color=blue>b", {Colored("a", RED), Colored("b", BLUE)}},
        MarkupCase{"StrayCloseIsText", "a</color>b", {Plain("a</color>b")}},
        MarkupCase{"UnknownNameIsText", "<color=nope>x</color>", {Plain("<color=nope>x</color>")}},
        MarkupCase{"BadHexIsText", "<color=#GG0000>x", {Plain("<color=#GG0000>x")}},
        MarkupCase{"ShortHexIsText", "<color=#F00>x", {Plain("<color=#F00>x")}},
        MarkupCase{"EmptyValueIsText", "<color=>x", {Plain("<color=>x")}},
        MarkupCase{"NoClosingBracketIsText", "a<color=red", {Plain("a<color=red")}},
        MarkupCase{"LoneBracketsAreText", "1 < 2 > 0", {Plain("1 < 2 > 0")}},
        MarkupCase{"BracketBeforeTag", "<<color=red>x", {Plain("<"), Colored("x", RED)}},
        MarkupCase{"QuotedAndAnyCase", "<COLOR=\"Aqua\">x</Color>", {Colored("x", AQUA)}},
        MarkupCase{"EmptyRunsAreDropped", "<color=red></color>", {}},
        MarkupCase{"SameStyleMerges", "<color=red>a</color><color=#FF0000>b</color>", {Colored("ab", RED)}},
        MarkupCase{"BoldAndItalic",
                   "<b>x<i>y</i></b>z",
                   {{"x", std::nullopt, true, false}, {"y", std::nullopt, true, true}, Plain("z")}},
        MarkupCase{"StrayBoldCloseIsText", "x</b>", {Plain("x</b>")}},
        MarkupCase{"CrossedTagsCloseTheirOwnKind",
                   "<b><color=red>x</b>y</color>",
                   {{"x", RED, true, false}, Colored("y", RED)}},
        MarkupCase{"Utf8PassesThrough", "Ré<color=red>gât</color>e", {Plain("Ré"), Colored("gât", RED), Plain("e")}}),
    [](const testing::TestParamInfo<MarkupCase>& paramInfo) { return paramInfo.param.name; });

TEST(MarkupColorTest, KnowsTheNamedColours) {
    for (const char* name :
         {"black", "white",     "red",   "green",  "blue", "yellow", "cyan",   "aqua", "magenta", "orange", "grey",
          "gray",  "lightblue", "brown", "purple", "lime", "navy",   "silver", "teal", "maroon",  "olive"}) {
        EXPECT_TRUE(ParseMarkupColor(name).has_value()) << name;
    }
    // These compare with == and no tolerance, so a name and its hex form must give identical
    // values. Two empty results would also be equal, but the loop above fails if one of these
    // names is not known.
    EXPECT_EQ(ParseMarkupColor("aqua"), ParseMarkupColor("#00FFFF"));
    EXPECT_EQ(ParseMarkupColor("cyan"), ParseMarkupColor("aqua"));
    EXPECT_EQ(ParseMarkupColor("grey"), ParseMarkupColor("#808080"));
    EXPECT_EQ(ParseMarkupColor("orange"), ParseMarkupColor("#FFA500"));
    // Mixed case in the name and small letters in the hex digits: neither may matter.
    EXPECT_EQ(ParseMarkupColor("LightBlue"), ParseMarkupColor("#add8e6"));
    EXPECT_FALSE(ParseMarkupColor("").has_value());
    EXPECT_FALSE(ParseMarkupColor("#12345").has_value());
    // Starts with a known name, so matching only the beginning of the value would wrongly accept
    // it.
    EXPECT_FALSE(ParseMarkupColor("reddish").has_value());
}

// The first </color> closes yellow and vanishes. The second has nothing left to close, so it is
// text and survives, along with the space before it.
TEST(RichTextTest, PlainTextDropsTheMarkupOnly) {
    EXPECT_EQ(engine::PlainText(ParseRichText("<b>Score</b>: <color=yellow>12</color> </color>")),
              "Score: 12 </color>");
}

}  // namespace
