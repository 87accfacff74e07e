// The settings screen's language list built from the shipped row template:
// one row per offered language, setting the rows up changes nothing, a choice
// changes the language once and shows every label in it, and a list that is
// leaving changes nothing.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/ui/ui_pointer.h"
#include "shell/shell_test_support.h"
#include "texts/language_group_controller.h"
#include "texts_test_support.h"

namespace {

using L = ZorvikLanguage;
using testing::ElementsAre;

// Supplies the offered languages to the list under test. AppLanguages() hands back the vector
// given at construction, and its order is the row order the tests read back. The system language
// is reported as Unknown.
class OfferedLanguages : public LanguageHandOver {
public:
    explicit OfferedLanguages(std::vector<ZorvikLanguage> offered) : offered(std::move(offered)) {}
    std::vector<ZorvikLanguage> AppLanguages() override { return offered; }
    ZorvikLanguage ExtendedSystemLanguage() override { return L::Unknown; }
    std::vector<ZorvikLanguage> offered;
};

/// Sets the offered languages before the world's first scene starts.
struct Offer {
    explicit Offer(std::vector<ZorvikLanguage> languages) {
        // Replaces only the languages entry of the current hand-overs. The shared_ptr keeps the
        // object alive after this constructor returns, which is why Offer itself holds nothing.
        ShellHandOvers::Current().languages = std::make_shared<OfferedLanguages>(std::move(languages));
    }
};

class LanguageList : public testing::Test {
protected:
    LanguageList() : LanguageList(L::Spanish) {}
    // The value given here overrides the Spanish initialiser on the texts member. By the time this
    // body runs, the offer and the catalogue are already in place, because members are built in
    // declaration order.
    explicit LanguageList(ZorvikLanguage current) : texts(current) {
        texts.Load({{"objects",
                     {{{"name", "Title"},
                       {"components", {{{"type", "Text"}}, {{"type", "TextProvider"}, {"idText", "SettingsTitle"}}}}},
                      {{"name", "List"},
                       {"components",
                        {{{"type", "ToggleGroup"}},
                         {{"type", "LanguageGroupController"},
                          {"toggleGroup", {{"ref", "List"}}},
                          {"languageToggleTemplate", {{"template", "LanguageToggle"}}}}}}}}}});
        // One step lets the loaded objects start. After it the title shows the catalogue text of
        // the current language, while the list still has no rows until Fill() is called.
        texts.world.Step(TextsWorld::FRAME);
        group = texts.world.FindFirst<LanguageGroupController>();
        title = texts.world.FindRoot("Title")->GetComponent<engine::Text>();
    }
    // Builds the rows with a callback that counts the changes, then steps once so the new rows
    // have started before a test looks at them. Anything the set-up itself fired would therefore
    // show up in changes.
    void Fill() {
        group->FillLanguageList([this] { ++changes; });
        texts.world.Step(TextsWorld::FRAME);
    }
    // at() throws for an index past the last row, so a list that came out too short fails the test
    // instead of reading beyond the vector.
    LanguageToggleController& Row(size_t i) { return *group->ToggleControllers().at(i).Get(); }
    std::string RowLabel(size_t i) {
        return Row(i).Object().FindChild("Label")->GetComponent<engine::Text>()->GetText();
    }
    // Lists the on or off state of the rows in list order, so one comparison covers both the
    // chosen row and the ones that must be off.
    std::vector<bool> States() {
        std::vector<bool> on;
        for (const auto& row : group->ToggleControllers()) on.push_back(row->GetToggle()->IsOn());
        return on;
    }
    std::string Stored() { return texts.world.Prefs().GetString("settings/language"); }

    // The order of these members matters: the scope is opened before Offer writes into the
    // hand-overs, and both the offer and the catalogue come before the world that uses them.
    HandOversScope scope;
    Offer offer{{L::English, L::Spanish, L::French}};
    CatalogueScope catalogue;
    TextsWorld texts{L::Spanish};
    LanguageGroupController* group = nullptr;
    engine::Text* title = nullptr;
    int changes = 0;
};

TEST_F(LanguageList, HasOneRowPerOfferedLanguageInOrderAndSettingUpChangesNothing) {
    EXPECT_EQ(title->GetText(), "Configuración");
    Fill();
    ASSERT_EQ(group->ToggleControllers().size(), 3u);
    EXPECT_EQ(Row(0).Language(), L::English);
    EXPECT_EQ(Row(2).Language(), L::French);
    EXPECT_EQ(RowLabel(0), "English");
    EXPECT_EQ(RowLabel(1), "Español");
    EXPECT_EQ(RowLabel(2), "Français");
    EXPECT_THAT(States(), ElementsAre(false, true, false)) << "on for the current language";
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Row(i).Object().Parent(), &group->Object());
        EXPECT_TRUE(Row(i).IsEnabled());
        // The rows must share the toggle group on the list's own object, since it is this group
        // that switches the old row off when another is chosen.
        EXPECT_EQ(Row(i).GetToggle()->Group(), group->GetComponent<engine::ToggleGroup>());
    }
    // Spanish is on by now, so a row was switched on during set-up without that counting as a
    // choice.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(texts.App().Language(), L::Spanish);
}

TEST_F(LanguageList, AChoiceChangesTheLanguageOnceAndEveryLabelFollows) {
    Fill();
    // Switching French on makes the group switch Spanish off, so two toggles change but one
    // callback runs. The language, the stored code and the title are checked without another step,
    // so they must follow within this call.
    Row(2).GetToggle()->SetIsOn(true);
    EXPECT_EQ(changes, 1) << "the row switched off by the group fires nothing";
    EXPECT_EQ(texts.App().Language(), L::French);
    EXPECT_EQ(Stored(), "fr");
    EXPECT_EQ(title->GetText(), "Paramètres");
    EXPECT_THAT(States(), ElementsAre(false, false, true));

    Row(0).OnClickLabel();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Stored(), "en");
    EXPECT_EQ(title->GetText(), "Settings");
    // English is on from the call before, so repeating the choice must leave the count at 2.
    Row(0).OnClickLabel();
    EXPECT_EQ(changes, 2) << "the row that is on already changes nothing";
}

TEST_F(LanguageList, TappingTheLabelIsAChoice) {
    Fill();
    engine::Button* label = Row(0).Object().FindChild("Label")->GetComponent<engine::Button>();
    ASSERT_NE(label, nullptr);
    engine::PointerEvent click;
    // Clicks the button rather than calling OnClickLabel(), so the template's link from the label
    // to its row is tested as well.
    label->OnPointerClick(click);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(texts.App().Language(), L::English);
}

TEST_F(LanguageList, RowsOfAListThatIsLeavingChangeNothing) {
    Fill();
    // From this call on the list counts as leaving. Both ways of choosing are then tried, the
    // toggle of one row and the label of another.
    group->OnBeforeLoadScene();
    Row(0).GetToggle()->SetIsOn(true);
    Row(2).OnClickLabel();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(texts.App().Language(), L::Spanish);
    // The store holds "es" although no row was chosen, so the value was there before and must
    // survive both attempts.
    EXPECT_EQ(Stored(), "es");
}

/// The current language is one the app does not offer (a Japanese system).
class UnofferedLanguageList : public LanguageList {
protected:
    // Japanese is not among the three languages of the fixture's Offer, so no row matches the
    // current language.
    UnofferedLanguageList() : LanguageList(L::Japanese) {}
};

TEST_F(UnofferedLanguageList, NoRowIsOnAndTappingAnyRowChoosesItsLanguage) {
    Fill();
    EXPECT_THAT(States(), ElementsAre(false, false, false)) << "no row stands for Japanese";
    EXPECT_EQ(changes, 0);
    // The first row, whose toggle an eager group would have switched on, is a choice like any other.
    engine::PointerEvent click;
    // A pointer click, unlike SetIsOn(), takes the path of a real tap. Had the first row been
    // switched on during set-up, this tap would not have been a change to English.
    Row(0).GetToggle()->OnPointerClick(click);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(texts.App().Language(), L::English);
    EXPECT_EQ(Stored(), "en");
    EXPECT_EQ(title->GetText(), "Settings");
    EXPECT_THAT(States(), ElementsAre(true, false, false));
}

TEST_F(UnofferedLanguageList, TappingALabelChoosesItsLanguageToo) {
    Fill();
    engine::PointerEvent click;
    Row(1).Object().FindChild("Label")->GetComponent<engine::Button>()->OnPointerClick(click);
    EXPECT_EQ(Stored(), "es");
    EXPECT_THAT(States(), ElementsAre(false, true, false));
}

TEST_F(LanguageList, ATemplateWithoutARowControllerIsReported) {
    engine::LogCapture log;
    // Loads a second scene whose row template lacks the controller. The fixture's group pointer
    // belongs to the first scene, so the list is looked up again below.
    texts.Load({{"objects",
                 {{{"name", "List"},
                   {"components",
                    {{{"type", "LanguageGroupController"}, {"languageToggleTemplate", {{"template", "FadeIn"}}}}}}}}}});
    texts.world.Step(TextsWorld::FRAME);
    auto* broken = texts.world.FindFirst<LanguageGroupController>();
    // No row can be made, so no choice can call back and a null callback will do. The message
    // names "en" because English is the first language offered.
    broken->FillLanguageList(nullptr);
    EXPECT_TRUE(broken->ToggleControllers().empty());
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error,
                             "LanguageGroupController: template \"FadeIn\" has no LanguageToggleController; no row "
                             "for \"en\""));
}

}  // namespace
