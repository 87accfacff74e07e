// Shared pieces of the shell's tests: a headless world with the engine's and
// the shell's component types, hand-over hooks emptied for each test, and
// recording stand-ins for an app, a screen and a pop-up.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/input.h"
#include "engine/core/pref_store.h"
#include "engine/core/world.h"
#include "engine/engine_components.h"
#include "engine/ui/ui_canvas.h"
#include "shell/interface_scene.h"
#include "shell/pop_up_controller.h"
#include "shell/shell_components.h"
#include "shell/shell_hand_overs.h"
#include "shell/shell_test_app.h"

/// An app that records what the shell asks of it; its answers are authored.
class RecordingApp : public ShellTestApp {
public:
    struct Update {
        std::string oldVersion;
        std::string newVersion;
        int32_t numAppStartsThen;
        std::string storedVersionThen;
    };

    static RecordingApp* Instance() { return dynamic_cast<RecordingApp*>(ZorvikApp::Instance()); }

    void OnBeforeLoadScene(const std::string& sceneName) override { beforeLoad.push_back(sceneName); }
    void OnUpdateDetected(const std::string& oldVersion, const std::string& newVersion) override {
        updates.push_back({oldVersion, newVersion, NumAppStarts(), GetWorld().Prefs().GetString("misc/version")});
    }
    void FirstTimeSpecificInitialization() override {
        if (journal != nullptr) journal->push_back("app.FirstTimeSpecificInitialization");
    }
    std::vector<SceneTransition> GetFadeSceneTransitions() const override {
        if (journal != nullptr) journal->push_back("app.GetFadeSceneTransitions");
        return ShellTestApp::GetFadeSceneTransitions();
    }
    void ResolutionChanged() override {
        ++resolutionChanges;
        ShellTestApp::ResolutionChanged();
    }
    bool ShouldFadeInAllSceneTransitions() const override { return fadeAll; }
    bool ShouldMakeVideoSimulations() const override { return makeVideoSimulations; }
    bool HasAmbientSounds() const override { return hasAmbientSounds; }
    std::string GetAppColor() const override { return appColor; }
    std::string GetAndroidPackageName() const override { return "com.example.shell"; }

    static void Describe(engine::TypeBuilder<RecordingApp>& type) {
        ZorvikApp::Describe(type);
        type.Field("fadeAll", &RecordingApp::fadeAll)
            .Field("makeVideoSimulations", &RecordingApp::makeVideoSimulations)
            .Field("hasAmbientSounds", &RecordingApp::hasAmbientSounds)
            .Field("appColor", &RecordingApp::appColor);
    }

    static inline std::vector<std::string>* journal = nullptr;
    std::vector<std::string> beforeLoad;
    std::vector<Update> updates;
    int resolutionChanges = 0;
    bool fadeAll = false;
    bool makeVideoSimulations = false;
    bool hasAmbientSounds = false;
    std::string appColor = std::string(APP_COLOR);
};

/// A screen that reports itself like every concrete screen and counts its calls.
class RecordingScreen : public InterfaceScene {
public:
    void OnStart() override {
        if (ZorvikApp* app = ZorvikApp::Instance()) app->OnSceneStarted(*this);
    }
    void OnSceneBack() override { ++backs; }
    void OnSceneResolutionChanged() override { ++resolutionChanges; }
    using InterfaceScene::PrepareSceneForVideoSimulation;

    static void Describe(engine::TypeBuilder<RecordingScreen>& type) { InterfaceScene::Describe(type); }

    int backs = 0;
    int resolutionChanges = 0;
};

/// A pop-up whose cancelability is authored and whose closes are journaled as
/// "NAME:ok" or "NAME:cancel".
class TestPopUp : public PopUpController {
public:
    bool IsCancelablePopUp() const override { return cancelable; }
    void OnBeforePopUpClosed(bool ok) override {
        if (journal != nullptr) journal->push_back(Object().Name() + (ok ? ":ok" : ":cancel"));
    }

    static void Describe(engine::TypeBuilder<TestPopUp>& type) {
        PopUpController::Describe(type);
        type.Field("cancelable", &TestPopUp::cancelable);
    }

    static inline std::vector<std::string>* journal = nullptr;
    bool cancelable = true;
};

/// Empties the process-wide hand-overs for the scope and puts the old ones back.
class HandOversScope {
public:
    HandOversScope() : saved(std::exchange(ShellHandOvers::Current(), ShellHandOvers{})) {}
    ~HandOversScope() { ShellHandOvers::Current() = std::move(saved); }
    HandOversScope(const HandOversScope&) = delete;
    HandOversScope& operator=(const HandOversScope&) = delete;

private:
    ShellHandOvers saved;
};

inline void RegisterShellTestComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    RegisterShellComponents(registry);
    registry.Add<RecordingApp>("RecordingApp");
    registry.Add<RecordingScreen>("RecordingScreen");
    registry.Add<TestPopUp>("TestPopUp");
}

/// A world with every type the shell's tests author, and frame helpers.
class ShellWorld {
public:
    static constexpr double FRAME = 1.0 / 60;

    explicit ShellWorld(engine::World::Config config = {}) : world(std::move(config)) {
        RegisterShellTestComponents(world.Registry());
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(FRAME);
    }
    /// Runs frames until `done` holds, at most `limit`; returns the frames run,
    /// or -1 when `done` never held.
    template <class Done>
    int FramesUntil(Done done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            world.Step(FRAME);
            if (done()) return i;
        }
        return -1;
    }
    /// A press and release of the phone's back key; the release lands in the second frame.
    void PressBack() {
        world.GetInput().QueueKeyDown(engine::Input::Key::Escape);
        world.GetInput().QueueKeyUp(engine::Input::Key::Escape);
        Frames(2);
    }
    void Load(const std::string& name, const nlohmann::json& scene) {
        auto error = world.LoadSceneFromJson(name, scene, "scenes/" + name + ".json");
        ASSERT_FALSE(error.has_value()) << *error;
    }

    HandOversScope handOvers;
    engine::World world;
};

/// {"name": NAME, "components": [COMPONENT...]} with optional children.
inline nlohmann::json ObjectJson(const std::string& name, nlohmann::json components,
                                 nlohmann::json children = nlohmann::json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

/// The app object of a first scene, with extra fields for its RecordingApp.
inline nlohmann::json AppObject(nlohmann::json appFields = nlohmann::json::object()) {
    nlohmann::json app = {{"type", "RecordingApp"}};
    app.update(appFields);
    return ObjectJson("App", {app, {{"type", "ZorvikFirstSceneChecker"}}});
}

/// A canvas carrying a RecordingScreen, with the given children.
inline nlohmann::json ScreenCanvas(nlohmann::json children = nlohmann::json::array()) {
    return ObjectJson("Canvas",
                      {{{"type", "Canvas"}}, {{"type", "RecordingScreen"}, {"mainCanvas", {{"ref", "Canvas"}}}}},
                      std::move(children));
}
