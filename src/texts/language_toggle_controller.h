// One row of the settings screen's language list: a toggle that is on for the
// current language, and the language's name as a label that can be tapped
// too. Switching the row on makes its language the current one and shows
// every label in it. Rows are made by LanguageGroupController.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "engine/ui/ui_toggle_group.h"
#include "shell/zorvik_language.h"

class LanguageToggleController : public engine::Component {
public:
    using Callback = std::function<void()>;

    /// Listens to the authored toggle and button; neither may call this row
    /// from the scene file as well, or a choice would count twice.
    void OnCreate() override;

    /// Makes the row a child of `parent` at scale 1, puts its toggle into
    /// `group`, switches it on exactly for the current language (changing no
    /// language), shows `label`, keeps `onChangeLanguage` and makes the row live.
    void Initialize(engine::SceneObject& parent, engine::ToggleGroup* group, ZorvikLanguage language,
                    const std::string& label, Callback onChangeLanguage);
    /// Switches the row's toggle on.
    void OnClickLabel();
    /// While live and switched on: sets the application's language, reloads
    /// every catalogue label of the loaded scenes, then calls the callback.
    void OnValueChanged(bool newValue);
    /// Makes the row inert again.
    void DisableCallback() { isEnabled = false; }

    ZorvikLanguage Language() const { return language; }
    bool IsEnabled() const { return isEnabled; }
    engine::Toggle* GetToggle() const { return toggle.Get(); }

    static void Describe(engine::TypeBuilder<LanguageToggleController>& type) {
        type.Field("toggle", &LanguageToggleController::toggle)
            .Field("textLabel", &LanguageToggleController::textLabel)
            .Field("buttonLabel", &LanguageToggleController::buttonLabel);
    }

private:
    engine::Handle<engine::Toggle> toggle;
    engine::Handle<engine::Text> textLabel;
    engine::Handle<engine::Button> buttonLabel;
    ZorvikLanguage language = ZorvikLanguage::English;
    Callback onChangeLanguageCallback;
    bool isEnabled = false;
};
