// Every scene and template that ships loads with every module's components,
// and the first scene runs its first frames without an error.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/modules.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/corsavo_app.h"
#include "game/scenes.h"
#include "game/tools.h"
#include "shell/zorvik_app.h"

namespace {

// Takes the stems of the .json files directly inside the asset folder, so Level002.json gives
// Level002. The stem serves as the name to load, as the test parameter and as the last part of the
// test's name. A folder that does not exist makes directory_iterator throw.
std::vector<std::string> Names(const char* folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CORSAVO_ASSET_DIR) + "/" + folder)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    // The iterator's order is unspecified. Sorting keeps the tests in a stable order, and the
    // binary_search over this list further down depends on it.
    std::sort(names.begin(), names.end());
    return names;
}

class ShippedScene : public testing::TestWithParam<std::string> {};

TEST_P(ShippedScene, LoadsAndRunsWithoutErrors) {
    engine::LogCapture log;
    engine::World world;
    RegisterAllComponents(world.Registry());
    // As in a run: the first scene brings the application object, then the scene.
    auto error = world.LoadSceneNow("Start");
    ASSERT_FALSE(error) << *error;
    // This load is only requested here and happens during the steps below, so a failure is read
    // from TakeLoadError afterwards. With Start as the parameter, the scene is loaded a second
    // time.
    world.LoadScene(GetParam());
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(world.ActiveSceneName(), GetParam());
    EXPECT_FALSE(world.TakeLoadError());
    // The capture began before the first load, so an error logged while Start loads fails the test
    // too. Lower levels pass.
    for (const auto& e : log.Entries()) {
        EXPECT_NE(e.level, engine::Log::Level::Error) << e.message;
    }
}

// gtest accepts only letters, digits and underscores in a parameter's name, so the file name of a
// new scene has to keep to these.
INSTANTIATE_TEST_SUITE_P(Assets, ShippedScene, testing::ValuesIn(Names("scenes")),
                         [](const auto& paramInfo) { return paramInfo.param; });

// Every name the code can ask a scene load for ships, so each one loads above.
TEST(ShippedScenes, IncludeEveryNameTheCodeCanRequest) {
    std::vector<std::string> requested = {std::string(ZorvikApp::START_SCENE_NAME),
                                          std::string(ZorvikApp::GDPR_SCENE_NAME),
                                          std::string(ZorvikApp::FEEDBACK_SCENE_NAME),
                                          std::string(ZorvikApp::APPS_SCENE_NAME),
                                          std::string(ZorvikApp::ABOUT_SCENE_NAME),
                                          Scenes::START,
                                          Scenes::ABOUT,
                                          Scenes::SETTINGS};
    for (int i = 0; i < CorsavoApp::NUM_LEVELS; ++i) requested.push_back(Tools::LevelSceneName(i));
    engine::World world;
    RegisterAllComponents(world.Registry());
    // The scene to return to from About is asked of the live application object, which comes with
    // this load.
    ASSERT_FALSE(world.LoadSceneNow("Start"));
    requested.push_back(ZorvikApp::Instance()->GetSceneToReturnFromAbout());
    const std::vector<std::string> shipped = Names("scenes");
    for (const std::string& name : requested)
        EXPECT_TRUE(std::binary_search(shipped.begin(), shipped.end(), name)) << name << " does not ship";
}

class ShippedTemplate : public testing::TestWithParam<std::string> {};

TEST_P(ShippedTemplate, Instantiates) {
    engine::LogCapture log;
    engine::World world;
    RegisterAllComponents(world.Registry());
    EXPECT_NE(world.Instantiate({GetParam()}), nullptr) << (log.Entries().empty() ? "" : log.Entries().back().message);
    // Stricter than the scene test: an entry of any level fails the template.
    for (const auto& e : log.Entries()) ADD_FAILURE() << "logged: " << e.message;
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedTemplate, testing::ValuesIn(Names("templates")),
                         [](const auto& paramInfo) { return paramInfo.param; });

}  // namespace
