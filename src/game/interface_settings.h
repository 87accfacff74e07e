// The settings screen: the sound switch and the list of languages, and the way
// on to the about screen. The sound switch is written to the setting when the
// screen is left; a language row takes effect at once. Sits on the canvas of
// the "Settings" scene, which the start screen opens.
#pragma once

#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_toggle.h"
#include "shell/interface_scene.h"
#include "texts/language_group_controller.h"

class InterfaceSettings : public InterfaceScene {
public:
    /// Fades the menu music out, shows the sound setting on the switch, fills
    /// the language list and reports the screen as started.
    void OnStart() override;
    /// The back key does what ClickBack does, unless a pop-up took it.
    void OnUpdate() override;

    // Button targets. Both apply the settings, retire the language list and
    // load their scene straight through the engine, with no fade.
    void ClickBack();
    void ClickAbout();

    static void Describe(engine::TypeBuilder<InterfaceSettings>& type) {
        InterfaceScene::Describe(type);
        type.Field("checkBoxSound", &InterfaceSettings::checkBoxSound)
            .Field("languageGroupController", &InterfaceSettings::languageGroupController)
            .Method("ClickBack", &InterfaceSettings::ClickBack)
            .Method("ClickAbout", &InterfaceSettings::ClickAbout);
    }

private:
    /// The switch's state becomes the application's sound setting.
    void ApplySettings();
    void Leave(const char* sceneName);

    engine::Handle<engine::Toggle> checkBoxSound;
    engine::Handle<LanguageGroupController> languageGroupController;
};
