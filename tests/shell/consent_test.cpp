// The consent record and when it asks, the advertising queries of the
// application object, the inert advertising manager, the tracking answers,
// and the consent screen's panels, choices and back key.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "shell/ad_manager.h"
#include "shell/att_manager.h"
#include "shell/gdpr.h"
#include "shell/interface_agreement.h"
#include "shell_test_support.h"

namespace {

using Status = Gdpr::GdprStatus;

/// An app that shows adverts (when authored so), with a privacy policy
/// version and a banner the test sets.
class AdsApp : public RecordingApp {
public:
    // The cast gives null when the current app is absent or of another type, so callers may
    // dereference the result only after a scene with an AdsApp was loaded.
    static AdsApp* Instance() { return dynamic_cast<AdsApp*>(ZorvikApp::Instance()); }
    int32_t GetCurrentPrivacyPolicyVersion() const override { return privacyVersion; }
    bool AppUsesBanner() const override { return usesBanner; }
    bool AllowPersonalizedAds() const override { return allowPersonalized; }
    // Only the id AppName has a text; the consent screen test looks for it in the name label.
    std::string GetAppText(const std::string& id) const override { return id == "AppName" ? "Adsapp" : ""; }
    using ZorvikApp::ShouldHaveBanner;

    // The names given here are the keys a scene's JSON uses, so they must match the fields passed
    // to Start. The base class adds its own first, which keeps authored fields such as supportsAds
    // working.
    static void Describe(engine::TypeBuilder<AdsApp>& type) {
        ZorvikApp::Describe(type);
        type.Field("privacyVersion", &AdsApp::privacyVersion)
            .Field("usesBanner", &AdsApp::usesBanner)
            .Field("allowPersonalized", &AdsApp::allowPersonalized);
    }

    // Version 1 is what an answer stores unless a test raises it, and the stored-value cases are
    // chosen around it.
    int32_t privacyVersion = 1;
    bool usesBanner = false;
    bool allowPersonalized = false;
};

// Each test gets its own ShellWorld, so no stored answer or load count is carried from one test to
// the next through the fixture.
class Consent : public testing::Test {
protected:
    // The type must be registered before Start, because the scene refers to it by the string
    // AdsApp.
    void SetUp() override { shell.world.Registry().Add<AdsApp>("AdsApp"); }

    /// The first scene with the app (authored fields) and, when asked, an advertising manager.
    AdsApp& Start(nlohmann::json fields = nlohmann::json::object(), bool adManager = false) {
        nlohmann::json app = {{"type", "AdsApp"}};
        // Authored fields are laid over the type entry, so a test names just what differs from the
        // defaults.
        app.update(fields);
        nlohmann::json objects = {ObjectJson("App", {app})};
        if (adManager) objects.push_back(ObjectJson("Ads", {{{"type", "AdManager"}}}));
        shell.Load("Start", {{"objects", objects}});
        shell.Frames(1);
        // The reference stays usable after later scene loads in these tests, since the app
        // outlives the scene that brought it.
        return *AdsApp::Instance();
    }
    engine::PrefStore& Prefs() { return shell.world.Prefs(); }
    /// How often the app was asked to load `scene`.
    int Loads(const std::string& scene) {
        // The record grows over the whole test, so a second request for the same scene gives 2.
        // The scenes that shell.Load brings in directly are not in it: after Start, the count for
        // the scene Start is still 0.
        const auto& names = AdsApp::Instance()->beforeLoad;
        return static_cast<int>(std::count(names.begin(), names.end(), scene));
    }

    ShellWorld shell;
};

TEST_F(Consent, AFreshInstallOfAnAppWithAdsAsksOnceAndAnAnswerStopsItUntilThePolicyIsRaised) {
    AdsApp& app = Start({{"supportsAds", true}});
    // -1 means that no policy version is stored, which is below the app's version 1.
    EXPECT_EQ(Gdpr::GetGdprPrivacyVersion(), -1);
    EXPECT_EQ(Gdpr::GetGdprStatus(), Status::Unknown);
    EXPECT_TRUE(app.AskForGdprForShowingAds());
    EXPECT_EQ(Loads("Agreement"), 1);

    Gdpr::SaveGdprStatus(Status::Nonpersonalized);
    EXPECT_EQ(Prefs().GetString("gdpr/consent"), "nonpersonalized");
    // The fallback -5 differs from both 1 and the -1 of an absent version, so a missing key cannot
    // pass for a stored one.
    EXPECT_EQ(Prefs().GetInt("gdpr/privacyversion", -5), 1);
    EXPECT_EQ(Prefs().GetString("gdpr/version"), app.Version());
    EXPECT_FALSE(app.Version().empty());
    // The date is kept as the decimal text of a signed 64-bit number, so a set top bit shows as a
    // leading minus sign.
    const std::string date = Prefs().GetString("gdpr/date");
    ASSERT_FALSE(date.empty());
    EXPECT_EQ(date[0], '-') << "a local time has the top bit set: " << date;
    EXPECT_FALSE(Gdpr::EnsureGdprConsent());
    EXPECT_TRUE(Gdpr::AllowChangeConsent());

    // The stored version is still 1, and 1 is below 2, so the saved answer no longer counts.
    app.privacyVersion = 2;
    EXPECT_TRUE(Gdpr::EnsureGdprConsent()) << "a new policy asks everybody again";
    EXPECT_EQ(Loads("Agreement"), 2);
}

TEST_F(Consent, WithoutAdsNothingAsksAndNothingCanBeChangedWhateverIsStored) {
    AdsApp& app = Start();
    EXPECT_FALSE(app.SupportsAds());
    EXPECT_FALSE(app.ShouldShowAdsInfoInLegalTerms());
    EXPECT_FALSE(app.AssumeNoAds());
    // Even the Unknown status, which makes an app with ads ask, must not open the consent screen
    // here.
    for (Status stored : {Status::Unknown, Status::Personalized, Status::Nonpersonalized}) {
        Gdpr::SaveGdprStatus(stored);
        EXPECT_FALSE(Gdpr::EnsureGdprConsent());
        EXPECT_FALSE(Gdpr::AllowChangeConsent());
    }
    EXPECT_EQ(Loads("Agreement"), 0);
    // This answer does not depend on the app showing adverts, unlike AllowChangeConsent above.
    EXPECT_TRUE(Gdpr::OsAllowsChangeConsent());
}

// Damaged or foreign values never read as an answer: the player is asked again.
struct StoredCase {
    // Used as the suffix of the generated test name, so it must be unique and made of letters and
    // digits.
    const char* name;
    const char* consent;            // nullptr: absent
    std::optional<int32_t> policy;  // as an integer
    const char* policyText;         // as text instead
    Status status;
    bool asks;
};

class ConsentStored : public Consent, public testing::WithParamInterface<StoredCase> {};

TEST_P(ConsentStored, ReadsAsItsStatusAndAsksWhenItMust) {
    const StoredCase& c = GetParam();
    Start({{"supportsAds", true}});
    // The values go straight into the preferences, not through SaveGdprStatus, so that forms it
    // does not write, such as capitals or a version kept as text, can be tried. They are set after
    // Start so that loading the scene cannot replace them.
    if (c.consent != nullptr) Prefs().SetString("gdpr/consent", c.consent);
    if (c.policy) Prefs().SetInt("gdpr/privacyversion", *c.policy);
    if (c.policyText != nullptr) Prefs().SetString("gdpr/privacyversion", c.policyText);
    // Status and the need to ask are checked apart, since a readable answer can still be out of
    // date: OlderPolicy reads as Personalized and asks all the same.
    EXPECT_EQ(Gdpr::GetGdprStatus(), c.status);
    EXPECT_EQ(Gdpr::EnsureGdprConsent(), c.asks);
}

// The app's policy version is 1. A stored 1 or 3 is recent enough, while 0 asks again. In
// PolicyAsText the status is readable, but the text "1" does not count as a version, so it asks
// too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsentStored,
    testing::Values(StoredCase{"Personalized", "personalized", 1, nullptr, Status::Personalized, false},
                    StoredCase{"Nonpersonalized", "nonpersonalized", 1, nullptr, Status::Nonpersonalized, false},
                    StoredCase{"NewerPolicy", "nonpersonalized", 3, nullptr, Status::Nonpersonalized, false},
                    StoredCase{"Rejected", "", 1, nullptr, Status::Unknown, true},
                    StoredCase{"Capitals", "PERSONALIZED", 1, nullptr, Status::Unknown, true},
                    StoredCase{"PolicyAsText", "personalized", std::nullopt, "1", Status::Personalized, true},
                    StoredCase{"OlderPolicy", "personalized", 0, nullptr, Status::Personalized, true},
                    StoredCase{"NothingStored", nullptr, std::nullopt, nullptr, Status::Unknown, true}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(Consent, ResetDeletesTheFourKeysAndShowsTheConsentScreen) {
    Start({{"supportsAds", true}});
    Gdpr::SaveGdprStatus(Status::Personalized);
    // A neighbour under the same prefix shows that the reset removes named keys and not everything
    // that starts with gdpr/.
    Prefs().SetString("gdpr/other", "kept");
    Gdpr::ResetConsent();
    for (const char* key : {"gdpr/consent", "gdpr/date", "gdpr/version", "gdpr/privacyversion"})
        EXPECT_FALSE(Prefs().HasKey(key)) << key;
    EXPECT_TRUE(Prefs().HasKey("gdpr/other"));
    EXPECT_EQ(Gdpr::GetGdprDate(), std::nullopt);
    EXPECT_EQ(Gdpr::GetGdprPrivacyVersion(), -1);
    // The reset itself opens the consent screen; no separate EnsureGdprConsent call is needed.
    EXPECT_EQ(Loads("Agreement"), 1);
}

// A banner needs the manager, an app that uses one, an answer, and 480 pixels of height.
struct BannerCase {
    const char* name;
    // Says whether the scene holds an AdManager object, which is independent of whether the app
    // wants a banner.
    bool manager;
    bool usesBanner;
    Status status;
    int height;
    bool banner;
};

class Banner : public Consent, public testing::WithParamInterface<BannerCase> {};

TEST_P(Banner, NeedsEveryCondition) {
    const BannerCase& c = GetParam();
    // The height is set before the scene loads, so the app already starts at the tested size. The
    // width stays at 800 in all cases.
    shell.world.GetHost().SetResolution(800, c.height, false);
    AdsApp& app = Start({{"supportsAds", true}, {"usesBanner", c.usesBanner}}, c.manager);
    // The answer is stored after the scene has started, so ShouldHaveBanner has to look at the
    // record when asked.
    Gdpr::SaveGdprStatus(c.status);
    EXPECT_EQ(app.ShouldHaveBanner(), c.banner);
}

// The first row meets all conditions and each other row breaks exactly one. The rows without a
// manager, banner or answer use a height of 720, so the height cannot be what refuses them. 480 is
// the smallest height accepted.
INSTANTIATE_TEST_SUITE_P(Cases, Banner,
                         testing::Values(BannerCase{"Height480", true, true, Status::Nonpersonalized, 480, true},
                                         BannerCase{"Height479", true, true, Status::Nonpersonalized, 479, false},
                                         BannerCase{"NoManager", false, true, Status::Personalized, 720, false},
                                         BannerCase{"NoBanner", true, false, Status::Personalized, 720, false},
                                         BannerCase{"NoAnswer", true, true, Status::Unknown, 720, false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(GdprDate, RoundTripsEveryInstantOfItsRangeAsANegativeNumber) {
    using namespace std::chrono;
    // The clock may count in finer steps than a tick; cutting the time down first makes the round
    // trip exact.
    const Gdpr::Instant now = time_point_cast<Gdpr::Ticks>(system_clock::now());
    // A stored number counts ticks from a start that lies UNIX_EPOCH_TICKS before 1970. That makes
    // yearOne count zero and lastTick count MAX_TICKS, the two ends of the range.
    const Gdpr::Instant yearOne{Gdpr::Ticks(-Gdpr::UNIX_EPOCH_TICKS)};
    const Gdpr::Instant lastTick{Gdpr::Ticks(Gdpr::MAX_TICKS - Gdpr::UNIX_EPOCH_TICKS)};
    for (Gdpr::Instant instant : {now, Gdpr::Instant{}, yearOne, lastTick}) {
        const int64_t binary = Gdpr::ToBinaryDate(instant);
        // The local-time bit is the sign bit of the 64-bit number, so even count zero comes out
        // negative.
        EXPECT_LT(binary, 0);
        EXPECT_EQ(Gdpr::ParseBinaryDate(std::to_string(binary)), instant) << binary;
    }
    // A time without the local-time bit is read as the same instant.
    EXPECT_EQ(Gdpr::ParseBinaryDate(std::to_string(Gdpr::UNIX_EPOCH_TICKS)), Gdpr::Instant{});
    // Outside the form's years, clamped rather than wrapped into the kind bits.
    EXPECT_EQ(Gdpr::ParseBinaryDate(std::to_string(Gdpr::ToBinaryDate(lastTick + years(5)))), lastTick);
    // Five years before count zero the count would be negative and spill into the bits above it;
    // the result must be yearOne itself.
    EXPECT_EQ(Gdpr::ParseBinaryDate(std::to_string(Gdpr::ToBinaryDate(yearOne - years(5)))), yearOne);
}

// Three kinds of text are refused: those that are not plain ASCII decimal integers, numbers too
// large for 64 bits, and numbers that fit but hold a tick count past the last instant. Reading
// refuses such a count, whereas ToBinaryDate clamps an instant outside the range.
TEST(GdprDate, RefusesEverythingButAnIntegerOfItsRange) {
    for (const char* text : {"", "-", "--5", "+5", " 5", "5 ", "12a", "1.5", "0x10", "١٢",
                             "9223372036854775808",   // one past the largest 64-bit integer
                             "-9223372036854775809",  // one below the smallest
                             "99999999999999999999999",
                             "3155378976000000000",     // one tick after 9999-12-31
                             "4611686018427387903"}) {  // all 62 tick bits set
        EXPECT_EQ(Gdpr::ParseBinaryDate(text), std::nullopt) << '"' << text << '"';
    }
}

TEST_F(Consent, ABrokenStoredDateIsNoDateAndIsReported) {
    Start();
    Prefs().SetString("gdpr/date", "yesterday");
    // The capture begins after the bad text is stored, so the warning must come from reading the
    // date. It has to quote the text that was found.
    engine::LogCapture log;
    EXPECT_EQ(Gdpr::GetGdprDate(), std::nullopt);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, "yesterday"));
    Prefs().SetString("gdpr/date", "");
    EXPECT_EQ(Gdpr::GetGdprDate(), std::nullopt);
    // The key then exists with a plausible number but the wrong type, and no conversion is
    // attempted.
    Prefs().SetInt("gdpr/date", 12);
    EXPECT_EQ(Gdpr::GetGdprDate(), std::nullopt) << "an integer is not the stored form";
}

TEST_F(Consent, TheSavedDateIsNowInLocalTime) {
    Start();
    // Taken before saving, so the saved time can be equal or slightly later.
    const std::time_t before = std::time(nullptr);
    Gdpr::SaveGdprDate();
    std::optional<std::tm> saved = Gdpr::GetGdprDate();
    ASSERT_TRUE(saved);
    std::tm local{};
    localtime_r(&before, &local);
    // Year and day of the year are compared in local time, which would expose a date returned in
    // UTC whenever the two fall on different days.
    EXPECT_EQ(saved->tm_year, local.tm_year);
    EXPECT_EQ(saved->tm_yday, local.tm_yday);
    // mktime reads the fields as local time and may adjust them in place, so this comes after the
    // field checks. Five seconds leave room for the time between the two clock readings.
    EXPECT_NEAR(std::difftime(std::mktime(&*saved), before), 0, 5);
}

TEST_F(Consent, TheAdvertisingManagerIsOneInertSingleton) {
    Start(nlohmann::json::object(), true);
    AdManager* first = AdManager::Instance();
    ASSERT_NE(first, nullptr);
    // The first manager has to survive the load, and the one authored in the new scene has to give
    // way to it.
    shell.Load("Other", {{"objects", {ObjectJson("Ads", {{{"type", "AdManager"}}})}}});
    shell.Frames(1);
    EXPECT_EQ(AdManager::Instance(), first);
    EXPECT_EQ(shell.world.FindAll<AdManager>().size(), 1u);

    int calls = 0;
    // One counter serves the request, success and failure callbacks alike, so a call to any of
    // them is noticed.
    auto count = [&] { ++calls; };
    AdManager::RequestRewardedVideo(count);
    EXPECT_FALSE(AdManager::ShowRewardedAd(count, count));
    EXPECT_FALSE(AdManager::ShowInterstitialIfNeeded(true));
    EXPECT_FALSE(AdManager::IsVideoRewardInitialized());
    EXPECT_FALSE(AdManager::IsWatchingRewardVideoAd());
    // Further frames run before the count is checked, so a callback put off to a later frame would
    // be caught too.
    shell.Frames(3);
    EXPECT_EQ(calls, 0);
}

// --- The consent screen ----------------------------------------------------

nlohmann::json Panel(const std::string& name, bool active, nlohmann::json children = nlohmann::json::array()) {
    nlohmann::json o = ObjectJson(name, {{{"type", "RectTransform"}}}, std::move(children));
    // The flag belongs to the object and not to its RectTransform component, so it is set beside
    // the component list.
    o["active"] = active;
    return o;
}

nlohmann::json AgreementScene() {
    // References are written from the scene root, so they start with Canvas/. The paths passed to
    // Find start below the canvas.
    const std::string p = "Canvas/";
    // The screen component sits on the canvas object itself. Each path must match an object built
    // below, or the screen would have nothing to show or hide there.
    nlohmann::json screen = {{"type", "InterfaceAgreement"},
                             {"mainCanvas", {{"ref", "Canvas"}}},
                             {"panelChooseAds", {{"ref", p + "Choose"}}},
                             {"buttonPersonalized", {{"ref", p + "Choose/Personalized"}}},
                             {"buttonNonPersonalized", {{"ref", p + "Choose/NonPersonalized"}}},
                             {"panelPartners", {{"ref", p + "Partners"}}},
                             {"panelNonPersonalized", {{"ref", p + "NonPersonalized"}}},
                             {"attManager", {{"ref", p + "Att"}}},
                             {"imageAppIconHolders", {{{"ref", p + "Choose/Icon"}}, {{"ref", p + "Partners/Icon"}}}},
                             {"textAppNameHolders", {{{"ref", p + "Choose/Name"}}}}};
    // The same JSON is copied into two panels, so both entries of imageAppIconHolders lead to an
    // image of their own.
    nlohmann::json icon = ObjectJson("Icon", {{{"type", "RectTransform"}}, {{"type", "Image"}}});
    // Choose starts hidden and both of its buttons start active. A visible panel and a hidden
    // Personalized button are therefore the work of the screen, not of the authored scene.
    nlohmann::json choose =
        Panel("Choose", false,
              {icon, ObjectJson("Name", {{{"type", "RectTransform"}}, {{"type", "Text"}, {"text", "?"}}}),
               Panel("Personalized", true), Panel("NonPersonalized", true)});
    return {{"objects",
             {ObjectJson("Canvas", {{{"type", "Canvas"}}, screen},
                         {choose, Panel("Partners", false, {icon}), Panel("NonPersonalized", false),
                          ObjectJson("Att", {{{"type", "AttManager"}}})})}}};
}

class AgreementScreen : public Consent {
protected:
    InterfaceAgreement& Open(nlohmann::json appFields = {{"supportsAds", true}}) {
        // The app's scene has to come first: the consent screen reads its name, icon and advert
        // settings from the running app.
        Start(std::move(appFields));
        shell.Load("Agreement", AgreementScene());
        shell.Frames(1);
        auto* screen = shell.world.FindFirst<InterfaceAgreement>();
        // An ASSERT cannot be used here, since it returns without a value and this helper returns
        // a reference.
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // Also finds hidden objects, which Shown depends on to report a panel as not shown.
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* o = shell.world.FindFirst<InterfaceAgreement>()->Object().FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool Shown(const std::string& path) { return Find(path).ActiveSelf(); }
};

TEST_F(AgreementScreen, FirstFrameShowsTheAppAndTheMainPanelWithoutThePersonalizedChoice) {
    InterfaceAgreement& screen = Open({{"supportsAds", true}, {"imageAgreementIcon", {{"asset", "art/app_icon.svg"}}}});
    EXPECT_TRUE(Shown("Choose"));
    // Nothing in the authored fields allows personalized adverts, so the default of false hides
    // this button.
    EXPECT_FALSE(Shown("Choose/Personalized"));
    EXPECT_TRUE(Shown("Choose/NonPersonalized"));
    EXPECT_EQ(Find("Choose/Name").GetComponent<engine::Text>()->GetText(), "Adsapp");
    EXPECT_EQ(Find("Choose/Icon").GetComponent<engine::Image>()->Sprite().path, "art/app_icon.svg");
    EXPECT_EQ(Find("Partners/Icon").GetComponent<engine::Image>()->Sprite().path, "art/app_icon.svg");
    EXPECT_TRUE(AdsApp::Instance()->IsInAgreementScene());
    EXPECT_EQ(AdsApp::Instance()->CurrentInterfaceScene(), &screen);
}

TEST_F(AgreementScreen, AnAppThatAllowsPersonalizedAdsOffersThem) {
    Open({{"supportsAds", true}, {"allowPersonalized", true}});
    EXPECT_TRUE(Shown("Choose/Personalized"));
}

TEST_F(AgreementScreen, TheBackKeyLeavesOnlyASubPanelAndActsOncePerPress) {
    InterfaceAgreement& screen = Open();
    // With the main panel in front the key must neither hide it nor start the app; the zero count
    // below rules out the second.
    shell.PressBack();
    EXPECT_TRUE(Shown("Choose")) << "the main panel cannot be left without an answer";
    EXPECT_EQ(Loads("Start"), 0);

    // A sub-panel replaces the main panel, so each step checks both, and one press brings back the
    // main panel alone.
    screen.OnClickFriendlyDialogChooseAdsPartners();
    EXPECT_FALSE(Shown("Choose"));
    EXPECT_TRUE(Shown("Partners"));
    shell.PressBack();
    EXPECT_TRUE(Shown("Choose"));
    EXPECT_FALSE(Shown("Partners"));

    screen.OnClickFriendlyDialogChooseAdsNonPersonalized();
    EXPECT_TRUE(Shown("NonPersonalized"));
    shell.PressBack();
    EXPECT_TRUE(Shown("Choose"));
    EXPECT_FALSE(Shown("NonPersonalized"));
    // Leaving both sub-panels, one of them opened from a choice, must not have stored anything.
    EXPECT_EQ(Prefs().HasKey("gdpr/consent"), false) << "back answers nothing";
}

struct ChoiceCase {
    const char* name;
    // A pointer to the handler lets one test body run all four ways to accept, which must have the
    // same effects apart from the stored text.
    void (InterfaceAgreement::*handler)();
    const char* stored;
};

class AgreementChoice : public AgreementScreen, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(AgreementChoice, SavesItsStatusThenLoadsTheStartScreen) {
    InterfaceAgreement& screen = Open();
    (screen.*GetParam().handler)();
    // The fallback would appear in the failure message if the handler saved nothing.
    EXPECT_EQ(Prefs().GetString("gdpr/consent", "absent"), GetParam().stored);
    EXPECT_EQ(Prefs().GetInt("gdpr/privacyversion", -1), 1);
    // A single request shows that the handler does not load the start screen twice, for example
    // once on saving and once on closing.
    EXPECT_EQ(Loads("Start"), 1);
    EXPECT_FALSE(shell.world.GetHost().QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, AgreementChoice,
    testing::Values(ChoiceCase{"AcceptPersonalized", &InterfaceAgreement::OnClickAcceptPersonalized, "personalized"},
                    ChoiceCase{"ChooseAdsPersonalized", &InterfaceAgreement::OnClickFriendlyDialogChooseAdsPersonalized,
                               "personalized"},
                    ChoiceCase{"AcceptNonPersonalized", &InterfaceAgreement::OnClickAcceptNonPersonalized,
                               "nonpersonalized"},
                    ChoiceCase{"NonPersonalizedAgree", &InterfaceAgreement::OnClickFriendlyDialogNonPersonalizedAgree,
                               "nonpersonalized"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(AgreementScreen, RejectSavesNoConsentWithItsDateAndVersionsThenQuits) {
    InterfaceAgreement& screen = Open();
    screen.OnClickReject();
    // The fallback makes a missing key fail, so a rejection must write the consent key and not
    // merely skip it.
    EXPECT_EQ(Prefs().GetString("gdpr/consent", "absent"), "");
    EXPECT_TRUE(Prefs().HasKey("gdpr/date"));
    EXPECT_TRUE(Prefs().HasKey("gdpr/version"));
    EXPECT_EQ(Prefs().GetInt("gdpr/privacyversion", -1), 1);
    EXPECT_TRUE(shell.world.GetHost().QuitRequested());
    EXPECT_EQ(Loads("Start"), 0);
    // The current policy version is stored, yet it asks: a recent version is not enough while the
    // status is no answer.
    EXPECT_TRUE(Gdpr::EnsureGdprConsent()) << "the next start asks again";
}

class TrackingAnswer : public AgreementScreen, public testing::WithParamInterface<const char*> {};

TEST_P(TrackingAnswer, ChoosesTheKindOfAdsAndAccepts) {
    // A std::string makes the comparison below one of contents and not of pointers, and allows the
    // joining of the log text.
    const std::string answer = GetParam();
    Open();
    AttManager* att = shell.world.FindFirst<AttManager>();
    ASSERT_TRUE(att->AppTransparencyTrackingModalCallback) << "the screen connected its answer";
    engine::LogCapture log;
    // Calls the connected callback directly, in place of a system dialog. Just the exact text
    // Authorized leads to personalized adverts; a refusal, an undecided state and an unknown text
    // lead to the other kind.
    att->AppTransparencyTrackingModalCallback(answer);
    EXPECT_EQ(Prefs().GetString("gdpr/consent"), answer == "Authorized" ? "personalized" : "nonpersonalized");
    EXPECT_TRUE(log.Contains(engine::Log::Level::Info, "InterfaceAgreement recibido callback: " + answer));
    EXPECT_EQ(Loads("Start"), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, TrackingAnswer,
                         testing::Values("Authorized", "Denied", "Restricted", "NotDetermined", "something else"));

TEST_F(AgreementScreen, ThePolicyLinksOpenThePublishersPages) {
    InterfaceAgreement& screen = Open();
    screen.OnClickFriendlyDialogPartnersAppPolicy();
    screen.OnClickFriendlyDialogNonPersonalizedAppPolicy();
    screen.OnClickFriendlyDialogPartnersAdMobProviders();
    const std::vector<std::string>& urls = shell.world.GetHost().OpenedUrls();
    // The size is asserted first, because the lines below index the list. The order of the entries
    // is the order of the three clicks.
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0], AdsApp::Instance()->GetPrivacyPolicyUrl());
    EXPECT_EQ(urls[1], urls[0]);
    EXPECT_TRUE(urls[2].ends_with("/admob-providers.html")) << urls[2];
}

TEST(AttManagerTest, NamesEveryAnswerAndStartsWithoutACallback) {
    // These texts are what the consent screen's callback receives, so a changed name would turn an
    // authorized answer into a nonpersonalized one.
    EXPECT_EQ(AttManager::ResultName(AttManager::AppTransparencyTrackingModalResult::Authorized), "Authorized");
    EXPECT_EQ(AttManager::ResultName(AttManager::AppTransparencyTrackingModalResult::Denied), "Denied");
    EXPECT_EQ(AttManager::ResultName(AttManager::AppTransparencyTrackingModalResult::Restricted), "Restricted");
    EXPECT_EQ(AttManager::ResultName(AttManager::AppTransparencyTrackingModalResult::NotDetermined), "NotDetermined");
    // Built without a world or screen, so no callback is connected, and both calls below have to
    // return quietly.
    AttManager att;
    EXPECT_FALSE(att.AppTransparencyTrackingModalCallback);
    att.ShowAppTransparencyTrackingModal();
    att.OnAppTransparencyTrackingModalCallback("Authorized");  // no system answers here
}

}  // namespace
