// The feedback screen (scene "Feedback"): rate the app in the store or write
// to the publisher. Either choice switches off the start screen's request for
// feedback and leaves; back leaves without changing it.
#pragma once

#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_image.h"
#include "shell/interface_scene.h"

class InterfaceFeedback : public InterfaceScene {
public:
    /// Initialize, then reports the screen.
    void OnStart() override;
    /// The back key: OnClickBack.
    void OnSceneBack() override { OnClickBack(); }

    /// Shows the application's feedback picture.
    void Initialize();
    /// RemoveFeedbackHeart, then opens the store page.
    void OnRate();
    /// RemoveFeedbackHeart, then a new e-mail to the publisher about the app.
    void OnContact();
    /// The application's OnFeedbackClickBack (the start screen unless the app says otherwise).
    void OnClickBack();
    /// Stores that the player gave feedback ("misc/showaskfeedback" = "no"), then OnClickBack.
    void RemoveFeedbackHeart();

    static void Describe(engine::TypeBuilder<InterfaceFeedback>& type) {
        InterfaceScene::Describe(type);
        type.Field("imageFeedback", &InterfaceFeedback::imageFeedback)
            .Method("OnRate", &InterfaceFeedback::OnRate)
            .Method("OnContact", &InterfaceFeedback::OnContact)
            .Method("OnClickBack", &InterfaceFeedback::OnClickBack);
    }

private:
    engine::Handle<engine::Image> imageFeedback;
};
