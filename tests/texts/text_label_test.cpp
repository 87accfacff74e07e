// The label component: a scene label with a TextProvider shows its catalogue
// text before the first frame it is drawn in, switches when the language
// reload calls UpdateText, and an object without a label is left alone.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/ui_text.h"
#include "texts_test_support.h"

namespace {

using Json = nlohmann::json;

Json Label(const std::string& name, const std::string& idText, const std::string& authored = "authored") {
    return {{"name", name},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "Text"}, {"text", authored}},
              {{"type", "TextProvider"}, {"idText", idText}}}}};
}

Json Scene(Json children) {
    return {
        {"objects", {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", std::move(children)}}}}};
}

class TextLabelTest : public testing::Test {
protected:
    engine::Text& LabelText(const std::string& name) {
        return *texts.world.FindRoot("Canvas")->FindChild(name)->GetComponent<engine::Text>();
    }
    TextProvider& Provider(const std::string& name) {
        return *texts.world.FindRoot("Canvas")->FindChild(name)->GetComponent<TextProvider>();
    }

    CatalogueScope shipped;
    TextsWorld texts;
};

TEST_F(TextLabelTest, ShowsTheTextBeforeItsFirstFrameAndSwitchesWithTheLanguage) {
    texts.App().texts["Win"] = "Stage clear!";
    texts.Load(Scene({Label("Title", "SettingsTitle"), Label("Game", "Win"), Label("Missing", "NoSuchText")}));
    texts.world.Step(TextsWorld::FRAME);
    EXPECT_EQ(LabelText("Title").GetText(), "Settings");
    EXPECT_EQ(LabelText("Game").GetText(), "Stage clear!");
    EXPECT_EQ(LabelText("Missing").GetText(), "");  // the authored text is replaced by what the catalogue answers

    texts.SetLanguage(ZorvikLanguage::Japanese);
    texts.world.Step(TextsWorld::FRAME);
    EXPECT_EQ(LabelText("Title").GetText(), "Settings");  // nothing reloads by itself
    for (TextProvider* provider : texts.world.FindAll<TextProvider>()) provider->UpdateText();
    EXPECT_EQ(LabelText("Title").GetText(), "設定");
}

TEST_F(TextLabelTest, ANewIdTakesEffectAtTheNextUpdate) {
    texts.Load(Scene({Label("Title", "SettingsTitle")}));
    texts.world.Step(TextsWorld::FRAME);
    Provider("Title").SetIdText("AboutTitle");
    texts.world.Step(TextsWorld::FRAME);
    EXPECT_EQ(LabelText("Title").GetText(), "Settings");
    Provider("Title").UpdateText();
    EXPECT_EQ(LabelText("Title").GetText(), "About");
}

TEST_F(TextLabelTest, WithoutALabelItDoesNothing) {
    engine::LogCapture log;
    texts.Load(Scene({{{"name", "Bare"}, {"components", {{{"type", "TextProvider"}, {"idText", "SettingsTitle"}}}}}}));
    texts.world.Step(TextsWorld::FRAME);
    Provider("Bare").UpdateText();
    EXPECT_EQ(texts.world.FindRoot("Canvas")->FindChild("Bare")->GetComponent<engine::Text>(), nullptr);
    for (const auto& e : log.Entries()) EXPECT_NE(e.level, engine::Log::Level::Error) << e.message;
}

}  // namespace

namespace {

// The sampler scene used to look at every script on screen: all its labels
// find a text, so a screenshot of it shows the catalogue, not blanks.
TEST(TextSamplerSceneTest, EveryLabelShowsACatalogueText) {
    std::ifstream in(std::string(CORSAVO_TEST_DATA) + "/texts/scenes/TextSampler.json");
    ASSERT_TRUE(in) << "no sampler scene";
    Json scene = Json::parse(in);
    CatalogueScope shipped;
    TextsWorld texts(ZorvikLanguage::Hindi);
    texts.App().texts["TutorialRedCross"] = "the game's text";
    texts.Load(scene);
    texts.world.Step(TextsWorld::FRAME);
    int labels = 0;
    for (TextProvider* provider : texts.world.FindAll<TextProvider>()) {
        ++labels;
        EXPECT_FALSE(provider->GetComponent<engine::Text>()->GetText().empty()) << provider->IdText();
    }
    EXPECT_GE(labels, 10);
}

}  // namespace
