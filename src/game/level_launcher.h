// A button target that opens one level: the placeholder home screen's way
// into the game until the start screen chooses levels itself.
#pragma once

#include "engine/component.h"
#include "engine/component_registry.h"

class LevelLauncher : public engine::Component {
public:
    /// Loads the level scene of `levelIndex`.
    void Launch();

    static void Describe(engine::TypeBuilder<LevelLauncher>& type) {
        type.Field("levelIndex", &LevelLauncher::levelIndex).Method("Launch", &LevelLauncher::Launch);
    }

private:
    int levelIndex = 0;
};
