// The widgets gallery's sound chooser: opens the chooser overlay from its
// template with the sound chosen last, and shows the results in its readout:
// "ok NAME" (or "ok none"), "deleted NAME". Its list readout names the
// external gallery's sounds, in order, each time the page opens or changes.
#pragma once

#include <memory>
#include <string>

#include "audio/audio_element.h"
#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_text.h"

class SoundChooserPage : public engine::Component {
public:
    void OnStart() override { ShowGallery(); }
    void Open();

    static void Describe(engine::TypeBuilder<SoundChooserPage>& type) {
        type.Field("overlayTemplate", &SoundChooserPage::overlayTemplate)
            .Field("overlayParent", &SoundChooserPage::overlayParent)
            .Field("overlayBackground", &SoundChooserPage::overlayBackground)
            .Field("readout", &SoundChooserPage::readout)
            .Field("galleryReadout", &SoundChooserPage::galleryReadout)
            .Field("title", &SoundChooserPage::title)
            .Method("Open", &SoundChooserPage::Open);
    }

private:
    void ShowGallery();

    engine::TemplateRef overlayTemplate;
    engine::Handle<engine::SceneObject> overlayParent;
    engine::Handle<engine::SceneObject> overlayBackground;
    engine::Handle<engine::Text> readout;
    engine::Handle<engine::Text> galleryReadout;
    std::string title = "Sound";
    std::shared_ptr<AudioElement> chosen;
};
