// A plain screen for scenes whose real screen has not been written yet: it
// reports itself to the application object, manages the start cover when it
// is the start screen, and goes back to an authored scene on the back key.
#pragma once

#include <string>

#include "shell/interface_scene.h"

class InterfacePlaceholder : public InterfaceScene {
public:
    /// As the start screen, hides the start cover in its first step (the
    /// second time round, at once); then reports the screen as started.
    void OnStart() override;
    bool IsInterfaceStart() const override { return isStartScreen; }
    /// Loads `backScene` through the application's scene loader; "" does nothing.
    void OnSceneBack() override;

    static void Describe(engine::TypeBuilder<InterfacePlaceholder>& type) {
        InterfaceScene::Describe(type);
        type.Field("isStartScreen", &InterfacePlaceholder::isStartScreen)
            .Field("backScene", &InterfacePlaceholder::backScene);
    }

private:
    bool isStartScreen = false;
    std::string backScene;
};
