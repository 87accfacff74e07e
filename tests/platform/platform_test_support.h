// Shared pieces of the platform bridge's tests: a headless world with the
// component types of the engine, the shell, the text catalogue and the bridge,
// and the shipped assets.
#pragma once

#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/engine_components.h"
#include "platform/platform_components.h"
#include "platform/zorvik_toast.h"
#include "shell/shell_components.h"
#include "texts/texts_components.h"

class PlatformWorld {
public:
    static constexpr double FRAME = 1.0 / 60;

    explicit PlatformWorld(engine::World::Config config = {}) : world(std::move(config)) {
        engine::RegisterEngineComponents(world.Registry());
        RegisterShellComponents(world.Registry());
        RegisterTextsComponents(world.Registry());
        RegisterPlatformComponents(world.Registry());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(FRAME);
    }
    /// Runs frames for about `seconds`.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / FRAME))); }
    void Load(const std::string& name, const nlohmann::json& scene) {
        auto error = world.LoadSceneFromJson(name, scene, "scenes/" + name + ".json");
        ASSERT_FALSE(error.has_value()) << *error;
    }

    engine::World world;
};

/// The first scene's toast object.
inline nlohmann::json ToastObject(const char* templateName = "Toast") {
    nlohmann::json toast = {{"type", "ZorvikToast"}};
    if (templateName != nullptr) toast["toastTemplate"] = {{"template", templateName}};
    return {{"name", "Toast"}, {"components", {toast}}};
}
