// A row of the other-apps list showing one app: icon, name and description;
// a tap opens the app's store page.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "screens/app_info.h"

class SlotAppController : public engine::Component {
public:
    /// Shows the app and makes the button open its store page. An app
    /// without an icon is drawn without one (logged).
    void InitializeSlotApp(AppInfo appInfo);
    /// Opens the Android store page; nothing, logged, when the app has none.
    void OnClick();

    const std::optional<AppInfo>& Info() const { return appInfo; }

    static void Describe(engine::TypeBuilder<SlotAppController>& type) {
        type.Field("button", &SlotAppController::button)
            .Field("imageIcon", &SlotAppController::imageIcon)
            .Field("textName", &SlotAppController::textName)
            .Field("textDescription", &SlotAppController::textDescription);
    }

private:
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> imageIcon;
    engine::Handle<engine::Text> textName;
    engine::Handle<engine::Text> textDescription;
    std::optional<AppInfo> appInfo;
};
