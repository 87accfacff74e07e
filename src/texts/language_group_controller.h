// The settings screen's language list: one row per language the app offers,
// in its order, made from an authored row template and kept mutually
// exclusive by an authored toggle group.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_toggle_group.h"
#include "shell/zorvik_language.h"
#include "texts/language_toggle_controller.h"

class LanguageGroupController : public engine::Component {
public:
    /// The language's name as the list shows it: its name in that language.
    virtual std::string GetLanguageLabel(ZorvikLanguage language) const;

    /// Builds one row under this object for each offered language, each
    /// calling `onChangeLanguage` after a choice. A template without a
    /// LanguageToggleController is logged and left out.
    void FillLanguageList(const std::function<void()>& onChangeLanguage);
    /// Makes every row inert, so toggles changing while the scene goes change
    /// no language; the screen calls it before it leaves.
    void OnBeforeLoadScene();

    /// The rows in order; a destroyed row reads as nullptr.
    const std::vector<engine::Handle<LanguageToggleController>>& ToggleControllers() const { return toggleControllers; }

    static void Describe(engine::TypeBuilder<LanguageGroupController>& type) {
        type.Field("toggleGroup", &LanguageGroupController::toggleGroup)
            .Field("languageToggleTemplate", &LanguageGroupController::languageToggleTemplate);
    }

private:
    engine::Handle<engine::ToggleGroup> toggleGroup;
    engine::TemplateRef languageToggleTemplate;
    std::vector<engine::Handle<LanguageToggleController>> toggleControllers;
};
