// The application object: singleton rule, first-time initialisation,
// resolution watch, debug log and scene loading. The settings and their keys
// live in AppSettings, the fade objects in SceneFader.
#include "shell/zorvik_app.h"

#include <algorithm>

#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_canvas.h"
#include "shell/app_color.h"
#include "shell/click_corrector.h"
#include "shell/shell_hand_overs.h"
#include "shell/shell_settings.h"
#include "shell/zorvik_language_tools.h"

// --- Settings and counters ----------------------------------------------

engine::PrefStore& ZorvikApp::Prefs() const { return GetWorld().Prefs(); }

// Static helpers and this setter write to the current world's store, while the other setters use
// the store of the world this object lives in.
void ZorvikApp::SetLanguage(ZorvikLanguage value) { settings.SetLanguage(engine::World::Current().Prefs(), value); }

void ZorvikApp::WriteLanguageToPreferences(const std::string& languageString) {
    AppSettings::WriteLanguage(engine::World::Current().Prefs(), languageString);
}

void ZorvikApp::SetVersion(std::string value) { settings.SetVersion(Prefs(), std::move(value)); }

void ZorvikApp::SetSoundEnabled(bool value) { settings.SetSoundEnabled(Prefs(), value); }

void ZorvikApp::SetNumAppStarts(int32_t value) { settings.SetNumAppStarts(Prefs(), value); }

void ZorvikApp::SetNumExternalAddedSounds(int32_t value) { settings.SetNumExternalAddedSounds(Prefs(), value); }

void ZorvikApp::SetShowAskFeedback(bool value) { settings.SetShowAskFeedback(Prefs(), value); }

// --- Languages ----------------------------------------------------------

void ZorvikApp::InitializeLanguages(const std::vector<ZorvikLanguage>& languages) {
    // The list is static and outlives an application object, so a second initialisation must empty
    // it or each language would appear twice.
    availableLanguages.clear();
    for (ZorvikLanguage l : languages)
        availableLanguages.emplace_back(ZorvikLanguageTools::LanguageToString(l, "en"), l);
}

bool ZorvikApp::IsLanguageSupported(ZorvikLanguage language) {
    return std::any_of(availableLanguages.begin(), availableLanguages.end(),
                       [language](const LanguagePair& pair) { return pair.second == language; });
}

std::vector<ZorvikLanguage> ZorvikApp::GetAvailableLanguageCodes() {
    std::vector<ZorvikLanguage> languages;
    for (const auto& [code, l] : availableLanguages) languages.push_back(l);
    return languages;
}

ZorvikLanguage ZorvikApp::GetCurrentLanguageFromSettings() const { return GetLanguageFromSettings(); }

ZorvikLanguage ZorvikApp::GetLanguageFromSettings() const {
    // A stored code ends the search here, so the system's language counts only until a first
    // choice has been written.
    if (std::optional<std::string> stored = AppSettings::StoredLanguage(Prefs())) {
        return ZorvikLanguageTools::StringToLanguage(*stored, ZorvikLanguage::English);
    }

    ZorvikLanguage derived = ZorvikLanguageTools::Convert(GetWorld().GetHost().GetSystemLanguage());
    if (derived == ZorvikLanguage::Unknown) {
        // The platform's list lacks some languages (Hindi, Croatian); the device may still know them.
        const auto& languages = ShellHandOvers::Current().languages;
        // Without a languages subsystem the answer stays Unknown, and the next step turns it into
        // English.
        derived = languages ? languages->ExtendedSystemLanguage() : ZorvikLanguage::Unknown;
        if (derived == ZorvikLanguage::Unknown) derived = ZorvikLanguage::English;
    }
    // A Chinese reader is better served by the other script than by English;
    // no other language is checked against the offered ones.
    if (derived == ZorvikLanguage::TraditionalChinese && !IsLanguageSupported(derived) &&
        IsLanguageSupported(ZorvikLanguage::SimplifiedChinese)) {
        // Example: the device says TraditionalChinese and the app offers English and
        // SimplifiedChinese, so this yields SimplifiedChinese. With neither script offered, the
        // derived language stays as it is. The test needs the offered languages, so
        // InitializeLanguages has to run first.
        derived = ZorvikLanguage::SimplifiedChinese;
    } else if (derived == ZorvikLanguage::SimplifiedChinese && !IsLanguageSupported(derived) &&
               IsLanguageSupported(ZorvikLanguage::TraditionalChinese)) {
        derived = ZorvikLanguage::TraditionalChinese;
    }
    const std::string code = ZorvikLanguageTools::LanguageToString(derived, "en");
    // Stored at once although the method is const, so the next call takes the early return above
    // and a later change of the system's language has no effect.
    WriteLanguageToPreferences(code);
    // Read back from the code rather than returned directly, so this first call gives the same
    // language that later calls will read from the store.
    return ZorvikLanguageTools::StringToLanguage(code, ZorvikLanguage::English);
}

// --- Debug log and links ------------------------------------------------

void ZorvikApp::AddLineToLog(std::string message) { debugLogLines.push_back(std::move(message)); }

std::string ZorvikApp::GetLogContents() const {
    std::string contents;
    for (size_t i = 0; i < debugLogLines.size(); ++i) {
        // The separator goes before each line but the first: "a" and "b" give "a\r\nb", and an
        // empty log gives an empty string.
        if (i > 0) contents += "\r\n";
        contents += debugLogLines[i];
    }
    return contents;
}

std::string ZorvikApp::GetAppShareLink() const {
    return std::string(ShellSettings::STORE_WEB_ADDRESS) + "/store/apps/details?id=" + GetAndroidPackageName();
}

std::string ZorvikApp::GetAppRateLink() const { return GetAppShareLink(); }

std::string ZorvikApp::GetPrivacyPolicyUrl() const {
    // An app whose GetAppUrlPart answers "shell" gets the path "/app/shell#privacy" on the
    // publisher's server.
    return std::string(ShellSettings::PUBLISHER_WEB_SERVER_ADDRESS) + "/app/" + GetAppUrlPart() + "#privacy";
}

// --- Lifecycle ----------------------------------------------------------

void ZorvikApp::OnCreate() {
    if (Instance() != nullptr) {
        // The first scene was loaded again: the object that already runs stays.
        GetWorld().Destroy(Object());
        return;
    }
    AddLineToLog(TypeName() + " [OnCreate] Enters");
    SetInstance(this);
    // The settings, the debug log and the fader are members, so they last across scene changes
    // only because this object does.
    GetWorld().MarkSurvivesLoads(Object());
    if (StartCoverController* cover = startCover.Get()) cover->Show();
}

void ZorvikApp::OnStart() {
    if (initialized) return;
    RunFirstTimeInitialization();
    // Set only after the run, so IsInitialized() still answers false inside hooks such as
    // OnUpdateDetected and FirstTimeSpecificInitialization.
    initialized = true;
}

void ZorvikApp::OnUpdate() {
    auto width = static_cast<float>(GetWorld().GetHost().ScreenWidth());
    // Whole pixel counts converted the same way each time compare exactly, so no tolerance is
    // needed. Turning a 1080 by 1920 screen gives 1920 against 1080 and is reported.
    if (width != lastScreenWidth) {
        ResolutionChanged();
        lastScreenWidth = width;
    }
}

void ZorvikApp::RunFirstTimeInitialization() {
    engine::PrefStore& prefs = Prefs();
    // The start's writes (version, language, start count, ...) go to the
    // store together when this ends, without waiting for the disk.
    engine::PrefStore::Batch startWrites(prefs);
    const engine::Host& platform = GetWorld().GetHost();
    ShellHandOvers& handOvers = ShellHandOvers::Current();

    // The version check comes first, so that an update hook can migrate stored
    // settings before they are read.
    const std::string runningVersion = platform.Version();
    const std::string storedVersion = settings.ReadVersion(prefs);
    // An empty stored version means that none was recorded yet, so there is nothing to migrate.
    // Only inequality counts: going from "1.3" back to "1.2" calls the hook as well.
    if (!storedVersion.empty() && storedVersion != runningVersion) OnUpdateDetected(storedVersion, runningVersion);
    // Written after the hook, which therefore still finds the old version in the store.
    SetVersion(runningVersion);

    if (handOvers.languages) {
        // Has to precede the choice of language below, which looks at the offered languages to
        // swap one Chinese script for the other.
        InitializeLanguages(handOvers.languages->AppLanguages());
    } else {
        InitializeLanguages({});
        engine::Log::Info("ZorvikApp: no languages subsystem; the app offers no languages");
    }
    SetLanguage(GetCurrentLanguageFromSettings());

    settings.Read(prefs);
    SetRecentTasksAppearance();
    // Taken here so that the first OnUpdate does not see a change from the initial 0 and report a
    // new resolution.
    lastScreenWidth = static_cast<float>(platform.ScreenWidth());
    settings.CountStart(prefs);

    if (handOvers.audioManager) {
        // The accessor may be set and still yield no manager; audio is then skipped without a log
        // line.
        if (AudioHandOver* audio = handOvers.audioManager()) {
            audio->InitializeAudio();
            audio->RegisterSoundsFromExternalGallery();
        }
    } else {
        engine::Log::Info("ZorvikApp: no audio manager; sounds are not initialised");
    }

    // The app's own set-up runs once languages, settings and audio have had their turn, and before
    // its fade list is asked for, so that list may depend on what is set up here.
    FirstTimeSpecificInitialization();
    fader.SetTransitions(GetFadeSceneTransitions());

    if (ShouldMakeVideoSimulations()) {
        // An unset accessor and one that finds no simulator are treated alike: both end in the log
        // line below.
        SimulatorHandOver* simulator = handOvers.simulator ? handOvers.simulator() : nullptr;
        if (simulator != nullptr) {
            std::vector<ZorvikLanguage> languages;
            for (const auto& [code, lang] : availableLanguages) languages.push_back(lang);
            simulator->SetVideoSimulations(languages);
        } else {
            engine::Log::Info("ZorvikApp: no simulator; video simulations are not queued");
        }
    }
}

void ZorvikApp::SetRecentTasksAppearance() {
    const std::string colour = GetAppColor();
    // An empty colour leaves the entry as it is, and nothing is parsed.
    if (colour.empty()) return;
    const uint32_t argb = AppColor::ToArgb(AppColor::Parse(colour));
    const auto& recentTasks = ShellHandOvers::Current().recentTasks;
    if (!recentTasks) {
        engine::Log::Info("ZorvikApp: no Android bridge; the recent-tasks entry keeps its default look");
        return;
    }
    try {
        recentTasks(GetWorld().GetHost().ProductName(), argb);
    } catch (...) {
        // The entry's look is cosmetic; a failing Java call leaves the default one.
    }
}

// --- Virtual operations with behaviour -----------------------------------

void ZorvikApp::OnFeedbackClickBack() { LoadAppScene(std::string(START_SCENE_NAME)); }

void ZorvikApp::ResolutionChanged() {
    // The handle reads as null before the first screen has started or once a screen is destroyed;
    // the change is then dropped, and the next screen is not told of it.
    if (InterfaceScene* screen = currentInterfaceScene.Get()) screen->OnSceneResolutionChanged();
}

// The count must exceed 4: with asking still enabled, 4 starts answer false and 5 answer true.
bool ZorvikApp::ShouldShowFeedbackHeart() const { return ShowAskFeedback() && NumAppStarts() > 4; }

// --- Scene navigation ---------------------------------------------------

void ZorvikApp::LoadAppScene(const std::string& sceneName) {
    ZorvikApp* app = Instance();
    if (app == nullptr) {
        FinalLoadScene(sceneName);
        return;
    }
    // Recorded before ShouldFade, which decides by this pair. It stays set until OnSceneStarted,
    // so the fade-in of the next screen is decided by the same pair as the fade-out.
    app->currentSceneTransition = SceneTransition(app->GetWorld().ActiveSceneName(), sceneName);
    // Fading out takes a wanted fade, a live screen and an authored template; if one is lacking,
    // the scene is loaded without a fade.
    if (app->ShouldFade() && app->currentInterfaceScene && app->fadeOutTemplate.IsSet()) {
        // The load waits in the callback for the end of the fade. The name is captured by copy,
        // because the caller's string may be gone by then.
        app->fader.FadeOut(app->GetWorld(), app->fadeOutTemplate, app->FadeParent(),
                           [sceneName] { FinalLoadScene(sceneName); });
        return;
    }
    FinalLoadScene(sceneName);
}

void ZorvikApp::FinalLoadScene(const std::string& sceneName) {
    // The hook runs right before the load, so after a fade-out rather than when the change was
    // requested. The instance is looked up again because the application object may have gone in
    // the meantime.
    if (ZorvikApp* app = Instance()) app->OnBeforeLoadScene(sceneName);
    if (engine::World* world = engine::World::CurrentOrNull()) {
        world->LoadScene(sceneName);
    } else {
        engine::Log::Error("ZorvikApp: no world to load scene \"" + sceneName + "\" in");
    }
}

void ZorvikApp::LoadFeedbackScene() { LoadAppScene(std::string(FEEDBACK_SCENE_NAME)); }

void ZorvikApp::LoadKnowOurAppsScene(std::string sceneToReturn) {
    // Stored before the load, so the other-apps screen finds its return scene when it starts.
    SetSceneToReturnFromApps(std::move(sceneToReturn));
    LoadAppScene(std::string(APPS_SCENE_NAME));
}

bool ZorvikApp::ShouldFade() const { return ShouldFadeInAllSceneTransitions() || fader.Fades(currentSceneTransition); }

engine::SceneObject* ZorvikApp::FadeParent() const {
    // Each step may be missing, a screen or its canvas, and either case yields nullptr, which the
    // fader then receives as the parent.
    InterfaceScene* screen = currentInterfaceScene.Get();
    engine::Canvas* canvas = screen != nullptr ? screen->GetMainCanvas() : nullptr;
    return canvas != nullptr ? &canvas->Object() : nullptr;
}

void ZorvikApp::OnSceneStarted(InterfaceScene& sceneInterface) {
    // Set first, because FadeParent below finds the canvas for the fade-in through this handle.
    currentInterfaceScene = &sceneInterface;
    if (fadeInTemplate.IsSet() && currentInterfaceScene && ShouldFade()) {
        fader.FadeIn(GetWorld(), fadeInTemplate, FadeParent());
    }
    // Cleared only after the fade-in has been decided, since ShouldFade reads it. Left set, it
    // would describe a change that is already over.
    currentSceneTransition.reset();
    if (ClickCorrector* corrector = ClickCorrector::Instance()) corrector->Initialize();
    // Only apps with ambient sounds need the new scene's collected.
    if (HasAmbientSounds() && ShellHandOvers::Current().audioManager) {
        // The manager is looked up anew for each screen, and a missing one is skipped.
        if (AudioHandOver* audio = ShellHandOvers::Current().audioManager()) audio->SceneStarted();
    }
    if (const auto& findSimulator = ShellHandOvers::Current().simulator) {
        SimulatorHandOver* simulator = findSimulator();
        if (simulator != nullptr && simulator->IsAvailable()) simulator->OnSceneLoaded(sceneInterface);
    }
}

void ZorvikApp::ManageStartCover(StartCoverCallback callback) {
    // The flag belongs to the object that survives scene loads, so coming back to the start screen
    // hides the cover instead of arming it again.
    if (!firstTimeStartCover) {
        HideStartCover();
        return;
    }
    if (StartCoverController* cover = startCover.Get()) {
        // The callback holds a handle rather than a pointer and resolves it when it runs, so a
        // cover that is gone by then is not touched.
        cover->InitializeCallback([callback = std::move(callback), coverHandle = startCover] {
            StartCoverController* armed = coverHandle.Get();
            if (armed != nullptr && callback) callback(*armed);
        });
    }
    // Cleared even when there is no cover: the callback is then dropped, and the next call goes
    // straight to hiding.
    firstTimeStartCover = false;
}

void ZorvikApp::HideStartCover() {
    if (StartCoverController* cover = startCover.Get()) cover->Hide();
}
