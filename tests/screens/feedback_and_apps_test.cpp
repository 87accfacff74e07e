// The shipped feedback and other-apps screens: rating and writing switch the
// feedback request off and back does not; the app list's rows, this game's
// row and its store page, and list values that make no row.
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "screens/app_info.h"
#include "screens/interface_apps.h"
#include "screens/interface_feedback.h"
#include "screens/screens_test_support.h"
#include "screens/slot_app_controller.h"
#include "screens/slot_text_controller.h"

namespace {

// These tests work the feedback and other-apps screens through their buttons, the back key and the
// list rows. They judge the outcome by three records: the scenes the app was asked to load, the
// addresses the host opened and the stored preferences. A test starts the app, sets its fields and
// then opens the screen, because the apps screen makes its rows from the app's list while it
// loads. The last test leaves the rows aside and goes through the table of apps by id.
class InfoScreens : public testing::Test {
protected:
    int Loads(const std::string& scene) {
        return static_cast<int>(std::count(app->loads.begin(), app->loads.end(), scene));
    }
    const std::vector<std::string>& Urls() { return world.shell.world.GetHost().OpenedUrls(); }
    engine::PrefStore& Prefs() { return world.shell.world.Prefs(); }

    ScreensWorld world;
    ScreensTestApp* app = nullptr;
};

struct FeedbackCase {
    const char* name;
    // A pointer to a member function, so one test body can run each choice on the screen it finds
    // after loading.
    void (InterfaceFeedback::*action)();
    bool removesHeart;
    const char* urlStart;  // nullptr: nothing opened
};

class Feedback : public InfoScreens, public testing::WithParamInterface<FeedbackCase> {};

TEST_P(Feedback, LeavesForTheStartScreenAndOnlyAChoiceStopsTheRequest) {
    const FeedbackCase& c = GetParam();
    // The fields given here are merged into the app's component, which is how the screen gets a
    // picture for the test to look for.
    app = &world.StartApp({{"imageFeedback", {{"asset", "art/feedback.svg"}}}});
    world.Open("Feedback");
    auto* screen = world.shell.world.FindFirst<InterfaceFeedback>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(world.Find("SafeAreaPanel/Panel/Picture")->GetComponent<engine::Image>()->Sprite().path,
              "art/feedback.svg");
    // The request has to be on beforehand; otherwise a choice that switches it off could not be
    // told from one that does nothing.
    ASSERT_TRUE(app->ShowAskFeedback());

    (screen->*c.action)();
    EXPECT_EQ(app->ShowAskFeedback(), !c.removesHeart);
    // The default "absent" tells a key that was not written from one that holds a value: going
    // back must leave no entry at all.
    EXPECT_EQ(Prefs().GetString("misc/showaskfeedback", "absent"), c.removesHeart ? "no" : "absent");
    EXPECT_EQ(Loads("Start"), 1);
    if (c.urlStart == nullptr) {
        EXPECT_TRUE(Urls().empty());
    } else {
        ASSERT_EQ(Urls().size(), 1u);
        // Only the start is compared, since a mail address may go on with a body after the last
        // equals sign.
        EXPECT_TRUE(Urls()[0].starts_with(c.urlStart)) << Urls()[0];
    }
}

// The expected addresses come from the test app's own answers: its package name ends the store
// address, and its name "Testapp" gives the mail subject "About Testapp", with the space written
// as %20.
INSTANTIATE_TEST_SUITE_P(
    Choices, Feedback,
    testing::Values(FeedbackCase{"Back", &InterfaceFeedback::OnClickBack, false, nullptr},
                    FeedbackCase{"Rate", &InterfaceFeedback::OnRate, true,
                                 "https://play.google.com/store/apps/details?id=com.example.testapp"},
                    FeedbackCase{"Contact", &InterfaceFeedback::OnContact, true,
                                 "mailto:contact@publisher.invalid?subject=About%20Testapp&body="}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(InfoScreens, TheFeedbackScreensBackKeyLeavesOnceWithoutChangingTheRequest) {
    app = &world.StartApp();
    world.Open("Feedback");
    world.shell.PressBack();
    EXPECT_EQ(Loads("Start"), 1);
    EXPECT_TRUE(app->ShowAskFeedback());
    EXPECT_FALSE(Prefs().HasKey("misc/showaskfeedback"));
}

TEST_F(InfoScreens, AppListShowsATextRowThenThisGamesRowWhichOpensItsStorePage) {
    app = &world.StartApp();
    // The type held in each value decides the kind of row: a string makes a text row, an AppId an
    // app row.
    app->appList = {std::string("Our other games"), AppInfo::AppId::Corsavo};
    world.Open("Apps");
    const auto texts = world.shell.world.FindAll<SlotTextController>();
    const auto apps = world.shell.world.FindAll<SlotAppController>();
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_EQ(apps.size(), 1u);
    engine::SceneObject& content = *world.Find("SafeAreaPanel/Panel/Margin/List/Content");
    ASSERT_EQ(content.ChildCount(), 2u);
    // Compares addresses, so the first child must be the very object that carries the text
    // controller and not merely one with the same text.
    EXPECT_EQ(&content.Child(0), &texts[0]->Object()) << "in the list's order";
    EXPECT_EQ(content.Child(0).GetComponent<engine::Text>()->GetText(), "Our other games");

    const AppInfo& game = *apps[0]->Info();
    EXPECT_EQ(game.Name(), "Corsavo");
    EXPECT_EQ(game.Description(), TextProvider::GetText("AppDescCorsavo"));
    EXPECT_FALSE(game.IsInIos());
    EXPECT_TRUE(game.IsInAndroid());
    EXPECT_EQ(apps[0]->Object().FindChild("Name")->GetComponent<engine::Text>()->GetText(), "Corsavo");
    EXPECT_EQ(apps[0]->Object().FindChild("Icon")->GetComponent<engine::Image>()->Sprite().path, "art/app_icon.svg");

    // Called by its name, so the test also fails when no component of the row offers a Click
    // method.
    ASSERT_TRUE(engine::CallMethod(apps[0]->Object(), "Click"));
    ASSERT_EQ(Urls().size(), 1u);
    EXPECT_EQ(Urls()[0], game.AndroidUrl());
}

TEST_F(InfoScreens, ListValuesThatNameNoAppMakeNoRowAndSayWhy) {
    app = &world.StartApp();
    // Two of the five values make a row: Lumeno an app row and the C string a text row. 42 has the
    // right type but no app behind it, while 3 is a plain integer and not an id, so it is refused
    // like the empty value.
    app->appList = {static_cast<AppInfo::AppId>(42), 3, std::any(), AppInfo::AppId::Lumeno, "a C string"};
    // Must be in place before the screen opens, because the rows are made and the messages written
    // during loading.
    engine::LogCapture log;
    world.Open("Apps");
    EXPECT_EQ(world.shell.world.FindAll<SlotAppController>().size(), 1u);
    EXPECT_EQ(world.shell.world.FindAll<SlotTextController>().size(), 1u);
    EXPECT_EQ(log.Count("no app with id 42"), 1);
    EXPECT_EQ(log.Count("is neither a text nor an app"), 2) << "the integer and the empty value";
    // A bad value in the list is worth a message but not an error, and the rows after it are still
    // made.
    for (const auto& e : log.Entries()) EXPECT_NE(e.level, engine::Log::Level::Error) << e.message;
}

TEST_F(InfoScreens, AnAppWithoutIconOrAddressIsShownPlainAndItsTapOpensNothing) {
    app = &world.StartApp();
    world.Open("Apps");
    // The app's list is empty here, so the row is made directly from its template and filled with
    // an AppInfo that has little more than a name.
    engine::SceneObject* row =
        world.shell.world.Instantiate({"SlotApp"}, world.Find("SafeAreaPanel/Panel/Margin/List/Content"));
    ASSERT_NE(row, nullptr);
    engine::LogCapture log;
    row->GetComponent<SlotAppController>()->InitializeSlotApp(AppInfo("", "", "Nameless", "", {}));
    row->GetComponent<SlotAppController>()->OnClick();
    EXPECT_TRUE(Urls().empty());
    EXPECT_EQ(log.Count("Nameless has no icon"), 1);
    EXPECT_EQ(log.Count("Nameless has no store page"), 1);
}

TEST_F(InfoScreens, BackFromTheAppsGoesWhereTheAppSaidOrToTheStart) {
    app = &world.StartApp();
    world.Open("Apps");
    world.shell.PressBack();
    EXPECT_EQ(Loads("Start"), 1) << "nothing stored";
    app->SetSceneToReturnFromApps("Feedback");
    // The scene was stored after the screen had opened, so it must be read when the button is
    // pressed and not when the screen loads.
    world.shell.world.FindFirst<InterfaceApps>()->ClickBack();
    EXPECT_EQ(Loads("Feedback"), 1);
}

TEST_F(InfoScreens, EveryAppOfThePublisherHasItsTextsIconAndAddresses) {
    app = &world.StartApp();
    world.Open("Apps");
    const InterfaceApps& screen = *world.shell.world.FindFirst<InterfaceApps>();
    int onIos = 0;
    // Relies on the ids running from 0 to NUM_APPS - 1 without a gap; a gap would stop the test at
    // the ASSERT on Create.
    for (int i = 0; i < AppInfo::NUM_APPS; ++i) {
        const auto id = static_cast<AppInfo::AppId>(i);
        std::optional<AppInfo> info = AppInfo::Create(id, screen);
        ASSERT_TRUE(info) << i;
        const std::string key(AppInfo::Find(id)->key);
        // Looks in the catalogue itself, because the next line gets both sides through GetText and
        // a missing name could match itself there.
        EXPECT_NE(TextProvider::Catalogue().Find("AppName" + key), nullptr) << key;
        EXPECT_EQ(info->Name(), TextProvider::GetText("AppName" + key));
        EXPECT_FALSE(info->Description().empty()) << key;
        EXPECT_TRUE(info->Image().IsSet()) << key;
        EXPECT_TRUE(info->IsInAndroid()) << key;
        if (id != AppInfo::AppId::Corsavo) {
            EXPECT_TRUE(info->AndroidUrl().starts_with("https://apps.example/")) << info->AndroidUrl();
        }
        onIos += info->IsInIos() ? 1 : 0;
    }
    EXPECT_EQ(onIos, 6);
    EXPECT_EQ(AppInfo::Find(AppInfo::AppId::Corsavo)->key, "Corsavo");
    // Fixes the number as well as the key, so putting a new app ahead of this one in the
    // enumeration is noticed.
    EXPECT_EQ(static_cast<int>(AppInfo::AppId::Corsavo), 7);
    // An id outside the table, on either side, gives an empty optional and not some other app's
    // entry.
    EXPECT_FALSE(AppInfo::Create(static_cast<AppInfo::AppId>(10), screen));
    EXPECT_FALSE(AppInfo::Create(static_cast<AppInfo::AppId>(-1), screen));
}

}  // namespace
