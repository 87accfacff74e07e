// The other-apps screen.
#include "screens/interface_apps.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "screens/slot_app_controller.h"
#include "screens/slot_text_controller.h"
#include "shell/zorvik_app.h"

// Fills a scrolling list from values of mixed type, where the type held in each std::any picks the
// kind of row. OnStart passes the values to AddRow, which gets an object from NewRow, finds the
// slot controller on it and hands over the content. For an app, AppInfo::Create calls back into
// Icon for the picture. A value that cannot be shown costs only its own row, and the application
// hears of the screen after the rows are made.
void InterfaceApps::OnStart() {
    InterfaceScene::OnStart();
    if (engine::RectTransform* rect = rectTransformViewport.Get()) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        // With the anchors in the parent's corners, zero offsets make the two rectangles equal;
        // other offsets would leave margins.
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    ZorvikApp* app = ZorvikApp::Instance();
    if (app == nullptr) {
        engine::Log::Error("InterfaceApps: no application object; the first scene did not run");
        return;
    }
    for (const std::any& value : app->GetAppList()) AddRow(value);
    app->OnSceneStarted(*this);
}

engine::SceneObject* InterfaceApps::NewRow(const engine::TemplateRef& templ) {
    engine::RectTransform* parent = content.Get();
    if (parent == nullptr || !templ.IsSet()) {
        engine::Log::Error("InterfaceApps: no content or row template; the row is skipped");
        return nullptr;
    }
    engine::SceneObject* row = GetWorld().Instantiate(templ, &parent->Object());
    // A failed Instantiate is passed on as nullptr, so callers must test the result before they
    // use the row.
    if (row != nullptr) row->SetLocalScale(engine::Vec3::One());
    return row;
}

bool InterfaceApps::AddRow(const std::any& value) {
    // The pointer form of any_cast gives nullptr on another type instead of throwing. It matches
    // the exact type, so a list entry written as a plain literal holds a const char* and needs its
    // own test.
    const std::string* text = std::any_cast<std::string>(&value);
    const char* const* cText = std::any_cast<const char*>(&value);
    // A C string that is itself null is not a text; it falls through to the warning at the end.
    if (text != nullptr || (cText != nullptr && *cText != nullptr)) {
        engine::SceneObject* row = NewRow(slotTextTemplate);
        if (row == nullptr) return false;
        auto* slot = row->GetComponent<SlotTextController>();
        if (slot == nullptr) {
            engine::Log::Error("InterfaceApps: template \"" + slotTextTemplate.name + "\" has no SlotTextController");
            // The row is already in the list, so it is destroyed rather than left there blank.
            GetWorld().Destroy(*row);
            return false;
        }
        slot->InitializeSlotText(text != nullptr ? *text : std::string(*cText));
        return true;
    }
    if (const auto* id = std::any_cast<AppInfo::AppId>(&value)) {
        // The app is looked up before the row is made, so an unknown id leaves no row to remove.
        std::optional<AppInfo> info = AppInfo::Create(*id, *this);
        if (!info) return false;  // Create logged the id
        engine::SceneObject* row = NewRow(slotAppTemplate);
        if (row == nullptr) return false;
        auto* slot = row->GetComponent<SlotAppController>();
        if (slot == nullptr) {
            engine::Log::Error("InterfaceApps: template \"" + slotAppTemplate.name + "\" has no SlotAppController");
            GetWorld().Destroy(*row);
            return false;
        }
        slot->InitializeSlotApp(std::move(*info));
        return true;
    }
    engine::Log::Warning(std::string("InterfaceApps: a list value of type ") +
                         (value.has_value() ? value.type().name() : "none") + " is neither a text nor an app; skipped");
    return false;
}

engine::AssetRef InterfaceApps::Icon(AppInfo::AppId id) const {
    // Without a default case, compilers can warn when a new id has no icon here. A number outside
    // the named ids matches no case and reaches the unset reference below.
    switch (id) {
        case AppInfo::AppId::Lumeno: return iconLumeno;
        case AppInfo::AppId::Quillbeck: return iconQuillbeck;
        case AppInfo::AppId::Ferrowind: return iconFerrowind;
        case AppInfo::AppId::Marblon: return iconMarblon;
        case AppInfo::AppId::Tallyfox: return iconTallyfox;
        case AppInfo::AppId::Orvelle: return iconOrvelle;
        case AppInfo::AppId::Brindle: return iconBrindle;
        case AppInfo::AppId::Corsavo: return iconCorsavo;
        case AppInfo::AppId::Cindrapath: return iconCindrapath;
        case AppInfo::AppId::Wordmoss: return iconWordmoss;
    }
    return {};
}

void InterfaceApps::ClickBack() {
    const ZorvikApp* app = ZorvikApp::Instance();
    // The name is empty both without an application object and when no scene was stored, so one
    // test sends both cases to the start scene.
    const std::string scene = app != nullptr ? app->SceneToReturnFromApps() : std::string();
    ZorvikApp::LoadAppScene(scene.empty() ? std::string(ZorvikApp::START_SCENE_NAME) : scene);
}
