// The level scene's screen for the application shell: it reports the level as
// started and gives the back key to a visible pop-up. The level's own back-key
// actions belong to LevelController.
#pragma once

#include "shell/interface_scene.h"

class InterfaceLevel : public InterfaceScene {
public:
    void OnStart() override;
    void OnUpdate() override { InterfaceScene::OnUpdate(); }

    static void Describe(engine::TypeBuilder<InterfaceLevel>& type) { InterfaceScene::Describe(type); }
};
