// A plain screen for scenes whose real screen has not been written yet: it
// reports itself to the application object, manages the start cover when it
// is the start screen, runs authored calls once it has started (such as
// starting the menu music), and goes back to an authored scene on the back key.
#pragma once

#include <string>
#include <vector>

#include "engine/method_ref.h"

#include "shell/interface_scene.h"

class InterfacePlaceholder : public InterfaceScene {
public:
    /// As the start screen, hides the start cover in its first step (the
    /// second time round, at once); then reports the screen as started and
    /// makes the `onStarted` calls in their order.
    void OnStart() override;
    bool IsInterfaceStart() const override { return isStartScreen; }
    /// Loads `backScene` through the application's scene loader; "" does nothing.
    void OnSceneBack() override;

    static void Describe(engine::TypeBuilder<InterfacePlaceholder>& type) {
        InterfaceScene::Describe(type);
        type.Field("isStartScreen", &InterfacePlaceholder::isStartScreen)
            .Field("backScene", &InterfacePlaceholder::backScene)
            .Field("onStarted", &InterfacePlaceholder::onStarted);
    }

private:
    bool isStartScreen = false;
    std::string backScene;
    std::vector<engine::MethodRef> onStarted;
};
