// The abstract application object every app of the shell derives from. It
// runs the first-time initialisation, loads scenes with their fades, answers
// for the shell's settings and start counters, and asks the concrete app,
// through its virtual operations, for everything that differs between apps.
// One lives per process, on an object of the first scene; everybody reaches it
// through Instance(). The settings are an AppSettings, the fades a SceneFader.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "shell/about_block.h"
#include "shell/app_settings.h"
#include "shell/interface_scene.h"
#include "shell/scene_fader.h"
#include "shell/scene_transition.h"
#include "shell/start_cover_controller.h"
#include "shell/zorvik_language.h"

namespace engine {
class PrefStore;
}

class ZorvikApp : public engine::Component {
public:
    using LanguagePair = std::pair<std::string, ZorvikLanguage>;
    /// Receives the start cover the callback was armed on.
    using StartCoverCallback = std::function<void(StartCoverController&)>;

    static constexpr std::string_view SEPARATOR = AppSettings::SEPARATOR;
    static constexpr std::string_view MISC = AppSettings::MISC;
    static constexpr std::string_view SETTINGS = AppSettings::SETTINGS;
    static constexpr std::string_view YES = AppSettings::YES;
    static constexpr std::string_view NO = AppSettings::NO;
    static constexpr std::string_view SCREENSHOTS_FOLDER = "screenshots";
    static constexpr std::string_view START_SCENE_NAME = "Start";
    static constexpr std::string_view GDPR_SCENE_NAME = "Agreement";
    static constexpr std::string_view FEEDBACK_SCENE_NAME = "Feedback";
    static constexpr std::string_view APPS_SCENE_NAME = "Apps";
    static constexpr std::string_view ABOUT_SCENE_NAME = "About";

    /// The live application object, or nullptr. Held as a handle, so it reads as
    /// nullptr as soon as that object is destroyed: never while the game runs,
    /// but whenever a world goes away (a test's world, or the end of the run).
    static ZorvikApp* Instance() { return instance.Get(); }
    /// Only stores the reference.
    static void SetInstance(ZorvikApp* app) { instance = app; }

    // Settings and counters; each setter writes its preference key.
    ZorvikLanguage Language() const { return settings.Language(); }
    /// Writes the language's code under "settings/language"; does not reload texts.
    void SetLanguage(ZorvikLanguage value);
    /// Writes `languageString` under "settings/language" of the current world's store.
    static void WriteLanguageToPreferences(const std::string& languageString);
    /// The stored language when "settings/language" is set (read as is, even a
    /// language the app does not offer); otherwise the one derived from the
    /// system, with Chinese moved to the offered variant, which it stores.
    ZorvikLanguage GetCurrentLanguageFromSettings() const;
    const std::string& Version() const { return settings.Version(); }
    void SetVersion(std::string value);
    bool SoundEnabled() const { return settings.SoundEnabled(); }
    /// The live application's sound setting; false when there is no application object.
    static bool IsSoundOn() { return Instance() != nullptr && Instance()->SoundEnabled(); }
    void SetSoundEnabled(bool value);
    int32_t NumAppStarts() const { return settings.NumAppStarts(); }
    void SetNumAppStarts(int32_t value);
    int32_t NumExternalAddedSounds() const { return settings.NumExternalAddedSounds(); }
    void SetNumExternalAddedSounds(int32_t value);
    bool ShowAskFeedback() const { return settings.ShowAskFeedback(); }
    void SetShowAskFeedback(bool value);
    const std::string& SceneToReturnFromApps() const { return sceneToReturnFromApps; }
    void SetSceneToReturnFromApps(std::string value) { sceneToReturnFromApps = std::move(value); }

    /// The screen now shown, or nullptr before the first screen started.
    InterfaceScene* CurrentInterfaceScene() const { return currentInterfaceScene.Get(); }
    /// Set from LoadAppScene until the next screen has started.
    const std::optional<SceneTransition>& CurrentSceneTransition() const { return currentSceneTransition; }
    const std::vector<std::string>& DebugLogLines() const { return debugLogLines; }
    bool IsInitialized() const { return initialized; }
    /// The app's languages with their codes, in display order; empty until the
    /// first-time initialisation built it. Shared, not a copy.
    static const std::vector<LanguagePair>& GetAvailableLanguages() { return availableLanguages; }
    /// Whether the app offers `language`.
    static bool IsLanguageSupported(ZorvikLanguage language);
    /// The offered languages in display order, as a new list.
    static std::vector<ZorvikLanguage> GetAvailableLanguageCodes();

    // Authored resources the shell's screens share.
    const engine::AssetRef& ImageFeedback() const { return imageFeedback; }
    const engine::AssetRef& ImageAgreementIcon() const { return imageAgreementIcon; }
    const engine::AssetRef& ImageVideoBackground() const { return imageVideoBackground; }

    /// Appends one line to the in-memory debug log, which has no size limit.
    void AddLineToLog(std::string message);
    /// The debug log's lines joined with "\r\n", none after the last.
    std::string GetLogContents() const;
    /// The app's store details page.
    std::string GetAppShareLink() const;
    std::string GetAppRateLink() const;
    std::string GetPrivacyPolicyUrl() const;

    // Advertising (zorvik_app_ads.cpp). This system shows no adverts; an app
    // that does authors "supportsAds" and overrides the virtual ones below.
    /// Whether the app shows adverts: the authored "supportsAds", false by default.
    bool SupportsAds() const { return supportsAds; }
    /// Whether the legal texts and the about screen speak of adverts: SupportsAds().
    bool ShouldShowAdsInfoInLegalTerms() const { return SupportsAds(); }
    bool AssumeNoAds() const { return false; }
    /// Shows the consent screen when it is needed; see Gdpr::EnsureGdprConsent.
    bool AskForGdprForShowingAds() const;
    /// Whether the screen now shown is the consent screen.
    bool IsInAgreementScene() const;

    // Scene navigation.
    /// The only way shell screens change scene: records the transition, fades
    /// out when it is listed, then loads the scene at the end of a frame. Works
    /// without an application object (it then loads at once).
    static void LoadAppScene(const std::string& sceneName);
    void LoadFeedbackScene();
    /// The other-apps screen returns to `sceneToReturn`, or to "Start" when it is "".
    void LoadKnowOurAppsScene(std::string sceneToReturn);
    /// A fade counts while its object exists: a scene left another way during
    /// a fade takes the fade object with it, and its finish never comes.
    bool IsFading() const { return fader.IsFading(); }
    /// First call: arms the start cover so `callback` runs with it at the cover's
    /// next frame step (never, when there is no cover). Later calls hide the cover.
    void ManageStartCover(StartCoverCallback callback);
    void HideStartCover();

protected:
    /// An advertising manager exists, the app uses a banner, consent was given,
    /// and the screen is at least BANNER_MIN_SCREEN_HEIGHT pixels high.
    bool ShouldHaveBanner() const;
    static constexpr int BANNER_MIN_SCREEN_HEIGHT = 480;

public:
    // Virtual operations, in their fixed slot order.
    /// Keeps the first application object across scene loads; a later one
    /// destroys its own object and does nothing else.
    void OnCreate() override;
    /// Runs the first-time initialisation once.
    void OnStart() override;
    /// Reports a change of the screen width (not of the height) to ResolutionChanged.
    void OnUpdate() override;
    /// Given the text to share, yields the share text and the app name for the share sheet.
    virtual void GetShareInfo(const std::string& result, std::string& shareText, std::string& appName) const = 0;
    virtual std::vector<AboutBlock> GetAppAboutBlocks() const = 0;
    virtual std::string GetSceneToReturnFromAbout() const = 0;
    virtual std::string GetAppText(const std::string& id) const = 0;
    virtual void GetFeedbackInfo(std::string& idTextMainDescription) const = 0;
    /// The app's path segment on the publisher's web server.
    virtual std::string GetAppUrlPart() const = 0;
    virtual int32_t GetCurrentPrivacyPolicyVersion() const = 0;
    virtual bool HasAdMediation() const { return false; }
    /// Whether the user may add own sounds.
    virtual bool AllowExternalGallery() const { return false; }
    /// Called just before a scene is loaded through the shell.
    virtual void OnBeforeLoadScene(const std::string& sceneName) { (void)sceneName; }
    virtual bool ShouldMakeVideoSimulations() const { return false; }
    virtual bool HasBackgroundMusic() const { return false; }
    virtual bool HasAmbientSounds() const { return false; }
    virtual void OnFeedbackClickBack();
    /// Called during the first-time initialisation, before any stored setting
    /// is read, when the stored version is set and differs from the running one.
    virtual void OnUpdateDetected(const std::string& oldVersion, const std::string& newVersion) {
        (void)oldVersion;
        (void)newVersion;
    }
    /// The app's own one-time set-up.
    virtual void FirstTimeSpecificInitialization() {}
    virtual void ResolutionChanged();
    virtual bool ShouldShowFeedbackHeart() const;
    virtual bool TargetIncludesChildren() const { return true; }
    virtual bool AppUsesBanner() const { return false; }
    virtual bool AllowPersonalizedAds() const { return false; }
    virtual bool ShouldShowBannerNow() const { return false; }
    /// Rows of the other-apps list: text rows and app ids; other values are skipped.
    virtual std::vector<std::any> GetAppList() const { return {}; }
    virtual std::string GetIosAppId() const { return ""; }
    virtual std::string GetAdMobAppId() const { return ""; }
    virtual std::string GetAndroidPackageName() const { return ""; }
    virtual void InitializeAds() {}
    /// Every screen calls it at the end of its first-frame step; keeps a handle to it.
    virtual void OnSceneStarted(InterfaceScene& sceneInterface);
    /// Six hexadecimal digits RRGGBB, no prefix.
    virtual std::string GetAppColor() const = 0;
    /// The pairs of scenes between which the app wants fades, read once at initialisation.
    virtual std::vector<SceneTransition> GetFadeSceneTransitions() const { return {}; }
    virtual bool ShouldFadeInAllSceneTransitions() const { return false; }
    virtual bool IsDebugLogEnabled() const { return false; }

    /// The authored fields; a derived app's Describe calls it with its own builder.
    template <class T>
    static void Describe(engine::TypeBuilder<T>& type) {
        type.Field("startCover", &ZorvikApp::startCover)
            .Field("imageFeedback", &ZorvikApp::imageFeedback)
            .Field("imageAgreementIcon", &ZorvikApp::imageAgreementIcon)
            .Field("imageVideoBackground", &ZorvikApp::imageVideoBackground)
            .Field("fadeInTemplate", &ZorvikApp::fadeInTemplate)
            .Field("fadeOutTemplate", &ZorvikApp::fadeOutTemplate)
            .Field("supportsAds", &ZorvikApp::supportsAds);
    }

private:
    engine::PrefStore& Prefs() const;

    void RunFirstTimeInitialization();
    /// Replaces the offered languages, each with its stored code.
    static void InitializeLanguages(const std::vector<ZorvikLanguage>& languages);
    ZorvikLanguage GetLanguageFromSettings() const;
    void SetRecentTasksAppearance();
    static void FinalLoadScene(const std::string& sceneName);
    bool ShouldFade() const;
    /// The current screen's main canvas, where the fades go; nullptr for none.
    engine::SceneObject* FadeParent() const;

    static inline engine::Handle<ZorvikApp> instance;
    static inline std::vector<LanguagePair> availableLanguages;
    AppSettings settings;
    float lastScreenWidth = 0;
    bool initialized = false;
    std::vector<std::string> debugLogLines;
    std::string sceneToReturnFromApps;
    engine::Handle<InterfaceScene> currentInterfaceScene;
    engine::Handle<StartCoverController> startCover;
    bool firstTimeStartCover = true;
    engine::AssetRef imageFeedback;
    engine::AssetRef imageAgreementIcon;
    engine::AssetRef imageVideoBackground;
    std::optional<SceneTransition> currentSceneTransition;
    SceneFader fader;
    engine::TemplateRef fadeInTemplate;
    engine::TemplateRef fadeOutTemplate;
    bool supportsAds = false;
};
