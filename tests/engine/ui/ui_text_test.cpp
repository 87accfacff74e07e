// Text labels: authored fields, the default font, runs and the change counter.
#include "engine/ui/ui_text.h"

#include <gtest/gtest.h>

#include "ui_test_support.h"

using engine::Text;
using uitest::json;
using uitest::Object;

namespace {

class TextTest : public uitest::UiTest {};

TEST_F(TextTest, AuthoredFieldsAndDefaults) {
    // Title sets its fields away from the defaults, while Default gives only its type, so the
    // second label shows what an author gets by leaving everything out.
    Load({uitest::CanvasObject("Canvas", {Object("Title", json::array({{{"type", "Text"},
                                                                        {"text", "<color=red>Ready</color>"},
                                                                        {"fontSize", 40},
                                                                        {"alignment", "BottomRight"},
                                                                        {"wrap", false},
                                                                        {"color", "#00000080"}}})),
                                          Object("Default", json::array({{{"type", "Text"}}}))})});
    Text& title = Get<Text>("Canvas/Title");
    EXPECT_EQ(title.GetText(), "<color=red>Ready</color>");
    // GetText keeps the markup as authored; the displayed text has the tags taken out.
    EXPECT_EQ(title.DisplayedText(), "Ready");
    EXPECT_EQ(title.FontSize(), 40);
    // The single authored word "BottomRight" is read back as two separate axes.
    EXPECT_EQ(title.HorizontalAlignment(), Text::Horizontal::Right);
    EXPECT_EQ(title.VerticalAlignment(), Text::Vertical::Bottom);
    EXPECT_FALSE(title.Wrap());
    // The last two hex digits of the colour are alpha: 0x80 is 128 of 255, about 0.5.
    EXPECT_FLOAT_EQ(title.Alpha(), 128.0f / 255);

    Text& plain = Get<Text>("Canvas/Default");
    // The font field itself stays unset; only FontPath fills in the default, so the two have to be
    // told apart.
    EXPECT_FALSE(plain.Font().IsSet());
    EXPECT_EQ(plain.FontPath(), "fonts/OpenSans-Regular.ttf");
    EXPECT_EQ(plain.GetAlignment(), Text::Alignment::TopLeft);
    EXPECT_TRUE(plain.RichText());
    EXPECT_TRUE(plain.Runs().empty());
}

TEST_F(TextTest, AnUnknownAlignmentNamesTheChoices) {
    // Calls the loader directly because the fixture's Load asserts that loading succeeds.
    auto error = world.LoadSceneFromJson(
        "Bad", json{{"objects", {Object("T", json::array({{{"type", "Text"}, {"alignment", "Centre"}}}))}}},
        "scenes/Bad.json");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("/objects/0/components/0/alignment"), std::string::npos) << *error;
    EXPECT_NE(error->find("MiddleCenter"), std::string::npos) << *error;
    EXPECT_NE(error->find("\"Centre\""), std::string::npos) << *error;
}

TEST(TextVersionTest, GrowsOnEveryChangeThatAltersTheDrawing) {
    engine::World world;
    Text& text = world.CreateObject("T").AddComponent<Text>();
    unsigned v = text.Version();
    text.SetText("a");
    EXPECT_GT(text.Version(), v);
    v = text.Version();
    text.SetText("a");  // the same value is no change
    EXPECT_EQ(text.Version(), v);
    // Each setter gets a value the label does not hold yet, since setting an equal one leaves the
    // version alone. v is read again after every change, so each setter is checked by itself, and
    // by growth rather than by an exact step.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { text.SetFontSize(30); }, [&] { text.SetAlignment(Text::Alignment::MiddleCenter); },
             [&] { text.SetWrap(false); }, [&] { text.SetRichText(false); },
             [&] { text.SetFont({"fonts/Other.ttf"}); }}) {
        change();
        EXPECT_GT(text.Version(), v);
        v = text.Version();
    }
}

TEST(TextVersionTest, RunsFollowTheTextAndTheRichTextSwitch) {
    engine::World world;
    Text& text = world.CreateObject("T").AddComponent<Text>();
    text.SetText("<b>7</b>");
    // The size is asserted, not just expected, because the next line indexes the first run.
    ASSERT_EQ(text.Runs().size(), 1u);
    EXPECT_TRUE(text.Runs()[0].bold);
    // The text is not set again: flipping the switch alone has to rebuild the runs, and the tags
    // then become plain characters of a single run that is not bold.
    text.SetRichText(false);
    ASSERT_EQ(text.Runs().size(), 1u);
    EXPECT_EQ(text.Runs()[0].text, "<b>7</b>");
    EXPECT_FALSE(text.Runs()[0].bold);
    text.SetText("8");
    EXPECT_EQ(text.DisplayedText(), "8");
}

}  // namespace
