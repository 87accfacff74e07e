// A language row's set-up and its one language change per choice.
#include "texts/language_toggle_controller.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "shell/zorvik_app.h"
#include "shell/zorvik_language_tools.h"
#include "texts/text_provider.h"

void LanguageToggleController::OnCreate() {
    engine::Handle<LanguageToggleController> self(this);
    if (engine::Toggle* t = toggle.Get()) {
        t->AddOnValueChangedListener([self](bool isOn) {
            if (LanguageToggleController* row = self.Get()) row->OnValueChanged(isOn);
        });
    } else {
        engine::Log::Error("LanguageToggleController: toggle is null in " + Object().Path());
    }
    if (engine::Button* b = buttonLabel.Get()) {
        b->AddOnClickListener([self] {
            if (LanguageToggleController* row = self.Get()) row->OnClickLabel();
        });
    }
}

void LanguageToggleController::Initialize(engine::SceneObject& parent, engine::ToggleGroup* group,
                                          ZorvikLanguage rowLanguage, const std::string& label,
                                          Callback onChangeLanguage) {
    Object().SetParent(&parent, false);
    Object().SetLocalScale(engine::Vec3::One());
    language = rowLanguage;
    engine::Toggle* t = toggle.Get();
    if (t != nullptr) {
        // Off before joining: a row authored on would switch off the row of
        // the current language that joined earlier.
        t->SetIsOnWithoutNotify(false);
        t->SetGroup(group);
        const ZorvikApp* app = ZorvikApp::Instance();
        // isEnabled is still false, so this changes no language.
        t->SetIsOn(app != nullptr && app->Language() == language);
    }
    if (engine::Text* text = textLabel.Get()) text->SetText(label);
    onChangeLanguageCallback = std::move(onChangeLanguage);
    isEnabled = true;
}

void LanguageToggleController::OnClickLabel() {
    if (engine::Toggle* t = toggle.Get()) t->SetIsOn(true);
}

void LanguageToggleController::OnValueChanged(bool newValue) {
    // The row the group switches off has nothing to do.
    if (!isEnabled || !newValue) return;
    ZorvikApp* app = ZorvikApp::Instance();
    if (app == nullptr) {
        engine::Log::Error("LanguageToggleController: no application object to change the language of");
        return;
    }
    app->SetLanguage(language);
    const std::vector<TextProvider*> texts = GetWorld().FindAll<TextProvider>();
    ZorvikLanguageTools::ReloadSceneTexts(std::span<TextProvider* const>(texts));
    if (onChangeLanguageCallback) onChangeLanguageCallback();
}
