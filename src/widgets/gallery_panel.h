// A page of the widgets gallery that takes the place of the gallery's button
// list while it is open: opening it hides the list, closing it (its Close
// button or the back key, as for any pop-up) shows the list again.
#pragma once

#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "shell/pop_up_controller.h"

class GalleryPanel : public PopUpController {
public:
    /// Hides `hide` and shows the panel.
    void Open();
    void OnBeforePopUpClosed(bool ok) override;

    static void Describe(engine::TypeBuilder<GalleryPanel>& type) {
        PopUpController::Describe(type);
        type.Field("hide", &GalleryPanel::hide).Method("Open", &GalleryPanel::Open);
    }

private:
    engine::Handle<engine::SceneObject> hide;
};
