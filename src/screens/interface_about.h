// The about screen (scene "About"): the application's blocks in a scrolling
// list, and a block's licence in an overlay over it. Back closes the overlay
// first, then leaves for the application's GetSceneToReturnFromAbout().
#pragma once

#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_rect_transform.h"
#include "screens/about_block_manager.h"
#include "shell/interface_scene.h"

class InterfaceAbout : public InterfaceScene {
public:
    /// Stretches the viewport over its parent, builds the blocks, reports the screen.
    void OnStart() override;
    /// The back key: closes the overlay when it is shown, otherwise OnClickBack.
    void OnSceneBack() override;
    void OnClickBack();

    static void Describe(engine::TypeBuilder<InterfaceAbout>& type) {
        InterfaceScene::Describe(type);
        type.Field("viewport", &InterfaceAbout::viewport)
            .Field("aboutBlockManager", &InterfaceAbout::aboutBlockManager)
            .Method("OnClickBack", &InterfaceAbout::OnClickBack);
    }

private:
    engine::Handle<engine::RectTransform> viewport;
    engine::Handle<AboutBlockManager> aboutBlockManager;
};
