// Shared pieces of the information screens' tests: a headless world with the
// component types of the engine, shell, texts, bridge and screens, an app
// whose about list, debug log and other-apps list the test sets, and the
// shipped screens loaded after a first scene of that app.
#pragma once

#include <any>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"
#include "platform/platform_components.h"
#include "screens/screens_components.h"
#include "shell/shell_test_app.h"
#include "shell/shell_test_support.h"
#include "texts/text_provider.h"
#include "texts/texts_components.h"

/// An app with the shell's standard about list; thanks, extra blocks, the
/// debug log and the other-apps list are the test's.
class ScreensTestApp : public ShellTestApp {
public:
    static ScreensTestApp* Instance() { return dynamic_cast<ScreensTestApp*>(ZorvikApp::Instance()); }

    std::vector<AboutBlock> GetAppAboutBlocks() const override {
        return TextProvider::GetAboutBlocks("Testapp", thanks, extraBlocks);
    }
    /// A screen these tests can load.
    std::string GetSceneToReturnFromAbout() const override { return "Feedback"; }
    std::string GetAppText(const std::string& id) const override { return id == "AppName" ? "Testapp" : ""; }
    bool IsDebugLogEnabled() const override { return debugLog; }
    std::vector<std::any> GetAppList() const override { return appList; }
    void OnBeforeLoadScene(const std::string& sceneName) override { loads.push_back(sceneName); }
    std::string GetAndroidPackageName() const override { return "com.example.testapp"; }

    static void Describe(engine::TypeBuilder<ScreensTestApp>& type) { ZorvikApp::Describe(type); }

    std::string thanks;
    std::vector<AboutBlock> extraBlocks;
    bool debugLog = false;
    std::vector<std::any> appList;
    std::vector<std::string> loads;
};

class ScreensWorld {
public:
    explicit ScreensWorld(engine::World::Config config = {}) : shell(std::move(config)) {
        engine::World& w = shell.world;
        RegisterTextsComponents(w.Registry());
        RegisterPlatformComponents(w.Registry());
        RegisterScreensComponents(w.Registry());
        w.Registry().Add<ScreensTestApp>("ScreensTestApp");
        w.AddSystem(ui);  // lays the canvases out, so rectangles and scroll ranges are real
    }
    ~ScreensWorld() { shell.world.RemoveSystem(ui); }
    ScreensWorld(const ScreensWorld&) = delete;
    ScreensWorld& operator=(const ScreensWorld&) = delete;

    /// The first scene: the app (with authored fields) and the toast component.
    ScreensTestApp& StartApp(nlohmann::json appFields = nlohmann::json::object()) {
        nlohmann::json app = {{"type", "ScreensTestApp"}};
        app.update(appFields);
        shell.Load("First",
                   {{"objects",
                     {ObjectJson("App", {app}),
                      {{"name", "Toast"},
                       {"components", {{{"type", "ZorvikToast"}, {"toastTemplate", {{"template", "Toast"}}}}}}}}}});
        shell.Frames(1);
        return *ScreensTestApp::Instance();
    }
    /// Loads a shipped screen now and runs its first frames.
    void Open(const std::string& scene, int frames = 3) {
        auto error = shell.world.LoadSceneNow(scene);
        ASSERT_FALSE(error) << *error;
        shell.Frames(frames);
    }
    engine::SceneObject* Find(const std::string& path) {
        engine::SceneObject* canvas = shell.world.FindRoot("Canvas");
        return canvas != nullptr ? canvas->FindChild(path) : nullptr;
    }

    ShellWorld shell;
    engine::UiSystem ui;
};
