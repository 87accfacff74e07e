// Filling and retiring the language list.
#include "texts/language_group_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_toggle_group.h"
#include "shell/zorvik_app.h"
#include "texts/text_provider.h"

// Makes a row from the template for each available language, sets it up with the shared toggle
// group and callback, and remembers it by handle. FillLanguageList appends to that list, and
// OnBeforeLoadScene later walks it to switch the callbacks off.
std::string LanguageGroupController::GetLanguageLabel(ZorvikLanguage language) const {
    return TextProvider::GetLanguageName(language);
}

void LanguageGroupController::FillLanguageList(const std::function<void()>& onChangeLanguage) {
    if (!toggleGroup) engine::Log::Error("LanguageGroupController: toggleGroup is null");
    for (const auto& [code, language] : ZorvikApp::GetAvailableLanguages()) {
        engine::SceneObject* row = GetWorld().Instantiate(languageToggleTemplate, &Object());
        if (row == nullptr) continue;  // Instantiate logged why
        auto* controller = row->GetComponent<LanguageToggleController>();
        if (controller == nullptr) {
            engine::Log::Error("LanguageGroupController: template \"" + languageToggleTemplate.name +
                               "\" has no LanguageToggleController; no row for \"" + code + "\"");
            // The row already hangs under this object, so skipping it without destroying it would
            // leave a dead row in the list.
            GetWorld().Destroy(*row);
            continue;
        }
        controller->Initialize(Object(), toggleGroup.Get(), language, GetLanguageLabel(language), onChangeLanguage);
        toggleControllers.emplace_back(controller);
    }
}

void LanguageGroupController::OnBeforeLoadScene() {
    for (const auto& row : toggleControllers) {
        // The handle is asked first because a row may be destroyed before this runs.
        if (LanguageToggleController* controller = row.Get()) controller->DisableCallback();
    }
}
