// The other-apps screen (scene "Apps"): the application's GetAppList() as
// rows, text rows and app rows, in a scrolling list; back returns to the
// scene the application stored when it opened the screen.
#pragma once

#include <any>
#include <array>

#include "engine/core/asset_refs.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_rect_transform.h"
#include "screens/app_info.h"
#include "shell/interface_scene.h"

class InterfaceApps : public InterfaceScene {
public:
    /// Stretches the viewport over its parent, makes one row per list value,
    /// and reports the screen.
    void OnStart() override;
    /// The back key: ClickBack.
    void OnSceneBack() override { ClickBack(); }
    /// Loads the application's SceneToReturnFromApps, or "Start" when it is "".
    void ClickBack();

    /// Makes the row of one list value under `content`: a std::string (or a
    /// C string) is a text row, an AppInfo::AppId an app row; anything else,
    /// and an id that names no app, is skipped with a log line. Answers
    /// whether a row was made.
    bool AddRow(const std::any& value);

    /// The authored icon of the app; unset for a value outside 0 to 9.
    engine::AssetRef Icon(AppInfo::AppId id) const;

    static void Describe(engine::TypeBuilder<InterfaceApps>& type) {
        InterfaceScene::Describe(type);
        type.Field("content", &InterfaceApps::content)
            .Field("rectTransformViewport", &InterfaceApps::rectTransformViewport)
            .Field("slotAppTemplate", &InterfaceApps::slotAppTemplate)
            .Field("slotTextTemplate", &InterfaceApps::slotTextTemplate)
            .Field("iconLumeno", &InterfaceApps::iconLumeno)
            .Field("iconQuillbeck", &InterfaceApps::iconQuillbeck)
            .Field("iconFerrowind", &InterfaceApps::iconFerrowind)
            .Field("iconMarblon", &InterfaceApps::iconMarblon)
            .Field("iconTallyfox", &InterfaceApps::iconTallyfox)
            .Field("iconOrvelle", &InterfaceApps::iconOrvelle)
            .Field("iconBrindle", &InterfaceApps::iconBrindle)
            .Field("iconCorsavo", &InterfaceApps::iconCorsavo)
            .Field("iconCindrapath", &InterfaceApps::iconCindrapath)
            .Field("iconWordmoss", &InterfaceApps::iconWordmoss)
            .Method("ClickBack", &InterfaceApps::ClickBack);
    }

private:
    /// A new row of `templ` under `content`, at scale 1; nullptr (logged) when it cannot be made.
    engine::SceneObject* NewRow(const engine::TemplateRef& templ);

    engine::Handle<engine::RectTransform> content;
    engine::Handle<engine::RectTransform> rectTransformViewport;
    engine::TemplateRef slotAppTemplate;
    engine::TemplateRef slotTextTemplate;
    engine::AssetRef iconLumeno;
    engine::AssetRef iconQuillbeck;
    engine::AssetRef iconFerrowind;
    engine::AssetRef iconMarblon;
    engine::AssetRef iconTallyfox;
    engine::AssetRef iconOrvelle;
    engine::AssetRef iconBrindle;
    engine::AssetRef iconCorsavo;
    engine::AssetRef iconCindrapath;
    engine::AssetRef iconWordmoss;
};
