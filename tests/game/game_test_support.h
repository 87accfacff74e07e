// Shared pieces of the game's tests: a headless world with the shell's and
// the game's component types, a first scene holding the game's application
// object, and the process-wide level records emptied before and after each test.
#pragma once

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/pref_store.h"
#include "game/corsavo_app.h"
#include "game/game_components.h"
#include "shell/shell_test_support.h"

/// Forgets the level records for its scope, so no test sees another's.
class LevelRecordsScope {
public:
    LevelRecordsScope() { CorsavoApp::ResetLevelStatisticsForTests(); }
    ~LevelRecordsScope() { CorsavoApp::ResetLevelStatisticsForTests(); }
    LevelRecordsScope(const LevelRecordsScope&) = delete;
    LevelRecordsScope& operator=(const LevelRecordsScope&) = delete;
};

/// A world with the game's types whose store can be prepared before the app starts.
class GameWorld {
public:
    explicit GameWorld(engine::World::Config config = {}) : shell(std::move(config)) {
        RegisterGameComponents(shell.world.Registry());
    }

    engine::PrefStore& Prefs() { return shell.world.Prefs(); }

    /// Loads a first scene with a CorsavoApp and runs its first frame, in which
    /// the first-time initialisation creates and loads the level records.
    CorsavoApp& StartApp() {
        shell.Load("Start", {{"objects", {ObjectJson("App", {{{"type", "CorsavoApp"}}})}}});
        shell.Frames(1);
        CorsavoApp* app = CorsavoApp::Instance();
        EXPECT_NE(app, nullptr);
        EXPECT_TRUE(app != nullptr && app->IsInitialized());
        return *app;
    }
    /// Makes `name` the active scene (empty), as a level scene would be.
    void EnterScene(const std::string& name) { shell.Load(name, {{"objects", nlohmann::json::array()}}); }

    LevelRecordsScope records;
    ShellWorld shell;
};
