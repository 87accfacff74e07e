// Every scene and template that ships loads with every module's components,
// and the first scene runs its first frames without an error.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/modules.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

std::vector<std::string> Names(const char* folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CORSAVO_ASSET_DIR) + "/" + folder)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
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
    world.LoadScene(GetParam());
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(world.ActiveSceneName(), GetParam());
    EXPECT_FALSE(world.TakeLoadError());
    for (const auto& e : log.Entries()) {
        EXPECT_NE(e.level, engine::Log::Level::Error) << e.message;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedScene, testing::ValuesIn(Names("scenes")),
                         [](const auto& info) { return info.param; });

class ShippedTemplate : public testing::TestWithParam<std::string> {};

TEST_P(ShippedTemplate, Instantiates) {
    engine::LogCapture log;
    engine::World world;
    RegisterAllComponents(world.Registry());
    EXPECT_NE(world.Instantiate({GetParam()}), nullptr) << (log.Entries().empty() ? "" : log.Entries().back().message);
    for (const auto& e : log.Entries()) ADD_FAILURE() << "logged: " << e.message;
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedTemplate, testing::ValuesIn(Names("templates")),
                         [](const auto& info) { return info.param; });

}  // namespace
